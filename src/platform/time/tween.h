#pragma once
// Tweens: time-based interpolation of values bound to a target object.
//
//   Tweens::Scale(button->transform(), {0.85f, 0.85f, 1}, 0.05f).SetEase(Ease::Linear);
//   Tween t = Tweens::Value(this, 0.f, 0.8f, 0.8f, [](float) {}).SetLoops(-1, LoopType::Yoyo);
//   t.OnStepComplete([this] { Zap(); });
//   Tweens::Kill(transform());          // every tween on this transform, without completing
//
// Rules:
// - A tween is advanced once per frame, after routines (see the frame order in scene/object.h), by
//   the scaled frame time or, with SetUnscaled(), by the unscaled one (it runs on at timeScale 0).
//   One created during a tween callback or after the tween phase is first advanced next frame.
// - Start values of getter tweens (moves, scales, To) are read when the delay is over.
// - The default ease is Ease::OutQuad; shakes default to Ease::Linear.
// - Loops: 1 plays once; n > 1 plays n times; -1 loops forever. Restart jumps back to the start,
//   Yoyo plays every second loop backwards, Incremental carries each loop on from the last end.
//   OnStepComplete fires at the end of every loop, OnComplete once at the very end.
// - Kill(complete = true) jumps to the end (of the last loop, or of the current one when looping
//   forever) and fires OnComplete; Kill(false) stops where it is and fires nothing.
// - A tween bound to a target dies silently (no callback) once the target is destroyed.
// - Creating and killing tweens inside any tween callback is safe.
// - A Tween handle is weak: once its tween has ended it tests false and its methods do nothing.
#include <functional>
#include <memory>

#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
REFLECT_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
             InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc,
             OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce,
             OutBounce, InOutBounce)

enum class LoopType { Restart, Yoyo, Incremental };
REFLECT_ENUM(LoopType, Restart, Yoyo, Incremental)

// Shortest turns the short way round; Beyond360 turns through every degree between the values.
enum class RotateMode { Shortest, Beyond360 };

namespace Eases {
// The eased fraction of t in [0, 1]; 0 and 1 map to themselves (back and elastic overshoot between).
float Evaluate(Ease e, float t);
}  // namespace Eases

namespace tween_detail {
struct Core;
}

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<tween_detail::Core> c) : core_(std::move(c)) {}

    Tween& SetEase(Ease e);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnUpdate(std::function<void()> f);
    Tween& OnStepComplete(std::function<void()> f);
    Tween& OnComplete(std::function<void()> f);

    void Kill(bool complete = false);
    void Pause();
    void Play();
    // Not yet completed, killed or dead with its target.
    bool IsActive() const;
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

private:
    std::shared_ptr<tween_detail::Core> Live() const;
    std::weak_ptr<tween_detail::Core> core_;
};

namespace Tweens {
// Getter/setter tweens to an end value; target (may be null) bounds the tween's life.
Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
Tween To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
Tween To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
// The alpha of a colour, leaving its other channels to whoever else changes them.
Tween Fade(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration);
// From one value to another, handing every value to onValue.
Tween Value(Object* target, float from, float to, float duration, std::function<void(float)> onValue);
Tween Value(Object* target, Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onValue);
Tween Value(Object* target, Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue);
Tween Value(Object* target, Color from, Color to, float duration, std::function<void(Color)> onValue);

// Transform tweens, bound to the transform. Move* are world positions, LocalMove* local ones.
Tween Move(Transform* t, Vector3 end, float duration);
Tween MoveX(Transform* t, float x, float duration);
Tween MoveY(Transform* t, float y, float duration);
Tween LocalMove(Transform* t, Vector3 end, float duration);
Tween LocalMoveX(Transform* t, float x, float duration);
Tween LocalMoveY(Transform* t, float y, float duration);
Tween Scale(Transform* t, Vector3 end, float duration);
Tween ScaleX(Transform* t, float x, float duration);
Tween ScaleY(Transform* t, float y, float duration);
// World 2D angle in degrees.
Tween Rotate(Transform* t, float degrees, float duration, RotateMode mode = RotateMode::Shortest);
// Local Euler angles in degrees.
Tween LocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Shortest);
// Shakes the local x and y scale about its start: about vibrato wiggles a second, each within
// randomness degrees of the opposite of the last direction, shrinking towards the end with fadeOut;
// ends exactly at the start scale.
Tween ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

// Every tween bound to target.
void Kill(const Object* target, bool complete = false);
void KillAll(bool complete);
// Called by the loop once per frame.
void Tick();
}  // namespace Tweens
