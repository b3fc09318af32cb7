#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {
const Color32 Black{0, 0, 0, 255}, Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255};

class Overlays : public RenderTest {
protected:
    void TearDown() override {
        for (int id : ids) RenderSystem::Get().RemoveOverlay(id);
        RenderTest::TearDown();
    }
    void Add(int order, std::function<void()> f) { ids.push_back(RenderSystem::Get().AddOverlay(order, std::move(f))); }
    std::vector<int> ids;
};
}  // namespace

TEST_F(Overlays, OverlaysDrawAfterTheWorldInTheirOrder) {
    AddSprite("World", SolidSprite(Color::red()), {0, 0});
    AddSprite("Front", SolidSprite(Color::red()), {0, 0})->sortingLayerName = "Front";
    std::vector<int> ran;
    Add(5, [&] {
        ran.push_back(5);
        Draw::FillRect({90, 40, 20, 20}, Color::blue());
    });
    Add(1, [&] {
        ran.push_back(1);
        Draw::FillRect({80, 30, 40, 40}, Color::green());
    });
    Add(5, [&] { ran.push_back(6); });  // same order: after the one added first
    Image img = Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(PixelAt(img, 100, 50), Blue);
    EXPECT_EQ(PixelAt(img, 85, 50), Green);  // over the world sprite, under the later overlay
    EXPECT_EQ(PixelAt(img, 75, 50), Red);

    RenderSystem::Get().RemoveOverlay(ids[0]);
    ran.clear();
    img = Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 6}));
    EXPECT_EQ(PixelAt(img, 100, 50), Green);
}

TEST_F(Overlays, ClipRectanglesNestAndPop) {
    Add(0, [] {
        Draw::PushClip({0, 0, 100, 100});
        Draw::PushClip({50, 0, 100, 50});  // intersects to x 50..100, y 0..50
        EXPECT_EQ(Draw::CurrentClip(), (Rect{50, 0, 50, 50}));
        Draw::FillRect({0, 0, 200, 100}, Color::green());
        Draw::PopClip();
        Draw::FillRect({0, 60, 200, 40}, Color::blue());  // only the left half
        Draw::PopClip();
        Draw::FillRect({190, 90, 10, 10}, Color::red());  // no clip left
        Draw::PopClip();  // one pop too many does nothing
    });
    Image img = Frame();
    struct Case {
        int x, y;
        Color32 want;
    } cases[] = {{75, 25, Green}, {25, 25, Black}, {125, 25, Black}, {75, 75, Blue},
                 {25, 75, Blue},  {150, 75, Black}, {195, 95, Red}};
    for (auto& c : cases) EXPECT_EQ(PixelAt(img, c.x, c.y), c.want) << c.x << ", " << c.y;
    EXPECT_EQ(Draw::CurrentClip(), (Rect{0, 0, 200, 100}));
}

TEST_F(Overlays, PolygonsQuadsAndWorldPlacedQuads) {
    auto tex = Texture::Create(2, 1);
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    Add(0, [&] {
        std::vector<Vector2> tri{{10, 10}, {60, 10}, {10, 60}};
        Draw::FillPolygon(tri, Color::green());
        // The right half of the texture only, on screen pixels 120..160 x 10..30.
        Draw::Image(tex.get(), {120, 10, 40, 20}, Color::white(), {0.5f, 0, 0.5f, 1});
        // World corners: one unit square at (1, -0.5), through the camera.
        Draw::Quad(*camera, tex.get(), {0, 0, 1, 1}, {{{0.5f, -1}, {1.5f, -1}, {1.5f, 0}, {0.5f, 0}}}, Color::white());
    });
    Image img = Frame();
    EXPECT_EQ(PixelAt(img, 20, 20), Green);
    EXPECT_EQ(PixelAt(img, 50, 50), Black);  // beyond the hypotenuse
    EXPECT_EQ(PixelAt(img, 125, 20), Blue);
    EXPECT_EQ(PixelAt(img, 155, 20), Blue);
    EXPECT_EQ(At(img, {0.7f, -0.5f}), Red);
    EXPECT_EQ(At(img, {1.3f, -0.5f}), Blue);
    EXPECT_EQ(At(img, {1.7f, -0.5f}), Black);
}
