#include <cmath>
#include <set>

#include "platform/widgets/image.h"
#include "widget_fixture.h"

namespace {
class ImageTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        SceneObject* canvas = MakeCanvas();
        rect = Box("Picture", canvas, {0.5f, 0.5f}, {}, {200, 200});
        image = rect->GetComponent<UIImage>();
    }
    const DrawList& Drawn() {
        Layout();
        list.Clear();
        Canvas::BuildDrawList(list);
        return list;
    }
    // Area and centroid (screen pixels, y down) of the drawn triangles.
    void Coverage(float& area, Vector2& centroid) {
        const DrawList& d = Drawn();
        area = 0;
        centroid = {};
        for (const DrawBatch& b : d.batches())
            for (int i = 0; i < b.indexCount; i += 3) {
                const Vertex* v = d.vertices().data() + b.firstVertex;
                const int* idx = d.indices().data() + b.firstIndex + i;
                Vector2 p = v[idx[0]].position, q = v[idx[1]].position, r = v[idx[2]].position;
                float a = std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
                area += a;
                centroid += (p + q + r) * (a / 3);
            }
        if (area > 0) centroid = centroid / area;
    }
    static SpritePtr TestSprite(int w, int h, SpriteBorder border = {}) {
        return Sprite::Create(Texture::Create(w, h), Rect{0, 0, float(w), float(h)}, {0.5f, 0.5f}, 100, border);
    }
    RectTransform* rect;
    UIImage* image;
    DrawList list;
};

TEST_F(ImageTest, FilledImagesCoverTheirShareFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 centroid;  // of the covered part, from the picture's centre on the screen (y down)
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, {-70, 0}},
        {FillMethod::Horizontal, 1, true, 0.5f, {50, 0}},
        {FillMethod::Vertical, 0, true, 0.25f, {0, 75}},
        {FillMethod::Vertical, 1, true, 0.5f, {0, -50}},
        // Round from the bottom, clockwise: down, then left, then up...
        {FillMethod::Radial360, 0, true, 0.25f, {-50, 50}},  // the lower left quarter
        {FillMethod::Radial360, 0, false, 0.25f, {50, 50}},
        {FillMethod::Radial360, 2, true, 0.5f, {50, 0}},
        {FillMethod::Radial360, 3, false, 0.5f, {0, 50}},
        // From the right edge down to the lower right corner: one triangle.
        {FillMethod::Radial360, 1, true, 0.125f, {200.f / 3, 100.f / 3}},
        {FillMethod::Radial360, 0, true, 1, {0, 0}},
        {FillMethod::Radial360, 0, true, 0.625f, {NAN, NAN}},
        {FillMethod::Horizontal, 0, true, 0, {NAN, NAN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin << " amount " << c.amount
                                        << (c.clockwise ? " cw" : " ccw"));
        image->imageType = ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        float area;
        Vector2 centroid;
        Coverage(area, centroid);
        // In steps of an eighth a turn the covered share of a square is the amount.
        EXPECT_NEAR(area, 200 * 200 * c.amount, 1);
        if (!std::isnan(c.centroid.x)) EXPECT_NEAR2(centroid - Vector2(960, 540), c.centroid, 0.5f);
    }
}

TEST_F(ImageTest, SlicedImageKeepsItsCornersAndShrinksThemWhenTooSmall) {
    image->sprite = TestSprite(30, 30, {10, 10, 10, 10});
    image->imageType = ImageType::Sliced;
    struct Case {
        float width;
        float border;  // drawn corner width
        size_t parts;  // a middle column of no width is left out
    };
    for (Case c : {Case{200, 10, 9}, Case{15, 7.5f, 6}}) {
        SCOPED_TRACE(c.width);
        rect->sizeDelta = {c.width, 200};
        const DrawList& d = Drawn();
        std::set<float> xs, us;
        for (const Vertex& v : d.vertices()) {
            xs.insert(std::round((v.position.x - 960) * 100) / 100);
            us.insert(std::round(v.uv.x * 1000) / 1000);
        }
        float h = c.width / 2;
        EXPECT_EQ(xs, (std::set<float>{-h, -h + c.border, h - c.border, h}));
        EXPECT_EQ(us, (std::set<float>{0, 0.333f, 0.667f, 1}));
        EXPECT_EQ(d.indices().size(), c.parts * 6);
    }
    // Without its middle, eight parts.
    rect->sizeDelta = {200, 200};
    image->fillCenter = false;
    EXPECT_EQ(Drawn().indices().size(), 8u * 6);
}

TEST_F(ImageTest, PreserveAspectFitsThePictureInsideItsRectangle) {
    image->sprite = TestSprite(40, 20);
    image->preserveAspect = true;
    float area;
    Vector2 centroid;
    Coverage(area, centroid);
    EXPECT_NEAR(area, 200 * 100, 1e-2f);
    EXPECT_NEAR2(centroid, Vector2(960, 540), 1e-3f);
    // Pinned at its bottom, the box spans 340..540 on the screen and the picture its lower half.
    rect->pivot = {0.5f, 0};
    Coverage(area, centroid);
    EXPECT_NEAR(centroid.y, 490, 1e-3f);
}

TEST_F(ImageTest, EnvelopeAspectFillsTheRectangleAndCutsThePicturesOverhang) {
    image->sprite = TestSprite(40, 20);
    image->envelopeAspect = true;
    struct Case {
        Vector2 size;
        float u0, u1, v0, v1;  // the part of the picture shown
    };
    // A square shows the middle half of the 2:1 picture; a 4:1 strip its middle half in height.
    for (Case c : {Case{{200, 200}, 0.25f, 0.75f, 0, 1}, Case{{400, 100}, 0, 1, 0.25f, 0.75f}}) {
        rect->sizeDelta = c.size;
        float area;
        Vector2 centroid;
        Coverage(area, centroid);
        EXPECT_NEAR(area, c.size.x * c.size.y, 1e-2f) << "the whole rectangle is covered";
        float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
        for (const Vertex& v : Drawn().vertices()) {
            u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x);
            v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
        }
        EXPECT_NEAR(u0, c.u0, 1e-4f);
        EXPECT_NEAR(u1, c.u1, 1e-4f);
        EXPECT_NEAR(v0, c.v0, 1e-4f);
        EXPECT_NEAR(v1, c.v1, 1e-4f);
    }
}

TEST_F(ImageTest, CanvasGroupAlphaFadesEverythingBelowIt) {
    image->color = {1, 1, 1, 0.5f};
    rect->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    const DrawList& d = Drawn();
    ASSERT_FALSE(d.vertices().empty());
    EXPECT_EQ(d.vertices()[0].color.a, 64);
    rect->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Drawn().vertices().empty());
}
}  // namespace
