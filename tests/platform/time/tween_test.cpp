/*
 * Steps the engine through whole 1/8 s frames and compares tweened values, handle states and
 * callback counts with figures worked out by hand. A tween made through Tweens is advanced by
 * Engine::Frame, which writes to its target or calls its setter and then its callbacks. The engine
 * is one shared instance, so the fixture resets it around each test, and tests that loop over
 * cases reset it again themselves. Many callbacks capture the test's locals by reference, so no
 * frame may run once those locals are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/tween.h"
#include "time_fixture.h"

namespace {
using TweenTest = TimeTest;

// The default position is the origin, so a test can read progress straight off the target: a
// linear move to 10 stands at 5 half way.
Transform* NewTransform(const char* name = "T", Vector3 pos = {}) {
    Transform* t = SceneObject::Create(name)->transform();
    t->SetLocalPosition(pos);
    return t;
}

TEST_F(TweenTest, MoveReachesItsEndOnTimeAndCompletesOnce) {
    Transform* t = NewTransform();
    int completed = 0;
    Tween tw = Tweens::LocalMove(t, {10, 4, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { completed++; });
    // Four frames of 1/8 s, so the linear move has gone 0.5 of the way: x is 10 * 0.5 and y is 4 *
    // 0.5.
    Run(0.5f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 5);
    EXPECT_FLOAT_EQ(t->localPosition().y, 2);
    EXPECT_TRUE(tw.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw) << "the handle tests false once the tween is over";
    // Runs on past the end to show that a finished tween neither moves nor reports its completion
    // a second time.
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    tw.SetEase(Ease::InQuad).Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completed, 1);
}

// Out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75. Linear would give 0.5 and in-quad 0.25, so
// this one sample tells the three apart.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float v = -1;
    Tweens::Value(nullptr, 0.f, 1.f, 1, [&](float x) { v = x; });
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 0.75f);
}

// The start value is taken when the delay ends, not when the tween is made. The target moves to x
// = 2 meanwhile, so half way is 2 + 8 * 0.5 = 6; a start read at creation would give 5.
TEST_F(TweenTest, DelayHoldsTheTweenAndStartValuesAreReadWhenItEnds) {
    Transform* t = NewTransform();
    Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    t->SetLocalPosition({2, 7, 0});  // moved by someone else during the delay
    // Brings the total to exactly 0.5 s, the end of the delay, where progress is still zero and x
    // keeps the value set from outside.
    Run(0.25f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2);
    Run(0.5f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 6) << "from 2 to 10, half way";
    EXPECT_FLOAT_EQ(t->localPosition().y, 7) << "an axis tween leaves the other axes alone";
}

TEST_F(TweenTest, LoopsOfEachKindAtChosenTimes) {
    struct Case {
        LoopType type;
        float at[4];  // at 0.5, 1.25, 1.75 and after the end (3 loops of 1 s)
    };
    // At 1.25 s the second loop is a quarter done. Restart gives 0.25, Yoyo runs backwards and
    // gives 1 - 0.25, and Incremental adds the finished loop for 1 + 0.25. The third Yoyo loop
    // runs forwards again, so it ends at 1, while Incremental ends at 3.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0.25f, 0.75f, 1}},
        {LoopType::Yoyo, {0.5f, 0.75f, 0.25f, 1}},
        {LoopType::Incremental, {0.5f, 1.25f, 1.75f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // Each case starts from an empty engine. The step stays 1/8 s because Run passes kStep to
        // Frame itself.
        Engine::Get().Reset();
        float v = -1;
        int steps = 0, completed = 0;
        Tween tw = Tweens::Value(nullptr, 0.f, 1.f, 1, [&](float x) { v = x; })
                       .SetEase(Ease::Linear)
                       .SetLoops(3, c.type)
                       .OnStepComplete([&] { steps++; })
                       .OnComplete([&] { completed++; });
        Run(0.5f);
        EXPECT_FLOAT_EQ(v, c.at[0]);
        Run(0.75f);
        EXPECT_FLOAT_EQ(v, c.at[1]);
        EXPECT_EQ(steps, 1);
        Run(0.5f);
        EXPECT_FLOAT_EQ(v, c.at[2]);
        // Lands exactly on 3 s. The last loop counts as a step too, so three steps are heard along
        // with the single completion.
        Run(1.25f);
        EXPECT_FLOAT_EQ(v, c.at[3]);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tw);
    }
}

// A count of -1 never runs out. 10.25 s over loops of 0.5 s is 20.5 loops: 20 finished steps, then
// the 21st, which goes upwards like the first and is half done, so the scale is 1 + 2 * 0.5.
TEST_F(TweenTest, InfiniteYoyoKeepsGoingAndFiresEveryStep) {
    Transform* t = NewTransform();
    int steps = 0;
    Tween tw = Tweens::Scale(t, {3, 3, 3}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    tw.OnStepComplete([&] { steps++; });  // attached after creation, before the first frame
    Run(10.25f);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(steps, 20);
    EXPECT_FLOAT_EQ(t->localScale().x, 2) << "going up again: half way from 1 to 3";
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    Transform* t = NewTransform();
    float scaled = 0;
    Tweens::Value(nullptr, 0.f, 1.f, 1, [&](float x) { scaled = x; }).SetEase(Ease::Linear);
    Tweens::LocalMoveX(t, 4, 1).SetEase(Ease::Linear).SetUnscaled();
    Time::timeScale = 0;
    Run(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2);
    Time::timeScale = 2;
    // A quarter second of real time at scale 2 is 0.5 s for the scaled tween, which had stood at
    // 0. The unscaled one has now run 0.75 s, so it is at 4 * 0.75.
    Run(0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.5f) << "scaled time runs twice as fast";
    EXPECT_FLOAT_EQ(t->localPosition().x, 3) << "unscaled time ignores the scale";
}

// After 0.25 s the move is at 8 * 0.25 = 2. A plain kill leaves it there and reports nothing; a
// completing kill writes the end value and calls OnComplete before Kill returns.
TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Engine::Get().Reset();
        Transform* t = NewTransform();
        int completed = 0;
        Tween tw = Tweens::LocalMoveX(t, 8, 1).SetEase(Ease::Linear).OnComplete([&] { completed++; });
        Run(0.25f);
        tw.Kill(complete);
        EXPECT_FALSE(tw);
        EXPECT_EQ(completed, complete ? 1 : 0);
        EXPECT_FLOAT_EQ(t->localPosition().x, complete ? 8 : 2);
        // Longer than what was left of the tween, so one that was still alive would show up here
        // as a move or a second completion.
        Run(1);
        EXPECT_FLOAT_EQ(t->localPosition().x, complete ? 8 : 2);
        EXPECT_EQ(completed, complete ? 1 : 0);
    }
}

// An endless tween has no final value, so completing it finishes the loop it is in. At 2.5 s that
// is the third: Restart ends at 1, and Incremental at 2 finished loops + 1 = 3.
TEST_F(TweenTest, CompletingAnEndlessLoopEndsItsCurrentStep) {
    float restart = -1, incremental = -1;
    Tweens::Value(nullptr, 0.f, 1.f, 1, [&](float x) { restart = x; }).SetEase(Ease::Linear).SetLoops(-1);
    Tweens::Value(nullptr, 0.f, 1.f, 1, [&](float x) { incremental = x; })
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Run(2.5f);
    Tweens::KillAll(true);
    EXPECT_FLOAT_EQ(restart, 1);
    EXPECT_FLOAT_EQ(incremental, 3);
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsRunning) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    Tween a1 = Tweens::LocalMoveX(a, 4, 1).SetEase(Ease::Linear);
    // A different property on the same target, so killing by target has to reach more than one
    // tween.
    Tween a2 = Tweens::ScaleY(a, 5, 1).SetEase(Ease::Linear);
    Tween b1 = Tweens::LocalMoveX(b, 4, 1).SetEase(Ease::Linear);
    Run(0.5f);
    Tweens::Kill(a, true);
    EXPECT_FALSE(a1);
    EXPECT_FALSE(a2);
    EXPECT_TRUE(b1);
    EXPECT_FLOAT_EQ(a->localPosition().x, 4);
    EXPECT_FLOAT_EQ(a->localScale().y, 5);
    EXPECT_FLOAT_EQ(b->localPosition().x, 2);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
    SceneObject* o = SceneObject::Create("Doomed");
    int calls = 0;
    // Updates add 1 and completion adds 100, so one counter shows which of the two ran and how
    // often.
    Tween tw = Tweens::LocalMoveX(o->transform(), 4, 1).OnUpdate([&] { calls++; }).OnComplete([&] { calls += 100; });
    Run(0.25f);
    EXPECT_EQ(calls, 2);
    Destroy(o);
    Run(0.125f);  // the destroy queue runs after the tweens of this frame
    EXPECT_EQ(calls, 3);
    // Goes past the tween's full second, so a completion that was still pending would have fired
    // by now.
    Run(1);
    EXPECT_EQ(calls, 3) << "neither update nor completion once the target is gone";
    EXPECT_FALSE(tw);
}

// The target vanishes while its own tween is being updated. The callback must not run again, since
// o dangles after the first call, and completion must not follow although 0.5 s is twice the
// duration.
TEST_F(TweenTest, TargetDestroyedByItsOwnCallbackEndsTheTween) {
    SceneObject* o = SceneObject::Create("Doomed");
    int completed = 0;
    Tween tw = Tweens::LocalMoveX(o->transform(), 4, 0.25f).OnUpdate([&] { DestroyImmediate(o); });
    tw.OnComplete([&] { completed++; });
    Run(0.5f);
    EXPECT_FALSE(tw);
    EXPECT_EQ(completed, 0);
}

// Callbacks here change the tween list while a frame is walking it. The killer lasts 0.25 s, so it
// completes in the second frame, after the victim, which was made earlier, has had its turn in
// both frames.
TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    std::vector<std::string> log;
    float second = -1;
    Tween victim = Tweens::Value(nullptr, 0.f, 1.f, 1, [&](float) { log.push_back("victim"); });
    Tween killer = Tweens::Value(nullptr, 0.f, 1.f, 0.25f, [](float) {});
    Tween self = Tweens::Value(nullptr, 0.f, 1.f, 1, [](float) {});
    killer.OnComplete([&] {
        victim.Kill();
        log.push_back("start second");
        Tweens::Value(nullptr, 0.f, 1.f, 0.25f, [&](float x) { second = x; }).SetEase(Ease::Linear);
    });
    // Ends a tween from inside its own update. The lambda holds the handle by reference, so self
    // has to outlive the frames that call it.
    self.OnUpdate([&] { self.Kill(true); });
    Run(0.25f);
    // The victim sits before the killer in the list: it updated twice, then stopped.
    EXPECT_EQ(log, (std::vector<std::string>{"victim", "victim", "start second"}));
    EXPECT_FALSE(victim);
    EXPECT_FALSE(self);
    EXPECT_FLOAT_EQ(second, -1) << "a tween made in a callback starts with the next frame";
    // One frame of 0.125 s out of 0.25 s: the new tween is half done, counting none of the frame
    // in which it was made.
    Run(0.125f);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

// KillAll runs inside the completion of a tween that is itself still in the list. That tween must
// not complete again, the other completes through the kill, and one made afterwards must be
// untouched.
TEST_F(TweenTest, KillAllFromACompletionCallbackLetsNewTweensLive) {
    int completions = 0;
    Tween later;
    Tween first = Tweens::Value(nullptr, 0.f, 1.f, 0.125f, [](float) {});
    Tween other = Tweens::Value(nullptr, 0.f, 1.f, 5, [](float) {}).OnComplete([&] { completions++; });
    first.OnComplete([&] {
        completions++;
        // Made just before the kill, so a tween that has not yet had its first frame is covered as
        // well.
        later = Tweens::Value(nullptr, 0.f, 1.f, 1, [](float) {});
        Tweens::KillAll(true);
    });
    Run(0.125f);
    EXPECT_EQ(completions, 2) << "the running one and the other, once each";
    EXPECT_FALSE(other);
    EXPECT_FALSE(later) << "killed too: it existed when KillAll ran";
    Tween fresh = Tweens::Value(nullptr, 0.f, 1.f, 1, [](float) {});
    Run(0.125f);
    EXPECT_TRUE(fresh);
}

// The paused second does not count: 0.25 s before and 0.5 s after give 0.75. If it counted, the
// tween would already have ended.
TEST_F(TweenTest, PauseFreezesAndPlayResumes) {
    float v = 0;
    Tween tw = Tweens::Value(nullptr, 0.f, 1.f, 1, [&](float x) { v = x; }).SetEase(Ease::Linear);
    Run(0.25f);
    tw.Pause();
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    Run(1);
    EXPECT_FLOAT_EQ(v, 0.25f);
    tw.Play();
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 0.75f);
}

// Even with no duration nothing happens at creation. That leaves time to chain OnComplete before
// the first frame applies the end value and calls it.
TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstFrame) {
    Transform* t = NewTransform();
    bool done = false;
    Tweens::LocalMoveY(t, 5, 0).OnComplete([&] { done = true; });
    EXPECT_FALSE(done);
    Run(0.125f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(t->localPosition().y, 5);
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessToldOtherwise) {
    struct Case {
        RotateMode mode;
        float halfWay, end;
    };
    // From 350 to 10 the short way is 20 degrees up, through 360 to 370, and the angle is left
    // unwrapped. Beyond360 takes the numbers as they are and goes down 340 degrees, so half way is
    // 180.
    for (Case c : {Case{RotateMode::Shortest, 360, 370}, Case{RotateMode::Beyond360, 180, 10}}) {
        SCOPED_TRACE(int(c.mode));
        Engine::Get().Reset();
        Transform* t = NewTransform();
        t->SetLocalEulerAngles({0, 0, 350});
        Tweens::LocalRotate(t, {0, 0, 10}, 1, c.mode).SetEase(Ease::Linear);
        Run(0.5f);
        EXPECT_FLOAT_EQ(t->localEulerAngles().z, c.halfWay);
        Run(0.5f);
        EXPECT_FLOAT_EQ(t->localEulerAngles().z, c.end);
    }
}

// The parent is turned by 30 degrees, so a move along world x alone has to change both local x and
// local y. For a world rotation of 90 the child's local angle must end at 90 - 30 = 60.
TEST_F(TweenTest, WorldTweensWorkThroughATurnedScaledParent) {
    Transform* parent = NewTransform("P", {5, 1, 0});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalEulerAngles({0, 0, 30});
    Transform* child = SceneObject::Create("C", parent)->transform();
    child->SetLocalPosition({1, 1, 0});
    float y = child->position().y;
    Tweens::MoveX(child, 9, 1).SetEase(Ease::Linear);
    Tweens::Rotate(child, 90, 1).SetEase(Ease::Linear);
    Run(1);
    EXPECT_NEAR(child->position().x, 9, 1e-4);
    EXPECT_NEAR(child->position().y, y, 1e-4) << "world x only";
    EXPECT_NEAR(child->rotation(), 90, 1e-4);
    EXPECT_NEAR(child->localEulerAngles().z, 60, 1e-4);
}

// Each step has to read the current colour and replace only its alpha. A colour remembered from
// the start would wipe out the green set half way.
TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
    Color c{1, 0, 0, 1};
    SceneObject* owner = SceneObject::Create("Sprite");
    Tweens::Fade(owner, [&] { return c; }, [&](Color v) { c = v; }, 0, 1).SetEase(Ease::Linear);
    Run(0.5f);
    c.g = 1;  // someone else tints it half way
    Run(0.5f);
    EXPECT_EQ(c, (Color{1, 1, 0, 0}));
}

TEST_F(TweenTest, ColourAndVectorTweensInterpolateEveryChannel) {
    Color c = Color::white();
    Vector2 v{};
    Tweens::To(nullptr, [&] { return c; }, [&](Color x) { c = x; }, Color{0, 0.5f, 1, 0}, 1).SetEase(Ease::Linear);
    Tweens::To(nullptr, [&] { return v; }, [&](Vector2 x) { v = x; }, Vector2{-2, 6}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(c, (Color{0.5f, 0.75f, 1, 0.5f}));
    EXPECT_EQ(v, (Vector2{-1, 3}));
}

// Twelve frames of 1/8 s fill the 1.5 s duration. The offset from the start scale (2, 2) may not
// exceed the strength of 1, with a little room for rounding, and must be gone at the end.
TEST_F(TweenTest, ShakeWigglesWithinItsStrengthAndEndsAtTheStartScale) {
    Transform* t = NewTransform();
    t->SetLocalScale({2, 2, 1});
    bool done = false;
    Tweens::ShakeScale(t, 1.5f, 1, 2, 0, true).OnComplete([&] { done = true; });
    float firstHalf = 0, secondHalf = 0;
    for (int i = 1; i <= 12; i++) {
        Engine::Get().Frame(kStep);
        Vector3 s = t->localScale();
        float off = Vector2::Distance({s.x, s.y}, {2, 2});
        EXPECT_LE(off, 1 + 1e-5f);
        EXPECT_FLOAT_EQ(s.z, 1);
        (i <= 6 ? firstHalf : secondHalf) = std::max(i <= 6 ? firstHalf : secondHalf, off);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 1}));
    EXPECT_GT(firstHalf, 0.5f);
    EXPECT_LT(secondHalf, firstHalf) << "fading out";
}

TEST_F(TweenTest, ShakeIsRepeatableUnderTheSameSeed) {
    std::vector<Vector3> runs[2];
    for (auto& r : runs) {
        Engine::Get().Reset();
        // Seeding again before each run makes both draw the same random numbers; the eight frames
        // compared cover the whole one-second shake.
        Engine::Get().SetDeterministic(true, kStep, 99);
        Transform* t = NewTransform();
        Tweens::ShakeScale(t, 1, 1, 10, 90);
        for (int i = 0; i < 8; i++) {
            Engine::Get().Frame(kStep);
            r.push_back(t->localScale());
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// The fixture's TearDown also resets, after the test body has returned. A callback fired from
// there would write to locals that no longer exist, so a reset has to drop tweens silently.
TEST_F(TweenTest, ResetKillsEverythingWithoutCallbacks) {
    bool completed = false;
    Tween tw = Tweens::Value(nullptr, 0.f, 1.f, 1, [](float) {}).OnComplete([&] { completed = true; });
    Engine::Get().Reset();
    EXPECT_FALSE(tw);
    EXPECT_FALSE(completed);
}
}  // namespace
