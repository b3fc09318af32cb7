// The toolkit in the loop: touches, the wheel and typed text from the input module reach widgets,
// and tweens move widget values.
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/widgets/button.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/widget_tweens.h"
#include "widget_fixture.h"

namespace {
// Input keeps its state in statics that outlast a test, so it is reset on both sides of each one.
// The screen size matches the 1920 x 1080 canvas, so one canvas unit is one pixel in the numbers
// below.
class FeedingTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Input::Reset();
        Input::SetScreenSize(1920, 1080);
        canvas = MakeCanvas();
    }
    void TearDown() override {
        Input::Reset();
        WidgetTest::TearDown();
    }
    // Steps the engine by a fixed 1/60 s, so tween and script times come out as frame counts:
    // Frames(30) is half a second.
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(1.f / 60);
    }
    SceneObject* canvas;
};

TEST_F(FeedingTest, ScriptedTouchesPressButtonsAndDragLists) {
    auto* button = Box("Ok", canvas, {0.5f, 0.5f}, {-500, 0}, {200, 100})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { clicks++; });
    RectTransform* view = Box("View", canvas, {0.5f, 0.5f}, {300, 0}, {400, 400});
    view->gameObject()->AddComponent<RectMask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;
    // With inertia the list could glide on after the release, and the exact offset expected below
    // would not hold.
    scroll->inertia = false;
    RectTransform* content = Box("Content", view->gameObject(), {0.5f, 1}, {}, {400, 2000}, false);
    content->pivot = {0.5f, 1};
    scroll->content = content;
    Frames(1);

    // The button's centre: 960 - 500 across, 540 down. The view spans 1060..1460 by 340..740, so
    // the drag starts and ends inside it.
    Input::Script::Tap({460, 540});
    Input::Script::Drag({1260, 700}, {1260, 500}, 0.2f);
    Input::Script::Scroll({0, -1});
    // The cap of 120 frames, two seconds, ends the loop even if the script never goes idle.
    for (int i = 0; i < 120 && !Input::Script::Idle(); i++) Frames(1);
    Frames(2);
    EXPECT_EQ(clicks, 1);
    // 200 pixels of drag, then one wheel step towards the bottom of the content.
    EXPECT_NEAR(content->anchoredPosition.y, 200 + scroll->scrollSensitivity, 1e-3f);
}

TEST_F(FeedingTest, TypedTextGoesToTheSelectedInput) {
    RectTransform* r = Box("Name", canvas, {0.5f, 0.5f}, {}, {400, 80});
    auto* label = Box("Text", r->gameObject(), {0.5f, 0.5f}, {}, {400, 80}, false)->gameObject()->AddComponent<Text>();
    auto* input = r->gameObject()->AddComponent<InputField>();
    input->textComponent = label;
    std::string ended;
    input->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    Frames(1);
    Input::Script::Tap({960, 540});
    for (int i = 0; i < 10 && !Input::Script::Idle(); i++) Frames(1);
    Frames(1);
    ASSERT_TRUE(input->isFocused());
    Input::QueueText("Rexx");
    // The text gets a frame of its own before the keys are scripted, so Backspace finds "Rexx" and
    // leaves "Rex" for Return to hand over.
    Frames(1);
    Input::Script::Key("Backspace");
    Input::Script::Key("Return");
    for (int i = 0; i < 10 && !Input::Script::Idle(); i++) Frames(1);
    Frames(1);
    EXPECT_EQ(ended, "Rex");
    EXPECT_FALSE(input->isFocused());
}

TEST_F(FeedingTest, TweensFadeTintMoveAndFillWidgets) {
    RectTransform* r = Box("Cover", canvas, {0.5f, 0.5f}, {}, {100, 100});
    auto* image = r->GetComponent<UIImage>();
    image->imageType = ImageType::Filled;
    auto* group = r->gameObject()->AddComponent<CanvasGroup>();
    Tweens::Fade(image, 0, 1).SetEase(Ease::Linear);
    // Alpha is driven twice, here and by the fade above. Both run linearly from 1 to 0 over the
    // same second, so they agree at every step.
    Tweens::ColorTo(image, {0, 1, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::Fade(group, 0.5f, 1).SetEase(Ease::Linear);
    Tweens::AnchorMoveX(r, 300, 1).SetEase(Ease::Linear);
    Tweens::FillAmount(image, 0, 1).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(image->color.r, 0.5f, 0.02f);
    EXPECT_NEAR(group->alpha, 0.75f, 0.02f);
    // Half of 300. One frame moves 5 units, more than the tolerance, so a tween running a frame
    // early or late fails here.
    EXPECT_NEAR(r->anchoredPosition.x, 150, 3);
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.02f);
    // Gone with their widget, quietly.
    DestroyImmediate(r->gameObject());
    // 30 + 40 frames pass the tweens' one-second end, so both their steps and their finish come
    // due after the widget is gone.
    Frames(40);
}
}  // namespace
