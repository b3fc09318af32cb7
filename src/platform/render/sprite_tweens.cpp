/*
 * Builds colour and alpha tweens for a sprite renderer from a getter and a setter that read and
 * write its color field.
 */
#include "platform/render/sprite_tweens.h"

namespace Tweens {
namespace {
// Captures a Ref and tests it at each call, so a renderer that is gone yields clear.
std::function<Color()> Getter(SpriteRenderer* r) {
    Ref<SpriteRenderer> ref(r);
    return [ref] { return ref ? ref->color : Color::clear(); };
}
std::function<void(Color)> Setter(SpriteRenderer* r) {
    Ref<SpriteRenderer> ref(r);
    return [ref](Color c) {
        if (ref) ref->color = c;
    };
}
}  // namespace

Tween ColorTo(SpriteRenderer* renderer, Color end, float duration) {
    return To(renderer, Getter(renderer), Setter(renderer), end, duration);
}

Tween Fade(SpriteRenderer* renderer, float alpha, float duration) {
    return Fade(renderer, Getter(renderer), Setter(renderer), alpha, duration);
}
}  // namespace Tweens
