/*
 * Checks font loading, the cache of drawn text pictures, text measuring and drawing to the screen.
 * A picture is found again by its font, size, text, colour and wrap width, so the tests compare
 * pointers to tell a reused picture from a new one. The cache is shared between tests and holds a
 * limited number of pictures, which is why the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/assets/resources.h"
#include "platform/render/text.h"
#include "render_fixture.h"

namespace {
class TextTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        TextCache::Clear();
        font = Font::Default();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use font
        // without checking it.
        ASSERT_TRUE(font);
    }
    void TearDown() override {
        TextCache::Clear();
        RenderTest::TearDown();
    }
    std::shared_ptr<Font> font;
};
}  // namespace

TEST_F(TextTest, TheBundledFontIsTheDefault) {
    EXPECT_NE(font->path().find("assets/Fonts/DejaVuSans.ttf"), std::string::npos) << font->path();
    EXPECT_EQ(Font::Load("DejaVuSans"), font);
    std::string why;
    EXPECT_FALSE(Font::Load("NoSuchFont", &why));
    EXPECT_NE(why.find("NoSuchFont"), std::string::npos);
}

TEST_F(TextTest, SameKeyReusesThePictureAndAnyDifferenceMakesANewOne) {
    // Holding base keeps its address in use, so a newly made picture cannot get the same pointer
    // and pass for a reused one.
    auto base = TextCache::Get(*font, 20, "Hello", Color::white());
    ASSERT_TRUE(base && base->texture);
    EXPECT_EQ(TextCache::Get(*font, 20, "Hello", Color::white()), base);
    EXPECT_EQ(TextCache::Count(), 1u);

    auto bold = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    struct Case {
        const char* what;
        std::shared_ptr<TextTexture> made;
    } cases[] = {
        {"text", TextCache::Get(*font, 20, "Hullo", Color::white())},
        {"size", TextCache::Get(*font, 21, "Hello", Color::white())},
        {"colour", TextCache::Get(*font, 20, "Hello", Color::red())},
        {"wrap width", TextCache::Get(*font, 20, "Hello", Color::white(), 30)},
        {"font", bold ? TextCache::Get(*bold, 20, "Hello", Color::white()) : nullptr},
    };
    for (auto& c : cases) {
        if (!c.made) continue;  // the bold face is a system file the test may not find
        EXPECT_NE(c.made, base) << c.what;
        EXPECT_NE(c.made->texture, base->texture) << c.what;
    }
    EXPECT_EQ(TextCache::Get(*font, 20, "Hello", Color::white()), base);  // still the first one
}

TEST_F(TextTest, TheLeastRecentlyUsedPictureGoesFirst) {
    auto keep = TextCache::Get(*font, 12, "kept", Color::white());
    auto drop = TextCache::Get(*font, 12, "dropped", Color::white());
    // This adds Capacity - 2 pictures, which with the two above fill the cache exactly and push
    // nothing out yet.
    for (size_t i = 0; i + 2 < TextCache::Capacity; i++) TextCache::Get(*font, 12, std::to_string(i), Color::white());
    EXPECT_EQ(TextCache::Count(), TextCache::Capacity);
    EXPECT_EQ(TextCache::Get(*font, 12, "kept", Color::white()), keep);  // used again: now the newest
    // Since "kept" was just used, "dropped" is now the oldest and makes room for this one.
    TextCache::Get(*font, 12, "one more", Color::white());
    EXPECT_EQ(TextCache::Count(), TextCache::Capacity);
    EXPECT_EQ(TextCache::Get(*font, 12, "kept", Color::white()), keep);
    EXPECT_NE(TextCache::Get(*font, 12, "dropped", Color::white()), drop);
}

TEST_F(TextTest, MeasureMatchesThePictureAndWrapsToTheWidth) {
    Vector2 one = TextCache::Measure(*font, 20, "Hello world");
    auto pic = TextCache::Get(*font, 20, "Hello world", Color::white());
    EXPECT_EQ(one, (Vector2{float(pic->width), float(pic->height)}));
    EXPECT_GT(TextCache::Measure(*font, 20, "Hello world, again").x, one.x);
    EXPECT_GT(TextCache::Measure(*font, 40, "Hello world").y, one.y);

    // At 70 % of its one-line width the text has to break, so it must be about two lines high,
    // with one pixel of slack.
    Vector2 wrapped = TextCache::Measure(*font, 20, "Hello world", int(one.x * 0.7f));
    EXPECT_LE(wrapped.x, one.x * 0.7f);
    EXPECT_GE(wrapped.y, float(font->LineHeight(20)) * 2 - 1);
    Vector2 twoLines = TextCache::Measure(*font, 20, "Hello\nworld");
    EXPECT_LT(twoLines.x, one.x);
    EXPECT_GE(twoLines.y, float(font->LineHeight(20)) * 2 - 1);
    EXPECT_EQ(TextCache::Measure(*font, 20, "").x, 0);
}

TEST_F(TextTest, TextDrawsInItsColourWhereItIsPut) {
    auto pic = TextCache::Get(*font, 40, "WWW", Color::white());
    ASSERT_TRUE(pic);
    // The overlay holds pic by reference, so it must be removed before this function returns, or a
    // later frame would use a dead variable.
    int id = RenderSystem::Get().AddOverlay(0, [&] { Draw::Text(*pic, {10, 10}, Color::green()); });
    Image img = Frame();
    RenderSystem::Get().RemoveOverlay(id);
    int lit = 0, outside = 0;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            Color32 p = PixelAt(img, x, y);
            bool inside = x >= 10 && x < 10 + pic->width && y >= 10 && y < 10 + pic->height;
            // Only nearly pure green counts, so glyph edges blended with the background are in
            // neither total.
            if (p.g > 200 && p.r < 40 && p.b < 40) (inside ? lit : outside)++;
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
}
