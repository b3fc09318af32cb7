#include <cmath>

#include "platform/render/camera.h"
#include "platform/widgets/layout_element.h"
#include "platform/widgets/layout_group.h"
#include "widget_fixture.h"

namespace {
struct ScreenCase {
    int width, height;
    float match;
    float scale;
    Rect corner;   // a 200 x 100 box 150 in from the right edge, 100 up from the bottom (screen, y down)
    Rect stretch;  // a panel filling the canvas with 20 units of margin
    ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
};

class LayoutTest : public WidgetTest {};

TEST_F(LayoutTest, CanvasScalesAndAnchorsFollowTheScreen) {
    const ScreenCase cases[] = {
        {1920, 1080, 1, 1.f, {1670, 930, 200, 100}, {20, 20, 1880, 1040}},
        // A wider phone matched on height: the same scale, more room at the sides.
        {2400, 1080, 1, 1.f, {2150, 930, 200, 100}, {20, 20, 2360, 1040}},
        // Smaller, same aspect: everything two thirds the size.
        {1280, 720, 1, 2.f / 3, {1113.333f, 620, 133.333f, 66.667f}, {13.333f, 13.333f, 1253.333f, 693.333f}},
        // A 4:3 tablet matched on height: 1440 canvas units across.
        {1024, 768, 1, 768.f / 1080, {846.222f, 661.333f, 142.222f, 71.111f}, {14.222f, 14.222f, 995.556f, 739.556f}},
        // The same tablet matched on width: 1920 across, 1440 high.
        {1024, 768, 0, 1024.f / 1920, {890.667f, 688, 106.667f, 53.333f}, {10.667f, 10.667f, 1002.667f, 746.667f}},
        // Expand keeps the reference inside whatever the shape: the tablet goes by its width...
        {1024, 768, 1, 1024.f / 1920, {890.667f, 688, 106.667f, 53.333f}, {10.667f, 10.667f, 1002.667f, 746.667f},
         ScreenMatchMode::Expand},
        // ...a wide phone by its height, as matching on height does...
        {2400, 1080, 0, 1.f, {2150, 930, 200, 100}, {20, 20, 2360, 1040}, ScreenMatchMode::Expand},
        // ...and a portrait window by its width: 1920 across, 3413 high.
        {720, 1280, 1, 0.375f, {626.25f, 1223.75f, 75, 37.5f}, {7.5f, 7.5f, 705, 1265}, ScreenMatchMode::Expand},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match << " mode "
                                        << int(c.mode));
        Engine::Get().Reset();
        Screen(c.width, c.height);
        SceneObject* canvas = MakeCanvas();
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        canvas->GetComponent<CanvasScaler>()->screenMatchMode = c.mode;
        RectTransform* corner = Box("Corner", canvas, {1, 0}, {-150, 100}, {200, 100});
        RectTransform* panel = Box("Panel", canvas, {0, 0}, {}, {-40, -40});
        panel->SetAnchors({0, 0}, {1, 1});
        Layout();
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f);
        for (auto [r, want] : {std::pair{corner, c.corner}, std::pair{panel, c.stretch}}) {
            Rect got = r->ScreenRect();
            EXPECT_NEAR(got.x, want.x, 0.01f);
            EXPECT_NEAR(got.y, want.y, 0.01f);
            EXPECT_NEAR(got.width, want.width, 0.01f);
            EXPECT_NEAR(got.height, want.height, 0.01f);
        }
    }
}

TEST_F(LayoutTest, PivotAndNestedAnchorsPlaceTheRectangle) {
    SceneObject* canvas = MakeCanvas();
    // A 400 x 200 panel whose top-left corner sits at the canvas centre.
    RectTransform* panel = Box("Panel", canvas, {0.5f, 0.5f}, {}, {400, 200});
    panel->pivot = {0, 1};
    // Its right half, inset by 10 on every side.
    RectTransform* half = Box("Half", panel->gameObject(), {0, 0}, {}, {-20, -20});
    half->SetAnchors({0.5f, 0}, {1, 1});
    Layout();
    Rect p = panel->ScreenRect();
    EXPECT_NEAR(p.x, 960, 1e-3f);
    EXPECT_NEAR(p.y, 540, 1e-3f);
    Rect h = half->ScreenRect();
    EXPECT_NEAR(h.x, 960 + 200 + 10, 1e-3f);
    EXPECT_NEAR(h.y, 540 + 10, 1e-3f);
    EXPECT_NEAR(h.width, 180, 1e-3f);
    EXPECT_NEAR(h.height, 180, 1e-3f);
    // The rectangle read from the fields agrees with what the layout drew.
    EXPECT_EQ(half->rect(), half->shownRect());
}

TEST_F(LayoutTest, PointsConvertBothWaysThroughTurnedAndScaledWidgets) {
    Screen(1280, 720);  // canvas scale 2/3
    SceneObject* canvas = MakeCanvas();
    RectTransform* box = Box("Box", canvas, {0.5f, 0.5f}, {0, 0}, {300, 100});
    box->transform()->SetLocalEulerAngles({0, 0, 90});
    box->transform()->SetLocalScale({2, 1, 1});
    Layout();
    // Local +x of a box turned a quarter counterclockwise points up the screen (y down on screen).
    Vector2 right = box->LocalToScreen({75, 0});
    EXPECT_NEAR2(right, Vector2(640, 360 - 75 * 2 * (2.f / 3)), 1e-3f);
    Vector2 local;
    ASSERT_TRUE(box->ScreenToLocal(right, local));
    EXPECT_NEAR2(local, Vector2(75, 0), 1e-3f);
    for (Vector2 p : {Vector2{-150, -50}, Vector2{10, 40}, Vector2{149, 0}}) {
        ASSERT_TRUE(box->ScreenToLocal(box->LocalToScreen(p), local));
        EXPECT_NEAR2(local, p, 1e-3f);
    }
    // Turned, the box stands 400 screen pixels tall and 66.7 wide.
    Rect s = box->ScreenRect();
    EXPECT_NEAR(s.width, 100 * (2.f / 3), 1e-3f);
    EXPECT_NEAR(s.height, 600 * (2.f / 3), 1e-3f);
    EXPECT_TRUE(box->ContainsScreenPoint({640, 200}));
    EXPECT_FALSE(box->ContainsScreenPoint({700, 360}));
}

TEST_F(LayoutTest, WorldPointLandsOnTheCanvasWhereTheCameraShowsIt) {
    // A panel over a battle object: the camera shows 10 world units over 1080 pixels.
    SceneObject* camObj = SceneObject::Create("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;
    SceneObject* canvas = MakeCanvas();
    RectTransform* area = Box("Area", canvas, {0, 0}, {}, {0, 0}, false);
    area->Stretch();
    Layout();
    Vector3 screen = cam->WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR2(Vector2(screen.x, screen.y), Vector2(960 + 216, 540 - 108), 1e-3f);
    Vector2 local;
    ASSERT_TRUE(area->ScreenToLocal({screen.x, screen.y}, local));
    // The area's origin is the canvas centre (its pivot).
    EXPECT_NEAR2(local, Vector2(216, 108), 1e-3f);
}

struct RowCase {
    const char* name;
    bool forceExpand;
    float groupWidth;
    float minWidth[3], prefWidth[3], flexWidth[3];  // -1: not set
    float wantX[3], wantW[3];                        // from the group's left edge
};

TEST_F(LayoutTest, RowSharesItsWidthByMinPreferredAndFlexibleSizes) {
    const RowCase cases[] = {
        {"even split", true, 600, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {10, 210, 410}, {180, 180, 180}},
        {"preferred, centred", false, 600, {-1, -1, -1}, {100, 150, 50}, {-1, -1, -1}, {130, 250, 420}, {100, 150, 50}},
        {"one flexible takes the rest", false, 600, {-1, -1, -1}, {100, 100, 100}, {0, 1, 0}, {10, 130, 490}, {100, 340, 100}},
        {"too narrow: between min and preferred", false, 200, {20, 20, 20}, {100, 100, 100}, {-1, -1, -1},
         {10, 76.667f, 143.333f}, {46.667f, 46.667f, 46.667f}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        SceneObject* canvas = MakeCanvas();
        RectTransform* row = Box("Row", canvas, {0, 0}, {c.groupWidth / 2, 50}, {c.groupWidth, 100}, false);
        auto* g = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        g->padding = {10, 10, 5, 5};
        g->spacing = 20;
        g->childForceExpandWidth = c.forceExpand;
        g->childAlignment = Alignment::MiddleCenter;
        RectTransform* kids[3];
        for (int i = 0; i < 3; i++) {
            kids[i] = Box("Kid" + std::to_string(i), row->gameObject(), {0.5f, 0.5f}, {}, {999, 999});
            auto* e = kids[i]->gameObject()->AddComponent<LayoutElement>();
            e->minWidth = c.minWidth[i];
            e->preferredWidth = c.prefWidth[i];
            e->flexibleWidth = c.flexWidth[i];
        }
        Layout();
        float left = row->ScreenRect().x;
        for (int i = 0; i < 3; i++) {
            Rect s = kids[i]->ScreenRect();
            EXPECT_NEAR(s.x - left, c.wantX[i], 0.01f) << "child " << i;
            EXPECT_NEAR(s.width, c.wantW[i], 0.01f) << "child " << i;
            // Force-expanded heights fill the row inside its padding.
            EXPECT_NEAR(s.height, 90, 0.01f) << "child " << i;
        }
    }
}

TEST_F(LayoutTest, ColumnWithFitterGrowsWithItsRowsAndSkipsHiddenOnes) {
    SceneObject* canvas = MakeCanvas();
    RectTransform* list = Box("List", canvas, {0.5f, 1}, {0, -100}, {400, 0}, false);
    list->pivot = {0.5f, 1};
    auto* col = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    col->padding = {0, 0, 5, 5};
    col->spacing = 10;
    col->childForceExpandHeight = false;
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 5; i++) {
        rows.push_back(Box("Row" + std::to_string(i), list->gameObject(), {}, {}, {10, 10}));
        rows.back()->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 40;
    }
    Layout();
    EXPECT_NEAR(list->ScreenRect().height, 5 * 40 + 4 * 10 + 10, 1e-3f);
    float top = list->ScreenRect().y;
    EXPECT_NEAR(rows[3]->ScreenRect().y - top, 5 + 3 * 50, 1e-3f);
    EXPECT_NEAR(rows[3]->ScreenRect().width, 400, 1e-3f);
    // A hidden row leaves no gap.
    rows[1]->gameObject()->SetActive(false);
    Layout();
    EXPECT_NEAR(list->ScreenRect().height, 4 * 40 + 3 * 10 + 10, 1e-3f);
    EXPECT_NEAR(rows[2]->ScreenRect().y - top, 5 + 50, 1e-3f);
}

TEST_F(LayoutTest, GridFillsRowsAndItsFitterCountsThem) {
    struct GridCase {
        GridConstraint constraint;
        int count;
        GridAxis axis;
        float width;
        Vector2 child4;  // offset of child 4 from the grid's top-left corner
        float height;
    };
    const GridCase cases[] = {
        {GridConstraint::FixedColumnCount, 3, GridAxis::Horizontal, 600, {110, 60}, 170},
        {GridConstraint::Flexible, 0, GridAxis::Horizontal, 450, {0, 60}, 110},  // four columns fit in 450
        {GridConstraint::FixedRowCount, 2, GridAxis::Vertical, 600, {220, 0}, 110},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "constraint " << int(c.constraint));
        Engine::Get().Reset();
        SceneObject* canvas = MakeCanvas();
        RectTransform* grid = Box("Grid", canvas, {0, 1}, {0, 0}, {c.width, 0}, false);
        grid->pivot = {0, 1};
        auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
        g->cellSize = {100, 50};
        g->spacing = {10, 10};
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        g->startAxis = c.axis;
        grid->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 7; i++) kids.push_back(Box("Cell" + std::to_string(i), grid->gameObject(), {}, {}, {1, 1}));
        Layout();
        Rect gr = grid->ScreenRect();
        Rect k = kids[4]->ScreenRect();
        EXPECT_NEAR(k.x - gr.x, c.child4.x, 1e-3f);
        EXPECT_NEAR(k.y - gr.y, c.child4.y, 1e-3f);
        EXPECT_NEAR(k.width, 100, 1e-3f);
        EXPECT_NEAR(gr.height, c.height, 1e-3f);
    }
}

TEST_F(LayoutTest, ObjectsUnderACanvasJoinTheInterfaceLayerAndGetARectangle) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* plain = SceneObject::Create("Plain", canvas->transform());
    SceneObject* deeper = SceneObject::Create("Deeper", plain->transform());
    SceneObject* own = SceneObject::Create("Own", plain->transform());
    own->SetLayer(8);
    Layout();
    EXPECT_EQ(canvas->layer(), kInterfaceLayer);
    EXPECT_EQ(deeper->layer(), kInterfaceLayer);
    EXPECT_EQ(own->layer(), 8);
    auto* r = plain->GetComponent<RectTransform>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ScreenRect(), (Rect{0, 0, 1920, 1080}));
}
}  // namespace
