/*
 * Checks drawing laid over the rendered world: the order of overlays, nested clipping, and
 * polygons, pictures and raw triangles landing on the right pixels. A test registers callbacks
 * through Add; they run inside Frame, which returns the finished picture for PixelAt (screen
 * pixels) or At (world points) to sample. Callbacks capture the test's locals by reference, so no
 * frame may be drawn once those are gone, and the fixture takes its overlays out again in
 * TearDown.
 */
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {
const Color32 Black{0, 0, 0, 255}, Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255};

class Overlays : public RenderTest {
protected:
    // The overlays go first, while the base fixture's set-up is still in place.
    void TearDown() override {
        for (int id : ids) RenderSystem::Get().RemoveOverlay(id);
        RenderTest::TearDown();
    }
    void Add(int order, std::function<void()> f) { ids.push_back(RenderSystem::Get().AddOverlay(order, std::move(f))); }
    // Ids in the order of the Add calls, not in drawing order.
    std::vector<int> ids;
};
}  // namespace

TEST_F(Overlays, OverlaysDrawAfterTheWorldInTheirOrder) {
    AddSprite("World", SolidSprite(Color::red()), {0, 0});
    // Even a sprite on the "Front" sorting layer must end up beneath the overlays.
    AddSprite("Front", SolidSprite(Color::red()), {0, 0})->sortingLayerName = "Front";
    // Collects one number per callback in the order they run. The 6 marks the second overlay of
    // order 5, to tell it from the first.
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
    // Blue spans x 90 to 110 and green 80 to 120, so x = 100 shows the later one, 85 only green,
    // and 75 lies outside both.
    EXPECT_EQ(PixelAt(img, 100, 50), Blue);
    EXPECT_EQ(PixelAt(img, 85, 50), Green);  // over the world sprite, under the later overlay
    EXPECT_EQ(PixelAt(img, 75, 50), Red);

    // The first one added is the blue overlay of order 5. With it gone, the green beneath shows at
    // the centre.
    RenderSystem::Get().RemoveOverlay(ids[0]);
    // Frame runs the callbacks again and they append, so the earlier entries must go.
    ran.clear();
    img = Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 6}));
    EXPECT_EQ(PixelAt(img, 100, 50), Green);
}

TEST_F(Overlays, ClipRectanglesNestAndPop) {
    Add(0, [] {
        Draw::PushClip({0, 0, 100, 100});
        Draw::PushClip({50, 0, 100, 50});  // intersects to x 50..100, y 0..50
        // This check runs only while Frame draws. The second rectangle reaches x = 150 by itself,
        // but the outer clip cuts it at 100.
        EXPECT_EQ(Draw::CurrentClip(), (Rect{50, 0, 50, 50}));
        Draw::FillRect({0, 0, 200, 100}, Color::green());
        Draw::PopClip();
        Draw::FillRect({0, 60, 200, 40}, Color::blue());  // only the left half
        Draw::PopClip();
        Draw::FillRect({190, 90, 10, 10}, Color::red());  // no clip left
        Draw::PopClip();  // one pop too many does nothing
    });
    Image img = Frame();
    // (125, 25) lies in the second rectangle but not in the first, so it turns green if a push
    // replaces the clip instead of narrowing it. (150, 75) does the same for the blue fill after
    // the first pop.
    struct Case {
        int x, y;
        Color32 want;
    } cases[] = {{75, 25, Green}, {25, 25, Black}, {125, 25, Black}, {75, 75, Blue},
                 {25, 75, Blue},  {150, 75, Black}, {195, 95, Red}};
    for (auto& c : cases) EXPECT_EQ(PixelAt(img, c.x, c.y), c.want) << c.x << ", " << c.y;
    // The clip is back to the whole target after the frame, so nothing leaks into later drawing.
    EXPECT_EQ(Draw::CurrentClip(), (Rect{0, 0, 200, 100}));
}

TEST_F(Overlays, PolygonsQuadsAndWorldPlacedQuads) {
    auto tex = Texture::Create(2, 1);
    // Point filtering keeps the two texels as pure red and blue, which the exact colour checks
    // rely on.
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    Add(0, [&] {
        // The long side is the line x + y = 70: (20, 20) is inside it and (50, 50) is not.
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
    // Both ends of the picture are blue. If the source rectangle were ignored, the left one would
    // show the red texel.
    EXPECT_EQ(PixelAt(img, 125, 20), Blue);
    EXPECT_EQ(PixelAt(img, 155, 20), Blue);
    // The quad spans x 0.5 to 1.5, so its texels meet at x = 1. 0.7 falls on red, 1.3 on blue, and
    // 1.7 is past the edge.
    EXPECT_EQ(At(img, {0.7f, -0.5f}), Red);
    EXPECT_EQ(At(img, {1.3f, -0.5f}), Blue);
    EXPECT_EQ(At(img, {1.7f, -0.5f}), Black);
}

TEST_F(Overlays, TrianglePairsShowingAPictureAreExactOnTheSoftwareTarget) {
    // Two texels stretched over 50 pixels: the split must fall in the middle however the caller
    // orders the corners and triangles.
    auto tex = Texture::Create(2, 1);
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    // Both cases describe the same rectangle, x 100 to 150 and y 10 to 60, with matching texture
    // corners. Only the vertex order and the diagonal shared by the triangles differ.
    struct Case {
        const char* what;
        std::vector<Vertex> v;
        std::vector<int> idx;
    } cases[] = {
        {"bottom-left, top-left, top-right, bottom-right",
         {{{100, 60}, {255, 255, 255, 255}, {0, 1}}, {{100, 10}, {255, 255, 255, 255}, {0, 0}},
          {{150, 10}, {255, 255, 255, 255}, {1, 0}}, {{150, 60}, {255, 255, 255, 255}, {1, 1}}},
         {0, 1, 2, 2, 3, 0}},
        {"other diagonal, other winding",
         {{{150, 10}, {255, 255, 255, 255}, {1, 0}}, {{100, 10}, {255, 255, 255, 255}, {0, 0}},
          {{100, 60}, {255, 255, 255, 255}, {0, 1}}, {{150, 60}, {255, 255, 255, 255}, {1, 1}}},
         {3, 1, 0, 3, 2, 1}},
    };
    for (auto& c : cases) {
        Add(0, [&] { Draw::Geometry(tex.get(), c.v, c.idx); });
        Image img = Frame();
        // Removed at once so that the next case is drawn alone, and dropped from ids so TearDown
        // does not remove it again.
        RenderSystem::Get().RemoveOverlay(ids.back());
        ids.pop_back();
        std::string row;
        // Ten samples, 5 pixels apart, along the middle row. The split at x = 125 puts 100 to 120
        // on red and 125 to 145 on blue; a blended or missing pixel shows as a dot.
        for (int x = 100; x < 150; x += 5) row += PixelAt(img, x, 35) == Red ? 'R' : PixelAt(img, x, 35) == Blue ? 'B' : '.';
        EXPECT_EQ(row, "RRRRRBBBBB") << c.what;
    }
    // A trapezoid is no picture rectangle: it still draws, through triangles.
    Add(0, [&] {
        Vertex v[4] = {{{100, 60}, {255, 255, 255, 255}, {0, 1}}, {{110, 10}, {255, 255, 255, 255}, {0, 0}},
                       {{140, 10}, {255, 255, 255, 255}, {1, 0}}, {{150, 60}, {255, 255, 255, 255}, {1, 1}}};
        int idx[6] = {0, 1, 2, 2, 3, 0};
        Draw::Geometry(tex.get(), v, idx);
    });
    Image img = Frame();
    // The centre lies right where the texels meet, so either colour will do as long as something
    // was drawn.
    EXPECT_NE(PixelAt(img, 125, 35), Black);
    // At y = 15 the slanted left side is at x = 109, so 102 is outside the trapezoid but inside
    // its bounding rectangle. Drawing it as a plain rectangle would colour this pixel.
    EXPECT_EQ(PixelAt(img, 102, 15), Black);
}
