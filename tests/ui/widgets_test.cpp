// The small interface widgets and what they compute: frame animations, layouts, authored tweens,
// the element that follows a world object, and the carousel with a list inside it.
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/widgets/image.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/scroll_snap.h"
#include "ui/circle_layout.h"
#include "ui/grid_layout_childen.h"
#include "ui/ping_pong_scale.h"
#include "ui/raw_gif_sprite.h"
#include "ui/scroll_snap_conflict_manager.h"
#include "ui/scroll_snap_utility.h"
#include "ui/tween_editors.h"
#include "ui/ui_follow_target.h"
#include "ui/ui_gif_sprite.h"
#include "ui_fixture.h"

namespace {
// Checks the small interface widgets by building objects by hand, setting the fields a scene would
// author, stepping frames or calling the layout directly, and comparing the sprites, positions and
// scales that result. The static helpers supply sprites, centred rectangles and a canvas, on top
// of the headless engine that UiTest resets around each test. Because frames advance by a fixed
// step, expected values follow from the number of frames run. CarouselTest builds on the same
// helpers, nesting a vertical list in a horizontal pager and driving both with scripted touches.
class WidgetsTest : public UiTest {
protected:
    static std::vector<SpritePtr> FourSprites() {
        std::vector<SpritePtr> out;
        for (const char* n : {"UI/Game/StarFull", "UI/Game/StarEmpty", "UI/Game/Gift", "UI/Game/IconClock"}) {
            out.push_back(Sprites::Load(n));
            // EXPECT_ is required here, since ASSERT_ returns void and this function returns a
            // value. A sprite that fails to load is still in the list, so four entries remain and
            // the frame numbers keep matching their indexes.
            EXPECT_TRUE(out.back()) << n;
        }
        return out;
    }
    // A rectangle of the given size centred at `pos` in its parent, with a picture that takes touches.
    static SceneObject* Box(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size) {
        SceneObject* o = SceneObject::Create(name, parent->transform());
        auto* r = o->AddComponent<RectTransform>();
        // Both anchors sit on the parent's centre, so sizeDelta is the full size and not a
        // difference from the parent's size.
        r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        o->AddComponent<UIImage>();
        return o;
    }
    static SceneObject* MakeCanvas() {
        SceneObject* c = SceneObject::Create("Canvas");
        c->AddComponent<Canvas>();
        c->AddComponent<CanvasScaler>();
        return c;
    }
};

TEST(GifFrame, FramesOfTheGameClock) {
    // Four sprites at ten frames a second.
    const std::pair<double, int> cases[] = {{0, 0}, {0.099, 0}, {0.1, 1}, {0.25, 2}, {0.39, 3}, {0.4, 0}, {1.25, 0}, {123.45, 2}};
    // The frame is the whole number of tenths of a second passed, wrapped by the sprite count:
    // 1.25 s gives 12, and 12 mod 4 is 0; 123.45 s gives 1234, and 1234 mod 4 is 2.
    for (auto [t, frame] : cases) EXPECT_EQ(GifFrame(t, 10, 4), frame) << t;
    // The time is a computed product here, not a literal. A result a hair under 0.4 would give
    // frame 3 if it were simply truncated, so a boundary has to tolerate rounding.
    EXPECT_EQ(GifFrame(24 * (1.0 / 60), 10, 4), 0) << "24 frames at 60 per second land on 0.4 s";
    // A count of zero cannot be used as a divisor for the wrap, so it needs an answer of its own.
    EXPECT_EQ(GifFrame(1, 10, 0), 0) << "no sprites";
    // Converting NaN to an integer is undefined in C++, so it must be caught before the
    // conversion.
    EXPECT_EQ(GifFrame(NAN, 10, 4), 0);
}

TEST_F(WidgetsTest, AGifSpriteShowsTheFrameOfTheMomentAndTheInterfaceOneKeepsItsFirst) {
    const auto sprites = FourSprites();
    SceneObject* o = SceneObject::Create("Gif");
    auto* display = o->AddComponent<SpriteRenderer>();
    auto* gif = o->AddComponent<RawGifSprite>();
    gif->sprites = sprites;
    // Nothing in the test assigned the renderer; the script found the one already on its object,
    // which is why the renderer is added first.
    ASSERT_EQ(gif->spriteRenderer.Get(), display) << "it takes its own display";
    SceneObject* canvas = MakeCanvas();
    SceneObject* ui = Box("UiGif", canvas, {}, {100, 100});
    auto* uiGif = ui->AddComponent<UIGifSprite>();
    uiGif->sprites = sprites;
    Time::time = 0.25;
    Frames(1);
    // The frame's own step comes first: the clock read is 0.25 plus one step.
    EXPECT_EQ(display->sprite, sprites[size_t(GifFrame(Time::time, 10, 4))]);
    // Winding the clock back by one step makes the coming frame read 0.25 s itself: 2.5 tenths, so
    // sprite 2.
    Time::time = 0.25 - 1.0 / 60;
    Frames(1);
    EXPECT_EQ(display->sprite, sprites[2]) << "0.25 s";
    EXPECT_EQ(ui->GetComponent<UIImage>()->sprite, sprites[size_t(uiGif->frame)]);
    const SpritePtr first = ui->GetComponent<UIImage>()->sprite;
    // At 0.4 s the fourth tenth is complete and the index wraps from 3 to 0. The world sprite has
    // to change while the interface picture keeps the one saved above.
    Time::time = 0.4 - 1.0 / 60;
    Frames(1);
    EXPECT_EQ(display->sprite, sprites[0]) << "0.4 s";
    EXPECT_EQ(ui->GetComponent<UIImage>()->sprite, first) << "the interface form does not animate";
}

TEST_F(WidgetsTest, CircleLayoutPlacesChildrenEvenlyAroundTheElement) {
    SceneObject* centre = SceneObject::Create("Circle");
    centre->transform()->SetPosition({2, 3, 0});
    for (int i = 0; i < 4; i++) SceneObject::Create("C" + std::to_string(i), centre->transform());
    auto* layout = centre->AddComponent<CircleLayout>();
    EXPECT_EQ(layout->radius, 5);
    layout->SetPosition();
    // Four children stand 90 degrees apart, starting on the right and going anticlockwise at
    // radius 5 from (2, 3): (2+5, 3), (2, 3+5), (2-5, 3), (2, 3-5). These are world positions, so
    // the centre's own offset is included; the tolerance absorbs the rounding of sine and cosine.
    const Vector2 expected[] = {{7, 3}, {2, 8}, {-3, 3}, {2, -2}};
    for (int i = 0; i < 4; i++) {
        Vector3 p = centre->transform()->children()[size_t(i)]->position();
        EXPECT_NEAR(p.x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(p.y, expected[i].y, 1e-4) << i;
    }
}

TEST_F(WidgetsTest, GridLayoutFillsRowsOfTheFixedWidthDownwards) {
    SceneObject* grid = SceneObject::Create("Grid");
    for (int i = 0; i < 7; i++) SceneObject::Create("C" + std::to_string(i), grid->transform());
    auto* layout = grid->AddComponent<GridLayoutChilden>();
    layout->FixHozirontals = 3;
    layout->StartPivot = {-1, 0};
    layout->SetPosition();
    // Child i stands in column i mod 3 and row i / 3, one unit apart, counted from StartPivot.
    // Child 6 is column 0, row 2, hence (-1, -2).
    const Vector2 expected[] = {{-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, -2}};
    for (int i = 0; i < 7; i++) {
        Vector3 p = grid->transform()->children()[size_t(i)]->localPosition();
        EXPECT_EQ(Vector2(p.x, p.y), expected[i]) << i;
    }
    // Zero would otherwise be a divisor. With one column, child 2 lands in row 2, at (-1, -2).
    layout->FixHozirontals = 0;  // no width: one column
    layout->SetPosition();
    EXPECT_EQ(grid->transform()->children()[2]->localPosition(), Vector3(-1, -2, 0));
}

TEST_F(WidgetsTest, AuthoredTweensScaleSpinAndPulse) {
    SceneObject* size = SceneObject::Create("Size");
    auto* grow = size->AddComponent<TweenSizeEditor>();
    grow->ValueTween = {2, 3};
    grow->IsLooping = false;
    grow->Active();
    SceneObject* spin = SceneObject::Create("Spin");
    spin->AddComponent<Rotate360Editor>();  // starts when enabled: linear, a turn a second, for ever
    SceneObject* pulse = SceneObject::Create("Pulse");
    auto* pp = pulse->AddComponent<PingPongScale>();
    pp->min = 0.5f;
    pp->max = 1.5f;
    // One frame passes before the first look, so the pulse has barely left min; the tolerance
    // covers that small movement.
    Frames(1);
    EXPECT_NEAR(pulse->transform()->localScale().x, 0.5f, 0.05f) << "the pulse starts from min";
    Seconds(0.5f);
    EXPECT_NEAR(spin->transform()->localEulerAngles().z, -180, 8) << "half a turn in half a second";
    Seconds(0.55f);
    // ValueTween holds only x and y, so the finished scale has z at 0. With looping off the tween
    // stays at its end value.
    EXPECT_EQ(size->transform()->localScale(), Vector3(2, 3, 0));
    EXPECT_NEAR(pulse->transform()->localScale().x, 1.5f, 0.06f) << "max after one duration";
    // 1 + 30 + 33 frames have run, about 1.07 s. At 6 degrees a frame that is 384 degrees, up to
    // 24 past the full turn, which the bound of 25 just allows.
    EXPECT_LT(std::fabs(std::fmod(spin->transform()->localEulerAngles().z, 360.0f)), 25) << "a whole turn after one second";
    // 57 more frames make 121, about two seconds: one duration up to max and one back down to min.
    Seconds(0.95f);
    EXPECT_NEAR(pulse->transform()->localScale().x, 0.5f, 0.06f) << "and back";
    spin->GetComponent<Rotate360Editor>()->StopTween();
    const float stopped = spin->transform()->localEulerAngles().z;
    Frames(5);
    // Exact equality is meant: a tween still running would have turned the object another 30
    // degrees in five frames.
    EXPECT_EQ(spin->transform()->localEulerAngles().z, stopped);
}

TEST_F(WidgetsTest, AnElementFollowsItsTargetOnTheScreen) {
    SceneObject* camera = SceneObject::Create("Camera");
    camera->transform()->SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<Camera>();
    SceneObject* target = SceneObject::Create("Target");
    target->transform()->SetPosition({3, 1, 0});
    SceneObject* canvas = MakeCanvas();
    SceneObject* panel = Stretched("Panel", canvas);
    SceneObject* label = Box("Label", panel, {}, {80, 40});
    auto* follow = label->AddComponent<UIFollowTarget>();
    follow->SetTarget(target->transform(), 0.5f, 2, {0, 1, 0});
    // The second position lies on the other side of the view, so a label placed once and never
    // updated would fail. Two frames are enough for it to arrive within half a pixel.
    for (Vector3 at : {Vector3{3, 1, 0}, Vector3{-4, -2, 0}}) {
        target->transform()->SetPosition(at);
        Frames(2);
        // The offset is in world units and is added before projection: for a target at (3, 1, 0)
        // the label belongs where (3, 2, 0) appears on the screen.
        Vector3 screen = cam->WorldToScreenPoint(at + Vector3{0, 1, 0});
        Vector2 shown = label->GetComponent<RectTransform>()->ScreenCenter();
        EXPECT_NEAR(shown.x, screen.x, 0.5f);
        EXPECT_NEAR(shown.y, screen.y, 0.5f);
    }
}

// A horizontal carousel of three 800-wide pages; the first page holds a vertical list.
class CarouselTest : public WidgetsTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because it resets the engine and installs the widget system
        // that everything below is built on.
        WidgetsTest::SetUp();
        SceneObject* canvas = MakeCanvas();
        SceneObject* carousel = Box("Carousel", canvas, {}, {800, 600});
        outer = carousel->AddComponent<ScrollRect>();
        outer->vertical = false;
        // Without inertia, movement after the finger lifts comes from the snapping and not from
        // leftover speed.
        outer->inertia = false;
        outer->movementType = MovementType::Clamped;
        // Content 2400 wide in an 800 wide view leaves 1600 to travel, so the three pages rest at
        // normalized positions 0, 0.5 and 1.
        outer->content.Reset(Page(carousel, "Pages", {2400, 600}));
        for (int i = 0; i < 3; i++) {
            SceneObject* page = SceneObject::Create("Page" + std::to_string(i), outer->content->transform());
            auto* r = page->AddComponent<RectTransform>();
            r->SetAnchors({0, 0.5f}, {0, 0.5f});
            // Anchored to the left edge of the content, the page centres fall at 400, 1200 and
            // 2000.
            r->anchoredPosition = {400.0f + 800.0f * float(i), 0};
            r->sizeDelta = {800, 600};
        }
        snap = carousel->AddComponent<ScrollSnap>();
        // The list covers the whole first page, so a touch there lands on the list and the
        // carousel can only move if the drag is handed over.
        SceneObject* list = Box("List", outer->content->transform()->children()[0]->gameObject(), {}, {800, 600});
        inner = list->AddComponent<ScrollRect>();
        inner->horizontal = false;
        inner->inertia = false;
        inner->movementType = MovementType::Clamped;
        inner->content.Reset(Page(list, "Rows", {800, 1800}, true));
        conflict = list->AddComponent<ScrollSnapConflictManager>();
        conflict->ParentScrollRect.Reset(snap);
        Frames(2);
    }
    // A content rectangle pinned at its start (left for a row of pages, top for a column).
    static RectTransform* Page(SceneObject* parent, const std::string& name, Vector2 size, bool column = false) {
        SceneObject* o = SceneObject::Create(name, parent->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchors(column ? Vector2{0.5f, 1} : Vector2{0, 0.5f}, column ? Vector2{0.5f, 1} : Vector2{0, 0.5f});
        // With the pivot on the anchor, a zero position puts the content's starting edge on the
        // edge of the view, so the row begins at its first page and the column at its top.
        r->pivot = column ? Vector2{0.5f, 1} : Vector2{0, 0.5f};
        r->sizeDelta = size;
        return r;
    }
    void Swipe(Vector2 by) {
        std::string error;
        // A failed ASSERT_ leaves only this helper, not the test that called it; the test goes on
        // with its own checks.
        ASSERT_TRUE(Widgets::Drag("List", by, 8, &error)) << error;
        Seconds(0.5f);
    }
    ScrollRect *outer = nullptr, *inner = nullptr;
    ScrollSnap* snap = nullptr;
    ScrollSnapConflictManager* conflict = nullptr;
};

TEST_F(CarouselTest, AMostlyHorizontalSwipeOnTheListTurnsTheCarouselOnly) {
    ASSERT_TRUE(conflict->scrollOtherHorizontally);
    EXPECT_EQ(snap->PanelCount(), 3);
    // The larger of the two distances decides the direction, here 300 against 40. In canvas units
    // 300 is 0.375 of a page, enough to turn it.
    Swipe({-300, 40});
    EXPECT_EQ(snap->CurrentPanel(), 1);
    EXPECT_NEAR(outer->horizontalNormalizedPosition(), 0.5f, 0.01f) << "settled on the second page";
    EXPECT_NEAR(inner->verticalNormalizedPosition(), 1, 1e-3) << "the list did not scroll";
    // The hand-off is temporary: the list must be enabled again and scrollOther cleared, or the
    // next vertical swipe would not reach the list.
    EXPECT_TRUE(inner->enabled()) << "the list listens again after the hand-off";
    EXPECT_FALSE(conflict->scrollOther);
}

TEST_F(CarouselTest, AMostlyVerticalSwipeScrollsTheListAndLeavesTheCarousel) {
    Swipe({40, -300});
    EXPECT_EQ(snap->CurrentPanel(), 0);
    EXPECT_NEAR(outer->horizontalNormalizedPosition(), 0, 1e-3);
    // The list can travel 1800 - 600 = 1200, and 1 is its top. A full 300 canvas units would leave
    // it at 1 - 300/1200 = 0.75, so 0.9 leaves room for distance lost when the drag begins.
    EXPECT_LT(inner->verticalNormalizedPosition(), 0.9f);
}

TEST_F(CarouselTest, AShortSwipeSettlesBackAndTheTimerTurnsPages) {
    Swipe({-60, 0});
    EXPECT_EQ(snap->CurrentPanel(), 0) << "less than the threshold of a page";
    EXPECT_NEAR(outer->horizontalNormalizedPosition(), 0, 1e-3);
    auto* timer = snap->gameObject()->AddComponent<ScrollSnapUtility>();
    timer->snap.Reset(snap);
    timer->TimeNext = 1;
    // With a turn each second, the checks at about 1.2, 2.3 and 3.4 s each fall after one more
    // turn and before the next, with time for the page to settle.
    Seconds(1.2f);
    EXPECT_EQ(snap->CurrentPanel(), 1);
    Seconds(1.1f);
    EXPECT_EQ(snap->CurrentPanel(), 2);
    Seconds(1.1f);
    EXPECT_EQ(snap->CurrentPanel(), 0) << "after the last page the first";
    std::string error;
    ASSERT_TRUE(Widgets::PressDown("List", &error)) << error;
    const Vector2 centre = Widgets::FindShown("List")->GetComponent<RectTransform>()->ScreenCenter();
    // The pointer stays down and moves a little, making this a drag and not a mere press. At 30 it
    // is shorter than the swipe of 60 that settled back, so letting go does not turn the page.
    EventSystem::PointerMove(Widgets::kScriptPointer, centre + Vector2{-30, 0});
    Seconds(2.5f);
    EXPECT_EQ(snap->CurrentPanel(), 0) << "held by a finger, the carousel waits";
    ASSERT_TRUE(Widgets::Release(&error)) << error;
    Seconds(0.5f);
    // With the flag off, a wait of more than two periods has to leave the page alone.
    timer->isNextTime = false;
    Seconds(2.5f);
    EXPECT_EQ(snap->CurrentPanel(), 0);
}
}  // namespace
