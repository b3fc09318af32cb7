// Stretched pictures kept at their drawn size: a frame drawn from the kept copies is the frame the
// stretch gives, a changed picture is never shown from an old copy, and copies go once unused.
#include "platform/render/prescaled.h"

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
    SpriteRenderer* Add(const std::string& name, Vector2 at, float turn = 0, bool mirrored = false, float alpha = 1) {
        SpriteRenderer* r = AddSprite(name, sprite, at);
        r->transform()->SetLocalEulerAngles({0, 0, turn});
        r->flipX = mirrored;
        r->color = {1, 1, 1, alpha};
        return r;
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
    Add("faded", {0.8f, -1.1f}, 0, false, 0.5f);
    Image first = Frame();  // sizes seen once: only remembered
    EXPECT_EQ(Prescaled::BytesHeld(), 0u);
    Image second = Frame();  // seen again: copies made and drawn from
    EXPECT_GT(Prescaled::BytesHeld(), 0u);
    Image third = Frame();
    EXPECT_TRUE(first.rgba == second.rgba) << "the first frame drawn from copies differs";
    EXPECT_TRUE(first.rgba == third.rgba) << "a later frame drawn from copies differs";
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
