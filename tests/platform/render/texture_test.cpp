/*
 * Checks textures both as stores of pixels and as something the renderer draws. Pixel coordinates
 * start at the bottom left while the stored image runs from the top row down, and many expected
 * values depend on that flip. The plain tests read, write, copy, scale and load without drawing
 * anything. The RenderTest ones check when changed pixels reach the screen and what happens when
 * the render target is replaced.
 */
#include <gtest/gtest.h>

#include "render_fixture.h"

TEST(Texture, PixelsCountFromTheBottomLeftAndReadBackAsWritten) {
    Texture t(3, 2);
    EXPECT_EQ(t.GetPixel32(1, 1), (Color32{0, 0, 0, 0}));  // made transparent
    t.SetPixel32(0, 0, {10, 20, 30, 40});
    // The green of 0.5 becomes 0.5 x 255 = 127.5, which is expected to round up to 128.
    t.SetPixel(2, 1, Color{1, 0.5f, 0, 1});
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{10, 20, 30, 40}));
    EXPECT_EQ(t.GetPixel32(2, 1), (Color32{255, 128, 0, 255}));
    // The stored image runs top to bottom: pixel (0, 0) is the first of its last row.
    const Image& img = t.image();
    // The index is (row from the top x width + column) x 4 bytes. With height 2, pixel (0, 0) is
    // in row 1 and starts at byte 12, and pixel (2, 1) is in row 0 and starts at byte 8.
    EXPECT_EQ(img.rgba[(1 * 3 + 0) * 4 + 0], 10);
    EXPECT_EQ(img.rgba[(0 * 3 + 2) * 4 + 0], 255);
    auto all = t.GetPixels32();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], (Color32{10, 20, 30, 40}));  // bottom row first
    EXPECT_EQ(all[5], (Color32{255, 128, 0, 255}));

    // Five colours for six pixels are refused as a whole, with nothing written.
    std::vector<Color32> wrong(5);
    EXPECT_FALSE(t.SetPixels32(wrong));
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{10, 20, 30, 40}));
    std::vector<Color32> fill(6, Color32{1, 2, 3, 4});
    EXPECT_TRUE(t.SetPixels32(fill));
    EXPECT_EQ(t.GetPixel32(2, 1), (Color32{1, 2, 3, 4}));
}

TEST(Texture, CoordinatesOutsideGoThroughTheWrapMode) {
    Texture t(4, 1);
    for (int x = 0; x < 4; x++) t.SetPixel32(x, 0, {uint8_t(x * 10), 0, 0, 255});
    // Clamp takes x = 9 to the last column, 3, whose red is 30. Repeat takes -1 to 3 and 5 to 1.
    // The texture is one pixel high, so any y ends up in row 0.
    struct Case {
        WrapMode mode;
        int x, y;
        uint8_t red;
    } cases[] = {
        {WrapMode::Clamp, -3, 0, 0},  {WrapMode::Clamp, 9, 0, 30},  {WrapMode::Clamp, 2, 5, 20},
        {WrapMode::Repeat, -1, 0, 30}, {WrapMode::Repeat, 5, 0, 10}, {WrapMode::Repeat, 2, -7, 20},
    };
    for (auto& c : cases) {
        t.wrapMode = c.mode;
        EXPECT_EQ(t.GetPixel32(c.x, c.y).r, c.red) << int(c.mode) << " " << c.x << "," << c.y;
    }
    t.wrapMode = WrapMode::Repeat;
    t.SetPixel32(-1, 0, {99, 0, 0, 255});  // writes go through it too
    EXPECT_EQ(t.GetPixel32(3, 0).r, 99);
}

// A copy of a rectangle holds the source's pixels at the same places relative to its corner,
// clipped to the source; an empty rectangle gives one transparent pixel.
TEST(Texture, CopiesOfARectangleHoldItsPixelsClippedToThePicture) {
    Texture t(5, 4);
    // Each pixel gets its own colour, so a copy shifted by even one pixel fails; the largest
    // values, 160 and 180, still fit a byte.
    auto colour = [](int x, int y) { return Color32{uint8_t(x * 40), uint8_t(y * 60), 7, 255}; };
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++) t.SetPixel32(x, y, colour(x, y));
    // Under Repeat, reads outside would wrap round, so this shows that a copy is clipped instead,
    // and that it takes over the wrap mode.
    t.wrapMode = WrapMode::Repeat;
    // For the rectangle at (3, 2) of size 5 x 5, only columns 3 and 4 and rows 2 and 3 exist,
    // giving 2 x 2. The one at (-2, -1) loses its first two columns and first row, so its copy
    // starts at (0, 0).
    const struct {
        int x, y, w, h;
        int x0, y0, cw, ch;  // what the copy should hold: the source's corner and its size
    } cases[] = {
        {1, 1, 3, 2, 1, 1, 3, 2},  {0, 0, 5, 4, 0, 0, 5, 4},  {3, 2, 5, 5, 3, 2, 2, 2},
        {-2, -1, 4, 3, 0, 0, 2, 2}, {0, 3, 5, 1, 0, 3, 5, 1},
    };
    for (const auto& c : cases) {
        auto copy = t.Copy(c.x, c.y, c.w, c.h);
        ASSERT_EQ(copy->width(), c.cw) << c.x << "," << c.y;
        ASSERT_EQ(copy->height(), c.ch) << c.x << "," << c.y;
        EXPECT_EQ(copy->wrapMode, WrapMode::Repeat);
        for (int y = 0; y < c.ch; y++)
            for (int x = 0; x < c.cw; x++)
                EXPECT_EQ(copy->GetPixel32Inside(x, y), colour(c.x0 + x, c.y0 + y)) << c.x << "," << c.y << " at " << x << "," << y;
    }
    auto none = t.Copy(7, 0, 2, 2);
    EXPECT_EQ(none->width(), 1);
    EXPECT_EQ(none->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
}

TEST(Texture, BilinearReadsAndScaledCopies) {
    Texture t(2, 1);
    t.SetPixel(0, 0, Color::black());
    t.SetPixel(1, 0, Color::white());
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-4);   // between the two centres
    EXPECT_NEAR(t.GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-4);  // on the first centre
    // In a texture two pixels wide the centres are at 0.25 and 0.75, so 0.625 is (0.625 - 0.25) /
    // 0.5 = 0.75 of the way to white.
    EXPECT_NEAR(t.GetPixelBilinear(0.625f, 0.5f).r, 0.75f, 1e-4);

    auto point = t.Scaled(4, 2, FilterMode::Point);
    ASSERT_EQ(point->width(), 4);
    ASSERT_EQ(point->height(), 2);
    EXPECT_EQ(point->filterMode, FilterMode::Point);
    std::vector<uint8_t> row;
    for (int x = 0; x < 4; x++) row.push_back(point->GetPixel32(x, 1).r);
    EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 255, 255}));
    auto smooth = t.Scaled(4, 1, FilterMode::Bilinear);
    EXPECT_EQ(smooth->GetPixel32(0, 0).r, 0);
    // The centre of column 1 of 4 is at 1.5 / 4 = 0.375, a quarter of the way between the source
    // centres: 255 / 4 is about 64. Column 2 is three quarters of the way, about 191.
    EXPECT_NEAR(smooth->GetPixel32(1, 0).r, 64, 1);
    EXPECT_NEAR(smooth->GetPixel32(2, 0).r, 191, 1);
}

TEST(Texture, LoadImageReplacesSizeAndPixelsOrLeavesThemOnFailure) {
    Image img{2, 3, std::vector<uint8_t>(2 * 3 * 4, 0)};
    img.rgba[0] = 200;  // top-left red
    img.rgba[3] = 255;
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(img, png));
    Texture t(10, 50);
    ASSERT_TRUE(t.LoadImage(png.data(), png.size()));
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.height(), 3);
    // The first pixel of the image is its top left one, which is y = 2 in a texture three pixels
    // high.
    EXPECT_EQ(t.GetPixel32(0, 2), (Color32{200, 0, 0, 255}));
    std::string why;
    // Bytes that are no image must give a reason and leave the size and pixels of the earlier load
    // in place.
    std::vector<uint8_t> junk{1, 2, 3, 4, 5};
    EXPECT_FALSE(t.LoadImage(junk.data(), junk.size(), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.GetPixel32(0, 2), (Color32{200, 0, 0, 255}));
}

TEST_F(RenderTest, PixelWritesShowOnlyAfterApply) {
    SpritePtr s = SolidSprite(Color::red());
    AddSprite("S", s, {0, 0});
    EXPECT_EQ(At(Frame(), {0, 0}), (Color32{255, 0, 0, 255}));
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 100; x++) s->texture->SetPixel(x, y, Color::blue());
    // SetPixel changes only the texture's own pixels; the renderer goes on drawing its uploaded
    // copy until Apply.
    EXPECT_EQ(At(Frame(), {0, 0}), (Color32{255, 0, 0, 255}));
    s->texture->Apply();
    EXPECT_EQ(At(Frame(), {0, 0}), (Color32{0, 0, 255, 255}));
}

TEST_F(RenderTest, TexturesUploadAgainOnANewTarget) {
    SpritePtr s = SolidSprite(Color::green());
    SpriteRenderer* r = AddSprite("S", s, {0, 0});
    EXPECT_EQ(At(Frame(), {0, 0}), (Color32{0, 255, 0, 255}));
    // A new target drops every uploaded texture; the sprite still draws.
    ASSERT_TRUE(Renderer::Init(RenderTargetDesc{.headless = true, .width = 200, .height = 100}));
    EXPECT_EQ(At(Frame(), {0, 0}), (Color32{0, 255, 0, 255}));
    // A texture whose size changes makes a new upload of the new size.
    Texture& t = *s->texture;
    Image two{2, 2, std::vector<uint8_t>(16, 255)};
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(two, png));
    ASSERT_TRUE(t.LoadImage(png.data(), png.size()));
    // The old sprite's rectangle was cut for the former size, so a new one is made over the same
    // texture, one unit wide at 2 pixels per unit. LoadImage needs no Apply before the next frame
    // shows it.
    r->sprite = Sprite::FromTexture(s->texture, 2);
    EXPECT_EQ(At(Frame(), {0, 0}), (Color32{255, 255, 255, 255}));
}
