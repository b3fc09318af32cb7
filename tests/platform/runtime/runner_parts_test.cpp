/*
 * Checks the path from text to action: command-line words become options, script text becomes
 * numbered commands, and a "Type.Method" name becomes a call on a component in the world. The two
 * parsers give back a value that tests false on failure and put the reason in err. ScriptRunner
 * takes a parsed script and is stepped once after each engine frame, so its waits depend on the
 * time that frame moved. The tests that build objects or run frames share the one engine and reset
 * it before they start.
 */
#include <gtest/gtest.h>

#include "platform/runtime/live_call.h"
#include "platform/runtime/options.h"
#include "platform/runtime/script.h"
#include "platform/runtime/script_runner.h"
#include "platform/time/time.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"

namespace {
// The sum in hits shows which instance took a call and with what argument: Hit and then Add with 3
// leave 4 on it, while an instance that was passed over stays at 0.
class Counter : public Component {
public:
    int hits = 0;
    void Hit() { hits++; }
    void Add(int n) { hits += n; }
};
}  // namespace
// Calls by name can reach Hit and Add because they are listed here. Counter.Jump, tried below, has
// no entry and must fail.
REFLECT(Counter, Component, METHOD(Hit), METHOD(Add))

namespace {
TEST(Options, ParsesTheRunnerCommandLine) {
    std::string err;
    auto o = ParseOptions({"--headless", "--width", "640", "--height", "480", "--frames", "90", "--seed", "7",
                           "--screenshot", "a.png@10", "--screenshot", "b.png", "--dump-state", "s.json"},
                          err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->frames, 90);
    EXPECT_EQ(*o->seed, 7u);
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[0].path, "a.png");
    // The text after '@' is the frame number, so "a.png@10" gives the path a.png and frame 10.
    // Without '@' the frame is -1.
    EXPECT_EQ(o->screenshots[0].frame, 10);
    EXPECT_EQ(o->screenshots[1].frame, -1);
    // Each row must fail by itself: a missing value, a negative size, a word for a number, frames
    // and seconds together, a frame that is not a number, and an unknown flag.
    const std::vector<std::vector<std::string>> bad = {
        {"--width"}, {"--width", "-3"}, {"--frames", "x"}, {"--frames", "3", "--seconds", "2"},
        {"--screenshot", "a.png@z"}, {"--bogus"}};
    for (auto& b : bad) EXPECT_FALSE(ParseOptions(b, err)) << b[0];
}

TEST(Script, ParsesCommandsAndReportsTheLineOfAnError) {
    std::string err;
    auto s = ParseScript("# start\nwait 1.5\ntap 10 20  # centre\ntype Name/Field \"Big Bob\" jr\n"
                         "stroke 0.5 0 0 10 10 20 0\ncall Counter.Add 3\n",
                         "t.txt", err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->commands.size(), 5u);
    EXPECT_EQ(s->commands[0].verb, "wait");
    EXPECT_FLOAT_EQ(s->commands[0].Num(0), 1.5f);
    EXPECT_EQ(s->commands[1].line, 3);
    EXPECT_EQ(s->commands[2].args, (std::vector<std::string>{"Name/Field", "Big Bob jr"}));
    // One leading number and three x y pairs make 7. The bad stroke below has 1 and then five
    // numbers, which leaves an x without its y.
    EXPECT_EQ(s->commands[3].args.size(), 7u);
    const std::pair<const char*, const char*> bad[] = {
        {"wait\n", "t.txt:1: wrong number"}, {"\n\ntap 1 x\n", "t.txt:3: 'x' is not a number"},
        {"jump 1\n", "unknown command 'jump'"}, {"stroke 1 0 0 5 5 9\n", "x y pairs"},
        {"log \"open\n", "unclosed quote"}};
    for (auto& [text, want] : bad) {
        EXPECT_FALSE(ParseScript(text, "t.txt", err)) << text;
        EXPECT_NE(err.find(want), std::string::npos) << err;
    }
}

TEST(Script, NumbersOutOfRangeAreRefusedWithTheirLine) {
    std::string err;
    // 1e39 is a valid number but above the largest float, about 3.4e38. The 200 nines are matched
    // by their first digits only. In the last row 1e-50 is acceptable and the hexadecimal form is
    // what fails.
    const std::pair<std::string, const char*> bad[] = {
        {"wait 1e39\n", "t.txt:1: '1e39' is out of range"},
        {"frames 1\nwait " + std::string(200, '9') + "\n", "t.txt:2: '999"},
        {"frames 1e30\n", "out of range"},
        {"frames nan\n", "'nan' is out of range"},
        {"frames 2.5\n", "not a whole number"},
        {"wait -1\n", "negative"},
        {"tap inf 3\n", "'inf' is out of range"},
        {"spawn Box nan 0\n", "'nan' is out of range"},
        {"spawn Box 0 0 -infinity\n", "out of range"},
        {"drag 0 0 1 1 -0.5\n", "negative"},
        {"tap 1e-50 0x10\n", "'0x10' is not a number"},
    };
    for (auto& [text, want] : bad) {
        EXPECT_FALSE(ParseScript(text, "t.txt", err)) << text;
        EXPECT_NE(err.find(want), std::string::npos) << err;
    }
    // A value too small for a float is not an error: 1e-50 becomes 0. A tap also takes negative
    // coordinates, though a wait refuses a negative time.
    auto s = ParseScript("tap 1e-50 -12.5\nframes 3\n", "t.txt", err);
    ASSERT_TRUE(s) << err;
    EXPECT_EQ(s->commands[0].Num(0), 0.0f);
    EXPECT_EQ(s->commands[1].Num(0), 3.0f);
}

TEST(Options, NumbersAndTheClockAreChecked) {
    std::string err;
    // Zero is refused as well as negative values, 1e400 is beyond a double, and 1e9 is an ordinary
    // number that is still too long a run. "5s" shows that the whole word must be a number.
    for (const char* v : {"nan", "inf", "-1", "0", "1e400", "1e9", "5s"}) {
        EXPECT_FALSE(ParseOptions({"--seconds", v}, err)) << v;
        EXPECT_NE(err.find("--seconds"), std::string::npos) << err;
    }
    // 13/40 is no date whichever of the two fields is the month. The good clock below must come
    // back as the same text.
    EXPECT_FALSE(ParseOptions({"--clock", "13/40/2026 10:00:00"}, err));
    EXPECT_NE(err.find("--clock"), std::string::npos);
    auto o = ParseOptions({"--clock", "02/03/2026 04:05:06", "--record", "r.txt", "--seconds", "2.5"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->clock->ToString(), "02/03/2026 04:05:06");
    EXPECT_EQ(o->record, "r.txt");
    EXPECT_EQ(o->seconds, 2.5);
}

TEST(LiveCall, CallsTheFirstActiveComponentOfTheType) {
    Engine::Get().Reset();
    SceneObject* off = SceneObject::Create("Off");
    // This counter is made first but its object is switched off, so the call has to pass over it
    // and reach the later one.
    auto* asleep = off->AddComponent<Counter>();
    off->SetActive(false);
    auto* live = SceneObject::Create("On")->AddComponent<Counter>();
    std::string err;
    EXPECT_TRUE(LiveCall::Call("Counter.Hit", nullptr, err)) << err;
    // The argument travels as a pointer to Json, and null means none was given. That is why Add
    // with null fails further down, while Hit takes null.
    Json three = 3;
    EXPECT_TRUE(LiveCall::Call("Counter.Add", &three, err)) << err;
    EXPECT_EQ(live->hits, 4);
    EXPECT_EQ(asleep->hits, 0);
    Json word = "many";
    EXPECT_FALSE(LiveCall::Call("Counter.Add", &word, err));
    EXPECT_FALSE(LiveCall::Call("Counter.Add", nullptr, err));
    EXPECT_FALSE(LiveCall::Call("Counter.Jump", nullptr, err));
    EXPECT_FALSE(LiveCall::Call("Nobody.Hit", nullptr, err));
    Engine::Get().Reset();
}

TEST(LiveCall, AChosenObjectTakesTheCallOnTheFirstComponentOfItsHierarchy) {
    Engine::Get().Reset();
    SceneObject* first = SceneObject::Create("First");
    auto* a = first->AddComponent<Counter>();
    // The second object has no counter of its own, only its child has, so a call on it must search
    // downward.
    SceneObject* second = SceneObject::Create("Second");
    SceneObject* child = SceneObject::Create("Child", second->transform());
    auto* b = child->AddComponent<Counter>();
    std::vector<SceneObject*> chosen = {first, second};
    // The resolver gets the text after the prefix: "probe#1" arrives as "1" and picks the second
    // object. 7 is past the two entries, so it sets the error and returns null, and that error
    // must reach the caller unchanged.
    LiveCall::RegisterTarget("probe#", [&](const std::string& n, std::string& error) -> SceneObject* {
        size_t i = std::stoul(n);
        if (i < chosen.size()) return chosen[i];
        error = "no probe " + n;
        return nullptr;
    });
    std::string err;
    // "#1" is a word, not a comment; a comment still starts a word.
    auto s = ParseScript("call probe#1 Counter.Add 2  # two\ncall #3 Unit.Flip\n", "t.txt", err);
    ASSERT_TRUE(s) << err;
    EXPECT_EQ(s->commands[0].args, (std::vector<std::string>{"probe#1", "Counter.Add", "2"}));
    EXPECT_EQ(s->commands[1].args, (std::vector<std::string>{"#3", "Unit.Flip"}));
    EXPECT_TRUE(LiveCall::IsTarget("probe#1"));
    // The prefix alone names nothing, so it does not count as a target.
    EXPECT_FALSE(LiveCall::IsTarget("probe#"));
    SceneObject* target = LiveCall::ResolveTarget("probe#1", err);
    ASSERT_EQ(target, second);
    Json two = 2;
    EXPECT_TRUE(LiveCall::CallOn(target, "Counter.Add", &two, err)) << err;
    EXPECT_EQ(b->hits, 2) << "found below the chosen root";
    EXPECT_EQ(a->hits, 0);
    EXPECT_EQ(LiveCall::ResolveTarget("probe#7", err), nullptr);
    EXPECT_EQ(err, "no probe 7");
    EXPECT_FALSE(LiveCall::CallOn(first, "Counter.Jump", nullptr, err));
    Engine::Get().Reset();
}
}  // namespace

// A wait on game time while the game is paused would hold the run for ever: it fails with its line
// once real time has gone on for a while, but a short pause inside a wait is fine.
TEST(ScriptRunner, AWaitThatGameTimeCanNeverEndFailsWithItsLine) {
    struct Case {
        float pausedSeconds;
        bool fails;
    };
    // At 0.02 s a frame, 3 s of pause is about 150 frames and must be forgiven, while 12 s is
    // about 600 and must fail. The limit lies somewhere between them.
    for (Case c : {Case{3, false}, Case{12, true}}) {
        SCOPED_TRACE(c.pausedSeconds);
        Engine::Get().Reset();
        std::string err;
        auto s = ParseScript("frames 1\nwait 1\n", "p.txt", err);
        ASSERT_TRUE(s) << err;
        ScriptRunner run(*s);
        // The engine moves first and the script steps after it, so a wait sees the time of the
        // frame just run. False means the script failed and err says why.
        auto frame = [&] {
            Engine::Get().Frame(0.02f);
            return run.Step(err);
        };
        ASSERT_TRUE(frame());
        Time::timeScale = 0;
        bool ok = true;
        for (int i = 0; ok && i < int(c.pausedSeconds / 0.02f); i++) ok = frame();
        Time::timeScale = 1;
        // Up to 100 frames give 2 s of game time, enough for the 1 s wait. The loop ends early
        // when the script finishes or has already failed.
        for (int i = 0; ok && i < 100 && !run.done(); i++) ok = frame();
        EXPECT_EQ(!ok, c.fails) << err;
        if (c.fails) EXPECT_NE(err.find("p.txt:2: wait: game time has stood still"), std::string::npos) << err;
        else EXPECT_TRUE(run.done());
    }
}
