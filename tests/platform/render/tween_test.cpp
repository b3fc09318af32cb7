/*
 * Checks that tweens move a renderer's colour as the engine steps through frames, and that they
 * end when the renderer is destroyed. The steps share one renderer, so each starts from the colour
 * the last one left.
 */
#include <gtest/gtest.h>

#include "platform/render/sprite_tweens.h"
#include "render_fixture.h"

TEST_F(RenderTest, ColourAndFadeTweensDriveTheRendererAndEndWithIt) {
    SpriteRenderer* r = AddSprite("S", SolidSprite(Color::white()), {0, 0});
    r->color = {1, 0, 0, 1};
    Tweens::ColorTo(r, {0, 0, 1, 1}, 1).SetEase(Ease::Linear);
    // 25 frames of 0.02 s are half of the one-second tween, so red and blue should meet near 0.5.
    for (int i = 0; i < 25; i++) Engine::Get().Frame(0.02f);
    EXPECT_NEAR(r->color.r, 0.5f, 0.03f);
    EXPECT_NEAR(r->color.b, 0.5f, 0.03f);
    for (int i = 0; i < 30; i++) Engine::Get().Frame(0.02f);
    EXPECT_EQ(r->color, (Color{0, 0, 1, 1}));

    // A fade moves only the alpha; another change of the colour meanwhile stays.
    Tween fade = Tweens::Fade(r, 0, 0.5f).SetEase(Ease::Linear);
    Engine::Get().Frame(0.02f);
    r->color.g = 1;
    for (int i = 0; i < 30; i++) Engine::Get().Frame(0.02f);
    EXPECT_FLOAT_EQ(r->color.a, 0);
    EXPECT_FLOAT_EQ(r->color.g, 1);
    EXPECT_FALSE(fade.IsActive());

    Tween late = Tweens::ColorTo(r, Color::white(), 1);
    DestroyImmediate(r->gameObject());
    Engine::Get().Frame(0.02f);  // must not touch the destroyed renderer
    EXPECT_FALSE(late.IsActive());
}
