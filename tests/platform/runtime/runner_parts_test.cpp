#include <gtest/gtest.h>

#include "platform/runtime/live_call.h"
#include "platform/runtime/options.h"
#include "platform/runtime/script.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"

namespace {
class Counter : public Component {
public:
    int hits = 0;
    void Hit() { hits++; }
    void Add(int n) { hits += n; }
};
}  // namespace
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
    EXPECT_EQ(o->screenshots[0].frame, 10);
    EXPECT_EQ(o->screenshots[1].frame, -1);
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

TEST(LiveCall, CallsTheFirstActiveComponentOfTheType) {
    Engine::Get().Reset();
    SceneObject* off = SceneObject::Create("Off");
    auto* asleep = off->AddComponent<Counter>();
    off->SetActive(false);
    auto* live = SceneObject::Create("On")->AddComponent<Counter>();
    std::string err;
    EXPECT_TRUE(LiveCall::Call("Counter.Hit", nullptr, err)) << err;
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
}  // namespace
