/*
 * Moves values from a start to an end over time along an ease curve. The list of shared cores owns
 * the tweens, and a Tween handle holds a weak reference that stops having effect once its core is
 * dead. Tick hands each running core its time step; Advance turns the elapsed time into a loop
 * number and a fraction, and Sample shapes these and has the core write the value. Ending a tween
 * clears its alive flag, and Sweep removes it from the list later, when no tick is running.
 */
#include "platform/time/tween.h"

#include <cmath>
#include <vector>

#include "platform/base/random.h"
#include "platform/time/time.h"

// ---- eases ----

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    // Four parabolas that meet at 1. The second is centred on 1.5/2.75 and lifted by 0.75; at its
    // edges, 0.5/2.75 away, n times the square adds 0.25 and brings it back to 1. The later arcs
    // are narrower and shallower in the same way, and the last one ends at 1 when t is 1.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    float shift = 2.625f, lift = 0.984375f;
    if (t < 2 / d) shift = 1.5f, lift = 0.75f;
    else if (t < 2.5f / d) shift = 2.25f, lift = 0.9375f;
    t -= shift / d;
    return n * t * t + lift;
}

// The "in" half of a family; out and in-out are built from it by symmetry.
float In(Ease family, float t) {
    using std::pow;
    // Takes the "in" member of a family; another value falls through to the default and comes out
    // linear.
    switch (family) {
        case Ease::InSine: return 1 - std::cos(t * Mathf::PI / 2);
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        case Ease::InQuart: return t * t * t * t;
        case Ease::InQuint: return t * t * t * t * t;
        // Without the test t = 0 would give 2^-10, about 0.001, and the tween would not begin
        // exactly at its start value.
        case Ease::InExpo: return t <= 0 ? 0 : pow(2.f, 10 * t - 10);
        // The max keeps the root real when t goes beyond 1.
        case Ease::InCirc: return 1 - std::sqrt(std::max(0.f, 1 - t * t));
        // Dips below zero before rising, to about -0.1 near t = 0.42, so the value first moves
        // away from its end.
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::InElastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return -pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * Mathf::PI / 3));
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        default: return t;
    }
}
}  // namespace

float Eases::Evaluate(Ease e, float t) {
    if (e == Ease::Linear) return t;
    // Relies on the enum listing each family as in, out, in-out from InSine on. Index 7 gives
    // family offset 6 and remainder 1, the "out" form of the third family. A new ease put in the
    // middle of a triple would shift those after it.
    int index = int(e) - int(Ease::InSine);
    Ease family = Ease(int(Ease::InSine) + index / 3 * 3);
    switch (index % 3) {
        case 0: return In(family, t);
        // The "in" curve turned by half a circle: for the quadratic family t = 0.25 gives 1 - 0.75
        // * 0.75 = 0.4375.
        case 1: return 1 - In(family, 1 - t);
        default:
            // Back and elastic in-out overshoot by their own amounts.
            if (family == Ease::InBack) {
                // Each half runs on its own u, from 0 to 1 and then from -1 to 0. At t = 0.5 both
                // formulas give 0.5, so the curve has no jump there.
                float u = 2 * t;
                if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
                u -= 2;
                return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
            }
            if (family == Ease::InElastic) {
                if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
                float s = std::sin((20 * t - 11.125f) * (2 * Mathf::PI / 4.5f));
                return t < 0.5f ? -std::pow(2.f, 20 * t - 10) * s / 2 : std::pow(2.f, -20 * t + 10) * s / 2 + 1;
            }
            // Two half-size copies of the curve, the second turned round: for the quadratic family
            // t = 0.75 gives 1 - 0.25 / 2 = 0.875.
            return t < 0.5f ? In(family, 2 * t) / 2 : 1 - In(family, 2 - 2 * t) / 2;
    }
}

// ---- tween state ----

namespace tween_detail {
// The timing and callbacks of one tween, without its value type. The position is worked out afresh
// from elapsed on each advance, so rounding in the written values does not build up.
struct Core {
    Ref<Object> target;
    // Tells a tween made without a target, which has no target to lose, from one whose target has
    // since been destroyed.
    bool bound = false;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    // Negative means endless; 0 counts as one loop.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool alive = true;
    double elapsed = 0;  // since creation, delay included
    // Loops already reported to onStep. It also tells Stop which loop an endless tween is in.
    long long stepsDone = 0;
    std::function<void()> onUpdate, onStep, onComplete;

    virtual ~Core() = default;
    // Reads start values once the delay is over.
    virtual void Begin() = 0;
    // Writes the value at eased fraction e of a loop, after `carried` whole incremental loops.
    virtual void Apply(float e, long long carried) = 0;

    bool TargetGone() const { return bound && !target; }
    bool Infinite() const { return loops < 0; }
    // The 0 for an endless tween is no usable count, so callers test Infinite first.
    long long LoopCount() const { return loops < 0 ? 0 : std::max(1, loops); }
    // The value at fraction t of loop k.
    void Sample(long long k, float t) {
        // Odd loops run backwards. The flip comes before the ease, so the way back retraces the
        // same curve, and a yoyo of 2 loops ends at its start value.
        if (loopType == LoopType::Yoyo && (k & 1)) t = 1 - t;
        Apply(Eases::Evaluate(ease, t), loopType == LoopType::Incremental ? k : 0);
    }
    void EnsureBegun() {
        if (started) return;
        // Set before Begin, so that the start values are read once even if the getter leads back
        // here.
        started = true;
        Begin();
    }
};

// Interpolates any type that has addition, subtraction and scaling by a float.
template <typename T> struct ValueCore : Core {
    std::function<T()> get;  // empty for from-to tweens
    std::function<void(T)> set;
    T start{}, end{};
    std::function<void(T& start, T& end)> adjust;  // e.g. the short way round for angles
    void Begin() override {
        // Read when the delay is over and not at creation, so a delayed tween starts from wherever
        // the value is by then.
        if (get) start = get();
        if (adjust) adjust(start, end);
    }
    void Apply(float e, long long carried) override {
        // Incremental loops add whole deltas: from 2 to 5, halfway through loop 2, the value is 2
        // + 3 * 2.5 = 9.5.
        T delta = end - start;
        set(start + delta * (float(carried) + e));
    }
};

// Shakes a scale along a random path that is fixed in Begin, so later loops repeat the same
// wiggles.
struct ShakeCore : Core {
    Transform* transform = nullptr;
    float strength = 1, randomness = 90;
    int vibrato = 10;
    bool fadeOut = true;
    Vector3 start;
    std::vector<Vector2> path;  // offsets from the start scale, from 0 back to 0
    void Begin() override {
        start = transform->localScale();
        // Vibrato counts wiggles per second: 10 over half a second makes 5. At least one is kept
        // for very short shakes.
        int wiggles = std::max(1, int(std::lround(vibrato * duration)));
        path.assign(1, Vector2{});
        float angle = Random::Range(0.f, 360.f);
        for (int i = 0; i < wiggles; i++) {
            // Turns to roughly the opposite side each time, off by up to randomness degrees either
            // way.
            if (i > 0) angle += 180 + Random::Range(-randomness, randomness);
            // With 4 wiggles the offsets shrink to 1, 0.75, 0.5 and 0.25 of the strength.
            float s = fadeOut ? strength * float(wiggles - i) / float(wiggles) : strength;
            path.push_back(Vector2::Rotate({s, 0}, angle));
        }
        path.push_back(Vector2{});
    }
    void Apply(float e, long long) override {
        // Five wiggles make 7 points and 6 segments, so e = 0.25 gives 1.5, midway between points
        // 1 and 2. Clamping keeps an overshooting ease on the path.
        float along = Mathf::Clamp01(e) * float(path.size() - 1);
        // At e = 1 the index would be the last point, which has no successor; the limit uses the
        // last segment at its far end instead.
        size_t i = std::min(size_t(along), path.size() - 2);
        Vector2 o = Vector2::LerpUnclamped(path[i], path[i + 1], along - float(i));
        transform->SetLocalScale({start.x + o.x, start.y + o.y, start.z});
    }
};
}  // namespace tween_detail

using tween_detail::Core;

namespace {
std::vector<std::shared_ptr<Core>>& All() {
    static std::vector<std::shared_ptr<Core>> v;
    return v;
}
int g_ticking = 0;

void Sweep() {
    if (g_ticking) return;
    std::erase_if(All(), [](const std::shared_ptr<Core>& c) { return !c->alive; });
}

void Finish(Core& c) {
    // Cleared before the callback, so a Kill on the same tween from inside it does nothing and
    // completion is not reported twice.
    c.alive = false;
    if (c.onComplete) c.onComplete();
}

void Stop(Core& c, bool complete) {
    if (!c.alive) return;
    // A tween whose target is gone ends silently even when completion was asked for, as there is
    // nothing left to write to.
    if (!complete || c.TargetGone()) {
        c.alive = false;
        return;
    }
    // A tween still in its delay has not read its start value yet, and the sample below needs it.
    c.EnsureBegun();
    // An endless tween has no last loop, so it jumps to the end of the one it is in. On an odd
    // yoyo loop that is the start value.
    long long last = c.Infinite() ? std::max(0LL, c.stepsDone) : c.LoopCount() - 1;
    c.Sample(last, 1);
    Finish(c);
}

void Advance(Core& c, float dt) {
    c.elapsed += dt;
    if (c.elapsed < c.delay) return;
    c.EnsureBegun();
    double p = c.elapsed - c.delay;
    long long k;
    double local;
    bool done;
    // Avoids dividing by zero. Such a tween finishes on its first advance after the delay, even
    // with endless loops.
    if (c.duration <= 0) {
        k = c.Infinite() ? 0 : c.LoopCount() - 1;
        local = 1;
        done = true;
    } else {
        // With delay 1, duration 2 and 3 loops, elapsed 6 gives p = 5, so k = 2 and local = 0.5.
        // At elapsed 7.5 k would be 3, which is past the end, so it becomes loop 2 at fraction 1.
        k = (long long)std::floor(p / c.duration);
        done = !c.Infinite() && k >= c.LoopCount();
        if (done) k = c.LoopCount() - 1;
        local = done ? 1.0 : (p - double(k) * c.duration) / c.duration;
    }
    c.Sample(k, float(local));
    if (c.onUpdate) c.onUpdate();
    // The setter or onUpdate may have destroyed the target, in which case no step or completion is
    // reported.
    if (c.TargetGone()) {
        c.alive = false;
        return;
    }
    // One long frame can pass several loops, and onStep then runs once for each. The final loop
    // counts only when the tween is done. The alive test stops the calls if a callback kills the
    // tween.
    long long steps = done ? k + 1 : k;
    while (c.alive && c.stepsDone < steps) {
        c.stepsDone++;
        if (c.onStep) c.onStep();
    }
    if (done && c.alive) Finish(c);
}

// Puts the core on the list without sampling it, so the setters chained on the returned handle
// take effect before the first value is written.
Tween Add(std::shared_ptr<Core> c, Object* target, float duration) {
    c->bound = target != nullptr;
    c->target.Reset(target);
    c->duration = std::max(0.f, duration);
    All().push_back(c);
    return Tween(c);
}

template <typename T>
Tween MakeTo(Object* target, std::function<T()> get, std::function<void(T)> set, T end, float duration,
             std::function<void(T&, T&)> adjust = nullptr) {
    // No start is given here: Begin reads it through get.
    auto c = std::make_shared<tween_detail::ValueCore<T>>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->end = end;
    c->adjust = std::move(adjust);
    return Add(c, target, duration);
}

template <typename T>
Tween MakeValue(Object* target, T from, T to, float duration, std::function<void(T)> onValue) {
    // With get left empty, Begin keeps the start given here.
    auto c = std::make_shared<tween_detail::ValueCore<T>>();
    c->set = std::move(onValue);
    c->start = from;
    c->end = to;
    return Add(c, target, duration);
}

// One axis of a transform vector, the others left as they are when each value is written.
Tween AxisTo(Transform* t, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3), int axis, float value,
             float duration) {
    auto component = [axis](Vector3& v) -> float& { return axis == 0 ? v.x : v.y; };
    return MakeTo<float>(
        t, [=] { Vector3 v = (t->*get)(); return component(v); },
        [=](float x) {
            // Reads the whole vector anew at each write, so an x tween and a y tween can run on
            // one transform without undoing each other.
            Vector3 v = (t->*get)();
            component(v) = x;
            (t->*set)(v);
        },
        value, duration);
}

// Gives an end that may lie outside one turn: from 350 to 10, a difference of 20 gives 370, so the
// value rises by 20 instead of falling by 340.
float ShortEnd(float start, float end) { return start + Mathf::DeltaAngle(start, end); }
}  // namespace

// ---- handle ----

std::shared_ptr<Core> Tween::Live() const {
    // The setters and queries go through here, so on a finished or killed tween, or one whose
    // target is gone, they have no effect.
    auto c = core_.lock();
    return c && c->alive && !c->TargetGone() ? c : nullptr;
}

Tween& Tween::SetEase(Ease e) {
    if (auto c = Live()) c->ease = e;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto c = Live()) c->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = Live()) {
        c->loops = loops < 0 ? -1 : loops;
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto c = Live()) c->unscaled = unscaled;
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
    if (auto c = Live()) c->onUpdate = std::move(f);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
    if (auto c = Live()) c->onStep = std::move(f);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
    if (auto c = Live()) c->onComplete = std::move(f);
    return *this;
}
void Tween::Kill(bool complete) {
    // The pointer from Live keeps the core in existence while its completion callback runs.
    if (auto c = Live()) Stop(*c, complete);
    Sweep();
}
void Tween::Pause() {
    if (auto c = Live()) c->paused = true;
}
void Tween::Play() {
    if (auto c = Live()) c->paused = false;
}
bool Tween::IsActive() const { return Live() != nullptr; }
bool Tween::IsPlaying() const {
    auto c = Live();
    return c && !c->paused;
}

// ---- creation ----

namespace Tweens {

Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return MakeTo<float>(target, std::move(get), std::move(set), end, duration);
}
Tween To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    return MakeTo<Vector2>(target, std::move(get), std::move(set), end, duration);
}
Tween To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    return MakeTo<Vector3>(target, std::move(get), std::move(set), end, duration);
}
Tween To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return MakeTo<Color>(target, std::move(get), std::move(set), end, duration);
}

Tween Fade(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration) {
    return MakeTo<float>(
        target, [get] { return get().a; },
        [get, set](float a) {
            // Takes the colour afresh each time and replaces its alpha only, so changes made to
            // red, green and blue during the fade survive.
            Color c = get();
            c.a = a;
            set(c);
        },
        alpha, duration);
}

Tween Value(Object* target, float from, float to, float duration, std::function<void(float)> onValue) {
    return MakeValue(target, from, to, duration, std::move(onValue));
}
Tween Value(Object* target, Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onValue) {
    return MakeValue(target, from, to, duration, std::move(onValue));
}
Tween Value(Object* target, Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue) {
    return MakeValue(target, from, to, duration, std::move(onValue));
}
Tween Value(Object* target, Color from, Color to, float duration, std::function<void(Color)> onValue) {
    return MakeValue(target, from, to, duration, std::move(onValue));
}

Tween Move(Transform* t, Vector3 end, float duration) {
    return MakeTo<Vector3>(t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration);
}
Tween MoveX(Transform* t, float x, float duration) {
    return AxisTo(t, &Transform::position, &Transform::SetPosition, 0, x, duration);
}
Tween MoveY(Transform* t, float y, float duration) {
    return AxisTo(t, &Transform::position, &Transform::SetPosition, 1, y, duration);
}
Tween LocalMove(Transform* t, Vector3 end, float duration) {
    return MakeTo<Vector3>(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration);
}
Tween LocalMoveX(Transform* t, float x, float duration) {
    return AxisTo(t, &Transform::localPosition, &Transform::SetLocalPosition, 0, x, duration);
}
Tween LocalMoveY(Transform* t, float y, float duration) {
    return AxisTo(t, &Transform::localPosition, &Transform::SetLocalPosition, 1, y, duration);
}
Tween Scale(Transform* t, Vector3 end, float duration) {
    return MakeTo<Vector3>(t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, duration);
}
Tween ScaleX(Transform* t, float x, float duration) {
    return AxisTo(t, &Transform::localScale, &Transform::SetLocalScale, 0, x, duration);
}
Tween ScaleY(Transform* t, float y, float duration) {
    return AxisTo(t, &Transform::localScale, &Transform::SetLocalScale, 1, y, duration);
}

Tween Rotate(Transform* t, float degrees, float duration, RotateMode mode) {
    // Left empty for the other modes, where the given angle is used as it is and may span several
    // turns.
    std::function<void(float&, float&)> adjust;
    if (mode == RotateMode::Shortest) adjust = [](float& s, float& e) { e = ShortEnd(s, e); };
    return MakeTo<float>(
        t, [t] { return t->rotation(); }, [t](float z) { t->SetRotation(z); }, degrees, duration, adjust);
}

Tween LocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    std::function<void(Vector3&, Vector3&)> adjust;
    if (mode == RotateMode::Shortest)
        adjust = [](Vector3& s, Vector3& e) { e = {ShortEnd(s.x, e.x), ShortEnd(s.y, e.y), ShortEnd(s.z, e.z)}; };
    return MakeTo<Vector3>(
        t, [t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); }, euler, duration,
        adjust);
}

Tween ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    auto c = std::make_shared<tween_detail::ShakeCore>();
    c->transform = t;
    c->strength = strength;
    c->vibrato = std::max(1, vibrato);
    c->randomness = randomness;
    c->fadeOut = fadeOut;
    // The wiggles are evenly spaced along the path, and a linear ease keeps them even in time; the
    // default OutQuad would crowd them towards the start.
    c->ease = Ease::Linear;
    return Add(c, t, duration);
}

void Kill(const Object* target, bool complete) {
    if (!target) return;
    // Collected first, because a completion callback may add or remove tweens and so disturb a
    // walk over the list. Tweens made without a target are not matched.
    std::vector<std::shared_ptr<Core>> hit;
    for (auto& c : All())
        if (c->alive && c->bound && c->target.Get() == target) hit.push_back(c);
    for (auto& c : hit) Stop(*c, complete);
    Sweep();
}

void KillAll(bool complete) {
    // A copy: completion callbacks may start new tweens, which live on.
    std::vector<std::shared_ptr<Core>> all = All();
    for (auto& c : all) Stop(*c, complete);
    Sweep();
}

void Tick() {
    g_ticking++;
    auto& v = All();
    // Fixes the count, so tweens created by callbacks during this tick first advance in the next
    // one.
    size_t n = v.size();
    for (size_t i = 0; i < n; i++) {
        // A copy of the pointer, since a callback that adds a tween may reallocate the list.
        std::shared_ptr<Core> c = v[i];
        if (!c->alive) continue;
        if (c->TargetGone()) {
            c->alive = false;
            continue;
        }
        // A paused tween gains no elapsed time, so its delay stands still as well.
        if (c->paused) continue;
        Advance(*c, c->unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    g_ticking--;
    Sweep();
}

}  // namespace Tweens
