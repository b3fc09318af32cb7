/*
 * Feeds presses, moves and releases straight to EventSystem, without the input module, and checks
 * which widget hears what. The tests build their widgets, run Layout so that the rectangles are in
 * place, then send screen points with y down. Effects are read right after the call that causes
 * them; engine frames run only where time has to pass or a changed state has to show. Listener
 * components write to the fixture's one log, so the order of hooks across several widgets can be
 * compared as a single list.
 */
#include <string>
#include <vector>

#include "platform/time/time.h"
#include "platform/widgets/button.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "widget_fixture.h"

namespace {
// Writes down the pointer hooks it hears, by the names of the hooks.
class Listener : public Component {
public:
    // The hooks this component asks for, as PointerHooks bits. Zero asks for none, so a Listener
    // is silent until Listen sets it.
    int mask = 0;
    // Borrowed from the fixture. Note uses it unchecked, so it has to be set before the first hook
    // arrives.
    std::vector<std::string>* log = nullptr;
    int PointerMask() const override { return mask; }
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnBeginDrag(const PointerEvent&) override { Note("begin-drag"); }
    void OnDrag(const PointerEvent&) override { Note("drag"); }
    void OnEndDrag(const PointerEvent&) override { Note("end-drag"); }
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }

private:
    // Entries read "Outer:down": the object's name, then the hook.
    void Note(const char* what) { log->push_back(name() + ":" + what); }
};

class PointerTest : public WidgetTest {
protected:
    // Adds a new Listener on each call, so one object can carry several with different masks.
    Listener* Listen(RectTransform* r, int mask) {
        auto* l = r->gameObject()->AddComponent<Listener>();
        l->mask = mask;
        l->log = &log;
        return l;
    }
    std::vector<std::string> log;
};

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameWidget) {
    struct Case {
        const char* name;
        std::vector<Vector2> path;  // down at the first point, moves, up at the last
        int clicksA, clicksB;
    };
    // A spans 785..935 and B 985..1135 across, both 490..590 down; the third point is clear of
    // both.
    const Vector2 a{860, 540}, b{1060, 540}, outside{100, 100};
    const Case cases[] = {
        {"on A", {a, a}, 1, 0},
        {"from A to B", {a, b}, 0, 0},
        {"from A off the buttons", {a, outside}, 0, 0},
        {"from B off and back to B", {b, outside, b}, 0, 1},
        {"from nothing to A", {outside, a}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh scene, so no press or button carries over. The pair also
        // keeps the framework's own SetUp and TearDown calls balanced: the last SetUp here is
        // undone after the test.
        TearDown();
        SetUp();
        SceneObject* canvas = MakeCanvas();
        auto* ba = Box("A", canvas, {0.5f, 0.5f}, {-100, 0}, {150, 100})->gameObject()->AddComponent<Button>();
        auto* bb = Box("B", canvas, {0.5f, 0.5f}, {100, 0}, {150, 100})->gameObject()->AddComponent<Button>();
        int na = 0, nb = 0;
        ba->onClick.AddListener([&] { na++; });
        bb->onClick.AddListener([&] { nb++; });
        Layout();
        EventSystem::PointerDown(0, c.path.front());
        // Sends only the points between the first and the last. {b, outside, b} makes one move; a
        // two-point path makes none, so there the release alone has to show that the pointer is
        // elsewhere.
        for (size_t i = 1; i + 1 < c.path.size(); i++) EventSystem::PointerMove(0, c.path[i]);
        EventSystem::PointerUp(0, c.path.back());
        EXPECT_EQ(na, c.clicksA);
        EXPECT_EQ(nb, c.clicksB);
    }
}

TEST_F(PointerTest, EventsBubbleToTheNearestObjectThatListens) {
    SceneObject* canvas = MakeCanvas();
    RectTransform* outer = Box("Outer", canvas, {0.5f, 0.5f}, {}, {600, 600});
    RectTransform* middle = Box("Middle", outer->gameObject(), {0.5f, 0.5f}, {}, {400, 400});
    RectTransform* inner = Box("Inner", middle->gameObject(), {0.5f, 0.5f}, {}, {200, 200});
    Listen(outer, PointerHooks::Press);
    Listen(middle, PointerHooks::Click);
    Layout();
    // Down and up have their nearest listener in Outer; the click's nearest is Middle, which did
    // not take the press, so no click is heard.
    Tap({960, 540});
    EXPECT_EQ(log, (std::vector<std::string>{"Outer:down", "Outer:up"}));
    // With a press listener of its own, Middle takes down, up and click.
    log.clear();
    // Middle now has two Listeners, one for the click and one for down and up. Their masks count
    // together for the object, yet each hears only its own hooks; otherwise entries would appear
    // twice.
    Listen(middle, PointerHooks::Down | PointerHooks::Up);
    Tap({960, 540});
    EXPECT_EQ(log, (std::vector<std::string>{"Middle:down", "Middle:up", "Middle:click"}));
    // Inner itself listens to nothing; beside Inner the same holds.
    log.clear();
    // 1110 across lies inside Middle (760..1160) but outside Inner (860..1060).
    Tap({960 + 150, 540});
    EXPECT_EQ(log, (std::vector<std::string>{"Middle:down", "Middle:up", "Middle:click"}));
    (void)inner;
}

TEST_F(PointerTest, ALabelOverAButtonStillClicksTheButton) {
    SceneObject* canvas = MakeCanvas();
    RectTransform* br = Box("Ok", canvas, {0.5f, 0.5f}, {}, {300, 100});
    auto* button = br->gameObject()->AddComponent<Button>();
    SceneObject* label = SceneObject::Create("Label", br->transform());
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->text = "OK";
    int clicks = 0;
    button->onClick.AddListener([&] { clicks++; });
    Layout();
    // Makes sure the label really is what the pointer hits, so the click below must have bubbled
    // up from it to the button.
    EXPECT_EQ(EventSystem::TopmostAt({960, 540}), label);
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DraggingAListTakesThePressFromTheButtonUnderTheFinger) {
    SceneObject* canvas = MakeCanvas();
    RectTransform* view = Box("View", canvas, {0.5f, 0.5f}, {}, {400, 400});
    view->gameObject()->AddComponent<RectMask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = Box("Content", view->gameObject(), {0.5f, 1}, {0, 0}, {400, 1200}, false);
    content->pivot = {0.5f, 1};
    scroll->content = content;
    RectTransform* item = Box("Item", content->gameObject(), {0.5f, 1}, {0, -100}, {300, 100});
    auto* button = item->gameObject()->AddComponent<Button>();
    // Sits beside the Button on the same object, to record when the press is taken away.
    Listen(item, PointerHooks::Press);
    int clicks = 0;
    button->onClick.AddListener([&] { clicks++; });
    Layout();
    // The content's top is at 340 on the screen and the item hangs 100 below it, so this is {960,
    // 440}.
    Vector2 at = item->ScreenCenter();
    // A small wobble stays a tap.
    EventSystem::PointerDown(0, at);
    // Four pixels stay under the drag threshold and the 60 further down go over it. The list then
    // moves the full 60, with nothing taken off for the threshold.
    EventSystem::PointerMove(0, at + Vector2{0, -4});
    EventSystem::PointerUp(0, at + Vector2{0, -4});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(content->anchoredPosition.y, 0);
    // A drag past the threshold lets the button go (it hears up at once) and moves the list.
    log.clear();
    EventSystem::PointerDown(0, at);
    EXPECT_TRUE(button->IsPressed());
    EventSystem::PointerMove(0, at + Vector2{0, -60});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(scroll->dragging());
    // The up comes during the move, while the finger is still down.
    EXPECT_EQ(log, (std::vector<std::string>{"Item:down", "Item:up"}));
    EventSystem::PointerUp(0, at + Vector2{0, -60});
    // The list has moved with the finger, so the release is still over the item; it is no click
    // because the press was already given up.
    EXPECT_EQ(clicks, 1);
    // The real release must not send the item a second up.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_NEAR(content->anchoredPosition.y, 60, 1e-3f);
}

TEST_F(PointerTest, PressAndHoldKeepsThePressAcrossFrames) {
    SceneObject* canvas = MakeCanvas();
    RectTransform* br = Box("Hold", canvas, {0.5f, 0.5f}, {}, {300, 100});
    auto* button = br->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { clicks++; });
    Layout();
    EventSystem::PointerDown(0, {960, 540});
    // Sixty frames of 1/60 s make one second. No pointer event arrives meanwhile, so the press has
    // to last by itself.
    for (int i = 0; i < 60; i++) Engine::Get().Frame(1.f / 60);
    EXPECT_NEAR(EventSystem::HeldSeconds(0), 1.f, 1e-3f);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0);
    EventSystem::PointerUp(0, {960, 540});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::HeldSeconds(0), 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(PointerTest, PressedTintFollowsTheFingerAndDisabledButtonsStayQuiet) {
    SceneObject* canvas = MakeCanvas();
    RectTransform* br = Box("Ok", canvas, {0.5f, 0.5f}, {}, {300, 100});
    auto* button = br->gameObject()->AddComponent<Button>();
    // Without a fade the tint changes at once and can be compared right after each event.
    button->fadeDuration = 0;
    auto* image = br->GetComponent<UIImage>();
    int clicks = 0;
    button->onClick.AddListener([&] { clicks++; });
    Layout();
    EventSystem::PointerDown(0, {960, 540});
    EXPECT_EQ(image->tint(), button->pressedColor);
    EventSystem::PointerMove(0, {100, 100});
    // Off the button the tint goes back although the pointer is still down.
    EXPECT_EQ(image->tint(), button->normalColor);
    EventSystem::PointerUp(0, {100, 100});

    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing; the group case finds the
        // canvas as the button's parent.
        void (*disable)(Button*);
    };
    const Case cases[] = {
        {"own flag", [](Button* b) { b->interactable = false; }},
        {"group above", [](Button* b) { b->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.disable(button);
        // No pointer event goes with the change, so a frame runs to let the button take on its
        // disabled tint.
        Engine::Get().Frame(1.f / 60);
        EXPECT_EQ(image->tint(), button->disabledColor);
        Tap({960, 540});
        // Also covers the release outside the button before the loop, which must not have clicked.
        EXPECT_EQ(clicks, 0);
        button->interactable = true;
        // Undoes whichever case ran. The group has to go at once, or it would still disable the
        // button for the tap after the loop.
        if (auto* g = canvas->GetComponent<CanvasGroup>()) DestroyImmediate(g);
    }
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, EnterAndExitFollowTheFingerBetweenWidgets) {
    SceneObject* canvas = MakeCanvas();
    RectTransform* a = Box("A", canvas, {0.5f, 0.5f}, {-100, 0}, {150, 100});
    RectTransform* b = Box("B", canvas, {0.5f, 0.5f}, {100, 0}, {150, 100});
    Listen(a, PointerHooks::Enter | PointerHooks::Exit);
    Listen(b, PointerHooks::Enter | PointerHooks::Exit);
    Layout();
    EventSystem::PointerDown(0, {860, 540});
    // One jump from A to B, with no point between them: A's exit must still come before B's enter.
    EventSystem::PointerMove(0, {1060, 540});
    EventSystem::PointerUp(0, {1060, 540});
    // The last exit comes from the release itself: a lifted finger is over nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:exit", "B:enter", "B:exit"}));
}
}  // namespace
