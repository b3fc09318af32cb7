/*
 * Checks coroutines that run on behalf of a component: when each kind of wait resumes, how nested
 * and awaited routines interleave, and what ends them. Routines append lines stamped with the
 * unscaled time to a shared log, and Run advances the world in frames of 0.125 s. Comparing the
 * whole log checks order and time together. SetUp empties the log and makes a new Host, and the
 * tests that loop over cases call it again for each row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/time/routine.h"
#include "time_fixture.h"

namespace {
std::vector<std::string> g_log;
void Note(const std::string& what) { g_log.push_back(what + "@" + std::to_string(Time::unscaledTime)); }

// Lets a test run code from inside Update, where starting a routine differs from starting it
// between frames, and can log the hooks to show their order.
class Host : public Component {
public:
    std::function<void(Host*)> onUpdate;
    bool logHooks = false;
    void Update() override {
        if (logHooks) g_log.push_back("Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override {
        if (logHooks) g_log.push_back("LateUpdate");
    }
};

class RoutineTest : public TimeTest {
protected:
    void SetUp() override {
        TimeTest::SetUp();
        g_log.clear();
        host = SceneObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// Builds the expected line and must format it exactly as Note does.
std::string At(const std::string& what, double t) { return what + "@" + std::to_string(t); }

// Both parameters are taken by value because the coroutine keeps its own copies across the
// suspension. References to the caller's temporaries would dangle by the time it resumes.
Routine AwaitThenNote(routine_detail::WaitAwaiter w, std::string tag) {
    co_await std::move(w);
    Note(tag);
}

TEST_F(RoutineTest, EachWaitResumesAtItsTime) {
    struct Case {
        const char* name;
        // A function and not a finished awaiter, so that the wait is created only once the row's
        // time scale is set.
        routine_detail::WaitAwaiter (*wait)();
        float timeScale;
        double resumesAt;  // unscaled seconds; < 0: not within 2 s
    };
    // Wait counts scaled time: 0.5 s at half speed takes 1 s, and at scale 0 it does not end.
    // WaitRealtime ignores the scale. A wait of zero still gives up the current frame and resumes
    // in the next, at 0.125.
    const Case cases[] = {
        {"Wait", [] { return Wait(0.5f); }, 1, 0.5},
        {"Wait zero", [] { return Wait(0); }, 1, 0.125},
        {"Wait slowed", [] { return Wait(0.5f); }, 0.5f, 1.0},
        {"Wait stopped", [] { return Wait(0.5f); }, 0, -1},
        {"WaitRealtime stopped", [] { return WaitRealtime(0.5f); }, 0, 0.5},
        {"NextFrame", [] { return NextFrame(); }, 1, 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Time::timeScale = c.timeScale;
        RoutineHandle h = Routines::Start(host, AwaitThenNote(c.wait(), "resumed"));
        EXPECT_TRUE(h.running());
        Run(2);
        if (c.resumesAt < 0) {
            EXPECT_TRUE(g_log.empty());
            EXPECT_TRUE(h.running());
        } else {
            EXPECT_EQ(g_log, std::vector<std::string>{At("resumed", c.resumesAt)});
            EXPECT_FALSE(h.running());
        }
    }
}

TEST_F(RoutineTest, NextFrameFromUpdateSkipsTheRestOfThisFrame) {
    host->onUpdate = [](Host* h) {
        Routines::Start(h, AwaitThenNote(NextFrame(), "resumed"));
        // Cleared so that only the first Update starts a routine; otherwise each frame would add
        // another to the log.
        h->onUpdate = nullptr;
    };
    Run(0.5f);
    // Update first runs in the frame at 0.125, so the next frame is the one at 0.25.
    EXPECT_EQ(g_log, std::vector<std::string>{At("resumed", 0.25)});
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    host->logHooks = true;
    host->onUpdate = [](Host* h) {
        Routines::Start(h, AwaitThenNote(EndOfFrame(), "end"));
        h->onUpdate = nullptr;
    };
    Run(0.25f);
    // Two frames run. The routine's line falls after the first LateUpdate and carries that same
    // frame's time.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "LateUpdate", At("end", 0.125), "Update", "LateUpdate"}));
}

TEST_F(RoutineTest, UntilResumesInTheFrameItsConditionHolds) {
    bool ready = false;
    Routines::Start(host, AwaitThenNote(Until([&] { return ready; }), "resumed"));
    Run(0.5f);
    EXPECT_TRUE(g_log.empty());
    // Set between frames, after 0.5 s, so the frame at 0.625 is the first that can see it.
    ready = true;
    Run(0.25f);
    EXPECT_EQ(g_log, std::vector<std::string>{At("resumed", 0.625)});
}

Routine Child(bool fail) {
    Note("child start");
    co_await Wait(0.25f);
    // Thrown after a wait, so the failure arises while the routine is being resumed and not inside
    // Start.
    if (fail) throw std::runtime_error("broken child");
    Note("child end");
}

Routine Parent(bool childFails) {
    Note("parent start");
    co_await Child(childFails);
    Note("parent after child");
    co_await Wait(0.25f);
    Note("parent done");
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndInsideTheCaller) {
    RoutineHandle h = Routines::Start(host, Parent(false));
    Run(1);
    // The child starts at the same moment as its parent, and the parent's own wait counts from the
    // child's end: 0.25 + 0.25 = 0.5.
    EXPECT_EQ(g_log, (std::vector<std::string>{At("parent start", 0), At("child start", 0), At("child end", 0.25),
                                               At("parent after child", 0.25), At("parent done", 0.5)}));
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, AFailingChildStopsItsCaller) {
    Log::SetQuiet(true);
    int errors = Log::ErrorCount();
    RoutineHandle h = Routines::Start(host, Parent(true));
    Run(1);
    Log::SetQuiet(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{At("parent start", 0), At("child start", 0)}));
    // One error is logged for the pair, not one for the child and another for the parent.
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_FALSE(h.running());
}

// Never finishes by itself, so a count that stops rising shows that it was ended from outside.
Routine Ticker(int* count) {
    for (;;) {
        co_await NextFrame();
        (*count)++;
    }
}

TEST_F(RoutineTest, OwnerThatStopsBeingActiveEndsItsRoutines) {
    struct Case {
        const char* name;
        std::function<void(Host*)> act;
    };
    // Enabling the owner again before the next frame must not revive the routine.
    const Case cases[] = {
        {"disabled and enabled again", [](Host* h) { h->SetEnabled(false), h->SetEnabled(true); }},
        {"object switched off", [](Host* h) { h->gameObject()->SetActive(false); }},
        {"destroyed", [](Host* h) { Destroy(h->gameObject()); }},
        {"destroyed at once", [](Host* h) { DestroyImmediate(h->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int count = 0;
        RoutineHandle h = Routines::Start(host, Ticker(&count));
        Run(0.25f);
        EXPECT_EQ(count, 2);
        c.act(host);
        Run(0.5f);
        EXPECT_LE(count, 3) << "at most the frame of a deferred destroy";
        EXPECT_FALSE(h.running());
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveOwnerDoesNothing) {
    host->SetEnabled(false);
    Log::SetQuiet(true);
    // Start still returns a handle, which has to report that nothing is running.
    RoutineHandle h = Routines::Start(host, AwaitThenNote(NextFrame(), "ran"));
    Log::SetQuiet(false);
    Run(0.25f);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(g_log.empty());
}

Routine Inner() {
    Note("inner start");
    co_await Wait(0.25f);
    Note("inner end");
}

Routine Outer(Host* h, RoutineHandle* inner) {
    co_await Wait(0.125f);
    Note("outer starts inner");
    *inner = Routines::Start(h, Inner());
    Note("outer goes on");
    co_await NextFrame();
    Note("outer next frame");
}

TEST_F(RoutineTest, RoutineStartedInsideARoutineRunsAtOnceThenOnItsOwn) {
    RoutineHandle inner;
    Routines::Start(host, Outer(host, &inner));
    Run(0.5f);
    // The inner routine runs up to its first wait inside Start, so its first line comes before
    // "outer goes on". Its 0.25 s count from 0.125 and end at 0.375, after the outer one's next
    // frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{At("outer starts inner", 0.125), At("inner start", 0.125),
                                               At("outer goes on", 0.125), At("outer next frame", 0.25),
                                               At("inner end", 0.375)}));
    EXPECT_FALSE(inner.running());
}

// Takes pointers because its own handle exists only after Start has returned. The first wait gives
// the test time to store that handle before it is read.
Routine Stopper(RoutineHandle* victim, RoutineHandle* self) {
    co_await NextFrame();
    Routines::Stop(*victim);
    // Stopping itself does not cut the routine off here: it runs on to its next co_await and is
    // not resumed after that.
    Routines::Stop(*self);
    Note("stopper goes on to its next wait");
    co_await NextFrame();
    Note("stopper resumed");
}

TEST_F(RoutineTest, StopFromInsideARoutineEndsTheOtherAndItself) {
    int count = 0;
    RoutineHandle victim = Routines::Start(host, Ticker(&count));
    RoutineHandle self;
    self = Routines::Start(host, Stopper(&victim, &self));
    Run(0.5f);
    EXPECT_EQ(g_log, std::vector<std::string>{At("stopper goes on to its next wait", 0.125)});
    EXPECT_EQ(count, 1) << "the victim ran before the stopper in that frame";
    EXPECT_FALSE(victim.running());
    EXPECT_FALSE(self.running());
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, StopAllOfAnOwnerLeavesOtherOwners) {
    Host* other = SceneObject::Create("Other")->AddComponent<Host>();
    int mine = 0, theirs = 0;
    Routines::Start(host, Ticker(&mine));
    Routines::Start(host, Ticker(&mine));
    RoutineHandle kept = Routines::Start(other, Ticker(&theirs));
    Run(0.125f);
    Routines::StopAll(host);
    Run(0.25f);
    // Two tickers share this count, so the single frame before StopAll gives 2. The other owner's
    // ticker goes on for all three frames.
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(theirs, 3);
    EXPECT_TRUE(kept.running());
}
}  // namespace
