/*
 * Feeds Input by two routes, SDL events passed to HandleEvent and gestures or keys queued by the
 * test, and checks what its queries answer frame by frame. Tests queue input first, step the
 * engine with Frame, and only then read touches, keys, wheel and text. The fixture resets the
 * engine around each test and fixes the step at 0.02 s, so gesture times can be counted in frames.
 * Touch histories are collected as lists and compared as short strings with one letter per frame.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/time/loop.h"

namespace {

constexpr float kStep = 0.02f;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().SetDeterministic(true, kStep, 1);
        Input::Install();
    }
    void TearDown() override {
        Engine::Get().Reset();
    }
    void Frame() { Engine::Get().Frame(kStep); }

    // Runs frames until no touch is left (at most `limit`), noting the first touch of each frame.
    std::vector<Touch> RunTouches(int limit = 200) {
        // An empty frame ends the run only once a touch has been seen and the script has nothing
        // left. Empty frames before or between gestures are skipped without a trace in the result,
        // so the list shows the order of phases but not the gaps.
        std::vector<Touch> seen;
        for (int i = 0; i < limit; i++) {
            Frame();
            if (Input::touchCount() == 0) {
                if (!seen.empty() && Input::Script::Idle()) break;
                continue;
            }
            seen.push_back(Input::GetTouch(0));
        }
        return seen;
    }

    // The phase's numeric value picks the letter, so this relies on TouchPhase counting from 0 in
    // the order Began, Moved, Stationary, Ended, Canceled. Reordering the enum would make the
    // expected strings wrong.
    static std::string Phases(const std::vector<Touch>& ts) {
        std::string s;
        for (auto& t : ts) s += "BMSEC"[int(t.phase)];
        return s;
    }
};

struct ScriptCase {
    const char* what;
    // Kept as a callable so that the gesture is queued inside the loop, after the reset. Queued
    // while the table is being built, the gestures would run one after another as a single
    // sequence.
    std::function<void()> queue;
    std::string phases;  // B began, M moved, S stationary, E ended, C canceled
};

// Time counts differently by gesture. A hold of 0.06 s lets go in the third frame after it began,
// giving BSSE, while a drag of 0.1 s uses all five steps for moving and lets go in the frame
// after, giving seven letters. An instant drag still shows one move, so the end point is reported
// before the release.
TEST_F(InputTest, ScriptedGesturesShowEachPhaseInItsFrames) {
    const ScriptCase cases[] = {
        {"tap", [] { Input::Script::Tap({10, 20}); }, "BE"},
        // 0.1 s at 0.02 s a frame: five moves, the last one onto the end point.
        {"drag", [] { Input::Script::Drag({0, 0}, {100, 50}, 0.1f); }, "BMMMMME"},
        {"instant drag", [] { Input::Script::Drag({0, 0}, {100, 50}, 0); }, "BME"},
        {"hold", [] { Input::Script::Hold({5, 5}, 0.06f); }, "BSSE"},
        {"stroke", [] { Input::Script::Stroke({{0, 0}, {40, 0}, {40, 40}}, 0.08f); }, "BMMMME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Input::Reset();
        c.queue();
        auto seen = RunTouches();
        EXPECT_EQ(Phases(seen), c.phases);
        for (auto& t : seen) EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, DragPositionsRunFromStartToEndAndDeltasAddUp) {
    Input::Script::Drag({100, 400}, {300, 200}, 0.1f);
    auto seen = RunTouches();
    // An assertion, because the third entry is read below and a shorter list would be read out of
    // bounds.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().position, Vector2(100, 400));
    EXPECT_EQ(seen.back().position, Vector2(300, 200));
    Vector2 sum;
    // Starts at 1 to leave out the first frame, which has no earlier position to compare with. The
    // remaining deltas must add up to end minus start: 300 - 100 = 200 across and 200 - 400 = -200
    // down.
    for (size_t i = 1; i < seen.size(); i++) {
        sum += seen[i].deltaPosition;
        EXPECT_GE(seen[i].position.x, seen[i - 1].position.x);  // never back
        EXPECT_LE(seen[i].position.y, seen[i - 1].position.y);
    }
    EXPECT_NEAR(sum.x, 200, 1e-3);
    EXPECT_NEAR(sum.y, -200, 1e-3);
    // Two frames (0.04 s) into the 0.1 s drag, two fifths along it.
    EXPECT_NEAR(seen[2].position.x, 180, 1e-3);
    EXPECT_NEAR(seen[2].position.y, 320, 1e-3);
}

TEST_F(InputTest, StrokeGoesThroughItsCornerAtEvenSpeed) {
    Input::Script::Stroke({{0, 0}, {40, 0}, {40, 40}}, 0.08f);
    auto seen = RunTouches();
    // Eighty pixels in four steps: twenty each, the second step lands on the corner.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[2].position, Vector2(40, 0));
    // The third step is 60 pixels along the path: 40 on the first leg and 20 on the second.
    EXPECT_NEAR(seen[3].position.y, 20, 1e-3);
}

// The second tap begins in frame 6, the same frame in which the wait started in frame 1 runs out
// (1 + 5). Actions therefore hand over within a frame, and a test that counts frames must not add
// one for the change.
TEST_F(InputTest, ActionsFollowEachOtherAndWaitsLastTheirTime) {
    Input::Script::Tap({1, 1});
    Input::Script::Wait(0.1f);
    Input::Script::Tap({2, 2});
    std::vector<int> began;
    for (int f = 0; f < 20; f++) {
        Frame();
        if (Input::touchCount() && Input::GetTouch(0).phase == TouchPhase::Began) began.push_back(f);
    }
    // The first tap ends in frame 1; the wait starts with it and ends five frames later.
    EXPECT_EQ(began, (std::vector<int>{0, 6}));
    EXPECT_TRUE(Input::Script::Idle());
}

// SDL_Event is a union, so the position has to go into the member that belongs to the type: motion
// for moves, button for the rest. Button events are made for the left button. Passing
// SDL_TOUCH_MOUSEID as the source imitates the mouse events that SDL makes out of finger input.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
    }
    return e;
}

TEST_F(InputTest, TheLeftMouseButtonIsOneTouch) {
    // Moving without a button held updates the pointer but starts no touch.
    Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 5, 6));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(5, 6));

    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 15, 18));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the previous frame's position: 15 - 10 = 5 and 18 - 20 = -2.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, -2));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // No event came in since the last frame, so the held touch turns from Moved to Stationary.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // SDL's mouse copy of a finger is not a second touch.
    Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 90, 90, SDL_TOUCH_MOUSEID));
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 15, 18));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The ended touch is reported for one frame and then dropped, while the pointer position stays
    // behind.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);  // no touch: nothing to act on
    EXPECT_EQ(Input::mousePosition(), Vector2(15, 18));
}

// A touch shows one phase per frame, so events that arrive together have to be spread out: the
// first press takes three frames (BME) and the second two (BE). The sixth frame stays empty. If
// only the latest state were kept, both presses would vanish, as the button is up again before the
// first frame.
TEST_F(InputTest, PressAndReleaseBetweenTwoFramesIsStillSeen) {
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 3, 4));
    Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 30, 40));
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 30, 40));
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 50, 50));
    std::vector<Touch> seen;
    for (int i = 0; i < 6; i++) {
        Frame();
        if (Input::touchCount()) seen.push_back(Input::GetTouch(0));
    }
    EXPECT_EQ(Phases(seen), "BMEBE");
    EXPECT_EQ(seen[1].position, Vector2(30, 40));
    EXPECT_EQ(seen[3].position, Vector2(50, 50));
}

// Finger positions are fractions of the screen, as in SDL, not pixels. The default device stands
// for a real touch screen; SDL_MOUSE_TOUCHID marks finger events that SDL makes out of the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(InputTest, FingersAreTouchesInTheOrderTheyBegan) {
    // The screen size turns fractions into pixels: (0.5, 0.5) becomes (500, 250) and (0.1, 0.2)
    // becomes (100, 100).
    Input::SetScreenSize(1000, 500);
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Frame();
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.2f));
    // SDL's finger copy of the mouse is not a touch.
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f, SDL_MOUSE_TOUCHID));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(500, 250));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The number is Input's own, not SDL's: fingers 7 and 3 become 0 and 1. A finger keeps its
    // number until it lifts, while its index in GetTouch can shift, so code that follows a finger
    // has to go by fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(100, 100));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    Input::HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Input::HandleEvent(Finger(SDL_FINGERMOTION, 3, 0.2f, 0.2f));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(200, 100));

    // The first finger is gone: the second is now the first touch, and a new finger takes number 0.
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 9, 0, 0));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndLetsGoOfKeys) {
    // One second is fifty frames, so the hold is still running when the focus goes, and the script
    // has more to say about a touch that is already canceled.
    Input::Script::Hold({5, 5}, 1);
    Input::QueueKey("Space", true);
    Frame();
    Frame();
    EXPECT_TRUE(Input::GetKey("space"));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::HandleEvent(e);
    Frame();  // the script still moves and lets go later: a canceled touch ignores that
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // No key-up event was sent. Losing focus releases held keys by itself, and the release shows
    // as an ordinary key-up.
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A nonzero repeat marks the event as the keyboard's auto-repeat of a key already down.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode k, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = Uint8(repeat);
    return e;
}

TEST_F(InputTest, KeysShowDownHeldAndUpAndBackIsEscape) {
    Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
    Input::HandleEvent(KeyEvent(SDL_KEYUP, SDLK_AC_BACK));
    Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_a));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKeyDown("a"));
    Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_a, 1));  // held down: the repeat is no new press
    Frame();
    // Both back events came before the first frame, so the press was shown there and the release
    // had to wait for this one. The lookups also mix upper and lower case on purpose: key names
    // match regardless of it.
    EXPECT_TRUE(Input::GetKeyUp("escape"));
    EXPECT_FALSE(Input::GetKey("Escape"));
    EXPECT_FALSE(Input::GetKeyDown("A"));
    EXPECT_TRUE(Input::GetKey("A"));

    Input::Script::Key("Return", 0.04f);
    std::string seen;
    for (int i = 0; i < 5; i++) {
        Frame();
        // Down and up are asked before held, so a frame in which a key has just gone down is
        // written as D even if it also counts as held.
        seen += Input::GetKeyDown("return") ? 'D' : Input::GetKeyUp("return") ? 'U' : Input::GetKey("return") ? 'H' : '.';
    }
    EXPECT_EQ(seen, "DHU..");  // held for the two frames of 0.04 s
}

TEST_F(InputTest, WheelAndTextLastOneFrame) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseY = 1.5f;
    // A flipped wheel reports the opposite sign, so 1.5 counts as -1.5. Together with the scripted
    // scroll of 2 in the same frame that makes 0.5, which shows that both sources are summed.
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Input::HandleEvent(w);
    Input::Script::Scroll({0, 2});
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof t.text.text, "hé");
    Input::HandleEvent(t);
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0.5f));
    EXPECT_EQ(Input::inputString(), "hé");
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
