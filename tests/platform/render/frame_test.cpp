#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "render_fixture.h"
#include "support/temp_dir.h"

namespace {
// Left half red, right half blue: shows which way a sprite faces.
SpritePtr TwoToneSprite() {
    auto tex = Texture::Create(100, 100);
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 100; x++) tex->SetPixel(x, y, x < 50 ? Color::red() : Color::blue());
    return Sprite::Create(tex, {0, 0, 100, 100});
}

const Color32 Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, Black{0, 0, 0, 255};
}  // namespace

TEST_F(RenderTest, HeadlessFrameShowsSpritesWhereTheyAreAndSavesAsPng) {
    AddSprite("Red", SolidSprite(Color::red()), {-1, 0});
    AddSprite("Green", SolidSprite(Color::green()), {1, 0})->transform()->SetLocalEulerAngles({0, 0, 45});
    Image img = Frame();
    ASSERT_EQ(img.width, 200);
    ASSERT_EQ(img.height, 100);

    struct Case {
        Vector2 world;
        Color32 want;
    } cases[] = {
        {{-1, 0}, Red},          // centre of the red square
        {{-1.4f, 0.4f}, Red},    // near its corner
        {{-1.6f, 0}, Black},     // just left of it
        {{1, 0}, Green},         // centre of the turned square
        {{1.6f, 0}, Green},      // the turned square's corner reaches past half a unit...
        {{1.45f, 0.45f}, Black}, // ...and its edge cuts the corner an unturned square would fill
        {{0, 0.9f}, Black},
    };
    for (auto& c : cases) EXPECT_EQ(At(img, c.world), c.want) << c.world.x << ", " << c.world.y;

    TempDir dir;
    std::string path = dir.File("frame.png");
    ASSERT_TRUE(Renderer::Get().SaveScreenshot(path));
    Image back;
    ASSERT_TRUE(LoadImageFile(path, back));
    ASSERT_EQ(back.width, 200);
    EXPECT_EQ(back.rgba, img.rgba);
}

TEST_F(RenderTest, FlipsMirrorsAndScaleChangeWhatShows) {
    struct Case {
        const char* name;
        bool flipX;
        Vector3 euler, scale;
        Color32 left, right;  // pixels a third of a unit either side of the centre
    } cases[] = {
        {"as drawn", false, {0, 0, 0}, {1, 1, 1}, Red, Blue},
        {"flipX", true, {0, 0, 0}, {1, 1, 1}, Blue, Red},
        {"mirrored by a y turn", false, {0, 180, 0}, {1, 1, 1}, Blue, Red},
        {"negative x scale", false, {0, 0, 0}, {-1, 1, 1}, Blue, Red},
        {"flip and mirror cancel", true, {0, 180, 0}, {1, 1, 1}, Red, Blue},
        {"half a turn", false, {0, 0, 180}, {1, 1, 1}, Blue, Red},
    };
    for (auto& c : cases) {
        SpriteRenderer* r = AddSprite(c.name, TwoToneSprite(), {0, 0});
        r->flipX = c.flipX;
        r->transform()->SetLocalEulerAngles(c.euler);
        r->transform()->SetLocalScale(c.scale);
        Image img = Frame();
        EXPECT_EQ(At(img, {-0.33f, 0}), c.left) << c.name;
        EXPECT_EQ(At(img, {0.33f, 0}), c.right) << c.name;
        DestroyImmediate(r->gameObject());
    }
    // Scale 3 reaches 1.5 units out; scale 1 stops at half a unit.
    SpriteRenderer* big = AddSprite("Big", SolidSprite(Color::green()), {0, 0});
    big->transform()->SetLocalScale({3, 3, 1});
    EXPECT_EQ(At(Frame(), {1.4f, 0}), Green);
}

TEST_F(RenderTest, ColourTintsAndTransparencyBlends) {
    SpriteRenderer* r = AddSprite("Tinted", SolidSprite(Color::white()), {0, 0});
    r->color = {1, 0.5f, 0, 1};
    Color32 p = At(Frame(), {0, 0});
    EXPECT_EQ(p.r, 255);
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_EQ(p.b, 0);
    r->color = {1, 1, 1, 0.5f};
    p = At(Frame(), {0, 0});
    EXPECT_NEAR(p.r, 128, 1);  // half white over black
}

TEST_F(RenderTest, InactiveAndDisabledRenderersAndCulledLayersDoNotDraw) {
    SpriteRenderer* r = AddSprite("S", SolidSprite(Color::red()), {0, 0});
    r->SetEnabled(false);
    EXPECT_EQ(At(Frame(), {0, 0}), Black);
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    EXPECT_EQ(At(Frame(), {0, 0}), Black);
    r->gameObject()->SetActive(true);
    r->gameObject()->SetLayer(3);
    camera->cullingMask = ~(1 << 3);
    EXPECT_EQ(At(Frame(), {0, 0}), Black);
    camera->cullingMask = -1;
    EXPECT_EQ(At(Frame(), {0, 0}), Red);
}

TEST_F(RenderTest, SlicedKeepsBordersAndTiledRepeats) {
    // 30 x 30 pixels: a 10-pixel red border around a blue middle.
    auto tex = Texture::Create(30, 30);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 30; x++) {
            bool middle = x >= 10 && x < 20 && y >= 10 && y < 20;
            tex->SetPixel(x, y, middle ? Color::blue() : Color::red());
        }
    tex->filterMode = FilterMode::Point;
    // 10 pixels per unit: the picture is 3 units wide, each border 1 unit.
    auto sprite = Sprite::Create(tex, {0, 0, 30, 30}, {0.5f, 0.5f}, 10, {10, 10, 10, 10});
    camera->orthographicSize = 5;  // 10 pixels per unit, 20 x 10 units on screen
    SpriteRenderer* r = AddSprite("Sliced", sprite, {0, 0});
    r->drawMode = SpriteDrawMode::Sliced;
    r->size = {9, 5};
    Image img = Frame();
    EXPECT_EQ(At(img, {-4.2f, 0}), Red);   // left border stays 1 unit wide
    EXPECT_EQ(At(img, {-3.2f, 0}), Blue);  // the middle stretched
    EXPECT_EQ(At(img, {3.2f, 0}), Blue);
    EXPECT_EQ(At(img, {4.2f, 0}), Red);
    EXPECT_EQ(At(img, {0, 2.2f}), Red);    // top border
    EXPECT_EQ(At(img, {0, 1.2f}), Blue);

    r->drawMode = SpriteDrawMode::Tiled;
    r->size = {9, 3};
    img = Frame();
    // Tiles of 3 units from x = -4.5: each has its blue middle one unit in from its left edge.
    for (float x : {-3.0f, 0.0f, 3.0f}) EXPECT_EQ(At(img, {x, 0}), Blue) << x;
    for (float x : {-4.2f, -1.2f, 1.8f}) EXPECT_EQ(At(img, {x, 0}), Red) << x;
    EXPECT_EQ(At(img, {4.8f, 0}), Black);  // nothing past the tiled size
}

TEST_F(RenderTest, AWindowTargetDrawsAndReadsBackLikeTheHeadlessOne) {
    const char* driver = SDL_GetHint("SDL_VIDEODRIVER");
    if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy, as the test runner sets";
    Renderer::Shutdown();
    ASSERT_TRUE(Renderer::Init(RenderTargetDesc{.headless = false, .width = 200, .height = 100, .title = "Test"}));
    EXPECT_FALSE(Renderer::Get().headless());
    EXPECT_NE(Renderer::Get().window(), nullptr);
    EXPECT_EQ(Renderer::Get().width(), 200);
    AddSprite("Red", SolidSprite(Color::red()), {-1, 0});
    Image img = Frame();
    EXPECT_EQ(At(img, {-1, 0}), Red);
    EXPECT_EQ(At(img, {1, 0}), Black);
}
