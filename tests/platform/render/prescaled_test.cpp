// Stretched pictures kept at their drawn size: a frame drawn from the kept copies is the frame the
// stretch gives (tinted see-through ones blended by the CPU, on a headless target and on a window,
// in a clip or not), a changed picture is never shown from an old copy, copies go once unused, and
// a full cache keeps the copies it draws.
#include "platform/render/prescaled.h"

#include <SDL.h>

#include "platform/render/draw.h"

#include "render_fixture.h"

namespace {

// Colour and transparency change across the picture, so a stretch that samples differently shows.
std::shared_ptr<Texture> Gradient(int w, int h, uint8_t blue) {
    auto tex = Texture::Create(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            tex->SetPixel32(x, y, {uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)), blue, uint8_t(96 + (x * 7 + y * 13) % 160)});
    tex->Apply();
    return tex;
}

class PrescaledTest : public RenderTest {
protected:
    void SetUp() override {
        Open(320, 200);
        texture = Gradient(20, 10, 40);
        sprite = Sprite::Create(texture, {0, 0, 20, 10}, {0.5f, 0.5f}, 10);
    }
    SpriteRenderer* Add(const std::string& name, Vector2 at, float turn = 0, bool mirrored = false,
                        Color color = Color::white()) {
        SpriteRenderer* r = AddSprite(name, sprite, at);
        r->transform()->SetLocalEulerAngles({0, 0, turn});
        r->flipX = mirrored;
        r->color = color;
        return r;
    }
    // The first frame stretches as the renderer does; the next two are drawn from kept copies. The
    // last is returned.
    Image ExpectKeptFramesMatch() {
        Image first = Frame();  // sizes seen once: only remembered
        EXPECT_EQ(Prescaled::BytesHeld(), 0u);
        Image second = Frame();  // seen again: copies made and drawn from
        EXPECT_GT(Prescaled::BytesHeld(), 0u);
        Image third = Frame();
        EXPECT_TRUE(first.rgba == second.rgba) << "the first frame drawn from copies differs";
        EXPECT_TRUE(first.rgba == third.rgba) << "a later frame drawn from copies differs";
        return third;
    }
    std::shared_ptr<Texture> texture;
    SpritePtr sprite;
};

TEST_F(PrescaledTest, FramesFromKeptCopiesAreTheFramesTheStretchGives) {
    // 50 pixels per unit: each 2 x 1 unit picture is stretched from 20 x 10 to 100 x 50 pixels.
    Add("on the view", {-1.2f, 0.6f});
    Add("over the edge", {2.9f, -1.8f});
    Add("turned", {0.9f, 0.5f}, 30);
    Add("mirrored", {-1.5f, -1.0f}, 0, true);
    Add("faded", {0.8f, -1.1f}, 0, false, {1, 1, 1, 0.5f});
    Add("tinted", {-2.0f, 1.4f}, 0, false, {1, 0.6f, 0.3f, 1});
    Add("tinted and faded over another", {1.4f, 0.9f}, 0, false, {0.4f, 1, 0.8f, 0.35f});
    Add("tinted over the edge", {-2.9f, -1.7f}, 0, false, {0.9f, 0.2f, 1, 0.8f});
    ExpectKeptFramesMatch();
}

// Small pictures are kept turned, to the nearest of enough steps that no corner is more than half a
// pixel off, made at once and drawn upright. The renderer's own turn of the picture at that step,
// straight onto the screen, is placed to a fraction of a pixel, the copy to a whole one: the two
// agree closely, not exactly.
TEST_F(PrescaledTest, SmallTurnedPicturesAreKeptTurnedAndLookAsTheRendererTurnsThem) {
    struct Case {
        const char* name;
        float turn;
        bool mirrored;
        Color color;
    };
    const Case cases[] = {{"a little", 7, false, Color::white()},
                          {"a third of a turn", 120, false, Color::white()},
                          {"mirrored and tinted", -35, true, {1, 0.5f, 0.2f, 0.8f}},
                          {"faded", 200, false, {1, 1, 1, 0.4f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(320, 200);
        // 2 x 1 units at 100 pixels a unit, scaled to 36 x 18 pixels, centred at (173, 107).
        SpriteRenderer* r = Add(c.name, {0.13f, -0.07f}, c.turn, c.mirrored, c.color);
        r->transform()->SetLocalScale({0.18f, 0.18f, 1});
        Image kept = Frame();
        ASSERT_GT(Prescaled::BytesHeld(), 0u) << "not kept at once";
        EXPECT_TRUE(Frame().rgba == kept.rgba) << "a later frame drawn from the copy differs";

        r->gameObject()->SetActive(false);
        Frame();
        SDL_Renderer* sdl = Renderer::Get().sdl();
        SDL_Texture* native = texture->Native();
        Color32 tint(c.color);
        SDL_SetTextureColorMod(native, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(native, tint.a);
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        SDL_FRect dst{155, 98, 36, 18};
        SDL_RenderCopyExF(sdl, native, nullptr, &dst, Prescaled::KeptTurn(*texture, 36, 18, -c.turn), nullptr,
                          c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_RenderFlush(sdl);
        Image renderers = Renderer::Get().ReadPixels();

        int drawn = 0;
        long total = 0;
        for (int y = 0; y < kept.height; y++)
            for (int x = 0; x < kept.width; x++) {
                Color32 a = PixelAt(renderers, x, y), b = PixelAt(kept, x, y);
                drawn += !(a == Color32(Background));
                total += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            }
        // This picture's steep steps of colour and alpha make any two samplings differ by up to 19
        // on average; a copy turned the wrong way, or not mirrored, is off by 50 to 150.
        ASSERT_GT(drawn, 300);
        EXPECT_LT(double(total) / drawn, 25.0);
    }
}

TEST_F(PrescaledTest, TintedPicturesOnAWindowAndInAClipAreBlendedAsTheStretchGives) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        if (window) {
            Open(320, 200);
            ASSERT_TRUE(Renderer::Init({.headless = false, .width = 320, .height = 200, .title = "Test"}));
        }
        Add("tinted", {0.3f, 0.2f}, 0, false, {1, 0.5f, 0.7f, 0.6f});
        // An odd width, so each row ends with a pixel of its own; large enough to be kept from its
        // second frame, as ExpectKeptFramesMatch wants.
        enum { None, Whole, Clipped } shown = Whole;
        const Rect clip{40, 30, 91, 57};
        int overlay = RenderSystem::Get().AddOverlay(0, [&] {
            if (shown == None) return;
            if (shown == Clipped) Draw::PushClip(clip);
            Draw::Image(texture.get(), {31, 20, 137, 131}, {0.2f, 0.9f, 1, 0.7f});
            if (shown == Clipped) Draw::PopClip();
        });
        Image whole = ExpectKeptFramesMatch();
        // A clip shows the kept copy's pixels inside it and nothing outside. (The renderer's own
        // stretch samples a clipped part afresh, so it is no reference here.)
        shown = Clipped;
        Image clipped = Frame();
        shown = None;
        Image bare = Frame();
        int wrong = 0;
        for (int y = 0; y < whole.height; y++)
            for (int x = 0; x < whole.width; x++) {
                bool inside = clip.Contains({float(x) + 0.5f, float(y) + 0.5f});
                wrong += !(PixelAt(clipped, x, y) == PixelAt(inside ? whole : bare, x, y));
            }
        EXPECT_EQ(wrong, 0);
        RenderSystem::Get().RemoveOverlay(overlay);
    }
}

// More small turned pictures than the copies' budget holds, all drawn every frame: once full, the
// cache keeps the copies it draws and makes no more, rather than dropping some to make others.
TEST_F(PrescaledTest, AFullCacheKeepsTheCopiesItDrawsRatherThanMakingThemAnew) {
    // 76 x 38 to 90 x 45 pixels, each size at 200 turns: 1,600 copies of 40 to 70 kB with their
    // pixels, well past the 48 MB budget.
    for (int i = 0; i < 1600; i++) {
        float scale = 0.38f + 0.01f * float(i % 8);
        Add("chip", {-1.3f + 0.02f * float(i % 130), -0.8f + 0.13f * float(i / 130)}, 10 + 1.6f * float(i / 8))
            ->transform()
            ->SetLocalScale({scale, scale, 1});
    }
    Frame();
    uint64_t afterFirst = Prescaled::CopiesMade();
    ASSERT_GT(afterFirst, 100u);
    ASSERT_LT(afterFirst, 1600u) << "the budget was never reached";
    Frame();
    Frame();
    EXPECT_EQ(Prescaled::CopiesMade(), afterFirst) << "a full cache made copies anew";
}

TEST_F(PrescaledTest, AChangedPictureIsDrawnAnewAndUnusedCopiesGo) {
    Add("one", {0, 0});
    Frame();
    Frame();
    size_t held = Prescaled::BytesHeld();
    ASSERT_GT(held, 0u);
    // New pixels: the copy of the old ones must not be shown.
    auto fresh = Gradient(20, 10, 230);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++) texture->SetPixel32(x, y, fresh->GetPixel32(x, y));
    texture->Apply();
    Image changed = Frame();
    Image again = Frame();
    EXPECT_EQ(PixelAt(changed, 160, 100).b, PixelAt(again, 160, 100).b);
    EXPECT_GT(PixelAt(again, 160, 100).b, 120) << "the old picture's copy was drawn";
    // Nothing drawn for a few seconds: every copy goes.
    sprite.reset();
    Engine::Get().Reset();
    for (int i = 0; i < 200; i++) RenderSystem::Get().RenderFrame();
    EXPECT_EQ(Prescaled::BytesHeld(), 0u);
}

}  // namespace
