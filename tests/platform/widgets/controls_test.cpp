/*
 * Builds real widgets on a canvas, works them through EventSystem pointer and key events or
 * through the by-name calls in Widgets, then checks their values, graphics and listener calls.
 * Pointer events name screen points, so tests run a layout or a frame after building and before
 * pressing. Listeners append to vectors, which lets a test check the order and number of
 * notifications as well as the final value. The typing rules of InputField::Accept are tested on
 * their own, without a canvas.
 */
#include <string>
#include <vector>

#include "platform/widgets/dropdown.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/toggle.h"
#include "platform/widgets/widget_script.h"
#include "widget_fixture.h"

namespace {
class ControlsTest : public WidgetTest {};

// A slider whose track is 400 x 400 at the canvas centre, with a fill and a 40 x 40 handle.
struct SliderRig {
    Slider* slider;
    RectTransform *fill, *handle;
    // Stays empty until a test attaches a listener to its own rig. MakeSlider cannot do that, as a
    // lambda holding its local rig by reference would dangle after the return.
    std::vector<float> heard;
};

// Fill and handle each sit in an area stretched over the whole track, so their anchors can be read
// as fractions of its 400 pixels.
SliderRig MakeSlider(SceneObject* canvas, SliderDirection dir, float min, float max, bool whole) {
    SliderRig rig;
    RectTransform* root = WidgetTest::Box("Slider", canvas, {0.5f, 0.5f}, {}, {400, 400});
    RectTransform* fillArea = WidgetTest::Box("Fill Area", root->gameObject(), {}, {}, {}, false);
    fillArea->Stretch();
    rig.fill = WidgetTest::Box("Fill", fillArea->gameObject(), {}, {}, {}, true);
    // With no size of its own the fill is as long as the span between its anchors, which is why a
    // test can expect exactly 400 * t.
    rig.fill->sizeDelta = {};
    RectTransform* handleArea = WidgetTest::Box("Handle Area", root->gameObject(), {}, {}, {}, false);
    handleArea->Stretch();
    rig.handle = WidgetTest::Box("Handle", handleArea->gameObject(), {}, {}, {40, 40});
    rig.slider = root->gameObject()->AddComponent<Slider>();
    rig.slider->fillRect = rig.fill;
    rig.slider->handleRect = rig.handle;
    rig.slider->direction = dir;
    rig.slider->minValue = min;
    rig.slider->maxValue = max;
    rig.slider->wholeNumbers = whole;
    // Comes after the range is set, and without notice, so each test starts at the low end with
    // nothing heard.
    rig.slider->SetValueWithoutNotify(min);
    return rig;
}

TEST_F(ControlsTest, SliderTakesItsValueFromWhereItIsPressedAndDragged) {
    struct Case {
        SliderDirection dir;
        Vector2 press, drag;  // screen points on the 400-pixel track centred at (960, 540)
        float afterPress, afterDrag;
    };
    // The track spans 760 to 1160 across and 340 to 740 down, with screen y growing downwards.
    // Pressing x = 860 is (860 - 760) / 400 = 0.25, so 12.5 from left to right and 17.5 reversed.
    // Pressing y = 640 is 100 pixels above the bottom, again 0.25. The presses miss the handle,
    // which waits at the low end, so the value jumps to the pointer.
    const Case cases[] = {
        {SliderDirection::LeftToRight, {860, 540}, {1060, 500}, 12.5f, 17.5f},
        {SliderDirection::RightToLeft, {860, 540}, {1060, 500}, 17.5f, 12.5f},
        {SliderDirection::BottomToTop, {960, 640}, {900, 440}, 12.5f, 17.5f},
        {SliderDirection::TopToBottom, {960, 640}, {900, 440}, 17.5f, 12.5f},
        // Dragged beyond the ends the value stops at them.
        {SliderDirection::LeftToRight, {800, 540}, {1300, 540}, 11, 20},
        {SliderDirection::BottomToTop, {960, 700}, {960, 1000}, 11, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << int(c.dir));
        // Gives each case a fresh scene, so the name "Slider" and the pointer state do not carry
        // over from the last one.
        TearDown();
        SetUp();
        SliderRig rig = MakeSlider(MakeCanvas(), c.dir, 10, 20, false);
        rig.slider->onValueChanged.AddListener([&](float v) { rig.heard.push_back(v); });
        Layout();
        EventSystem::PointerDown(0, c.press);
        EXPECT_NEAR(rig.slider->value, c.afterPress, 1e-3f);
        EventSystem::PointerMove(0, c.drag);
        EventSystem::PointerUp(0, c.drag);
        EXPECT_NEAR(rig.slider->value, c.afterDrag, 1e-3f);
        // One event for the press and one for the drag; releasing at the same point adds none. It
        // asserts because the next line indexes the second entry.
        ASSERT_EQ(rig.heard.size(), 2u);
        EXPECT_NEAR(rig.heard[1], c.afterDrag, 1e-3f);
        // The fill reaches the handle, which sits at the value along the track.
        Layout();
        // For a reversed slider the handle's anchor counts from the far end. Right to left at 12.5
        // has t = 0.25, so the anchor is 0.75, while the fill is 100 pixels long either way.
        float t = rig.slider->normalizedValue();
        int axis = c.dir == SliderDirection::LeftToRight || c.dir == SliderDirection::RightToLeft ? 0 : 1;
        bool rev = c.dir == SliderDirection::RightToLeft || c.dir == SliderDirection::TopToBottom;
        EXPECT_NEAR(AxisOf(rig.handle->anchorMin, axis), rev ? 1 - t : t, 1e-5f);
        EXPECT_NEAR(AxisOf(rig.fill->ScreenRect().size(), axis), 400 * t, 1e-2f);
    }
}

// Values 0 to 4 on 400 pixels make each step 100 pixels wide. Listeners hear the rounded value,
// and only when it changes.
TEST_F(ControlsTest, SliderWithWholeNumbersSnapsAndAHeldHandleKeepsItsGrip) {
    SliderRig rig = MakeSlider(MakeCanvas(), SliderDirection::LeftToRight, 0, 4, true);
    rig.slider->onValueChanged.AddListener([&](float v) { rig.heard.push_back(v); });
    Layout();
    EventSystem::PointerDown(0, {960 - 200 + 0.55f * 400, 540});  // 2.2 rounds to 2
    EXPECT_EQ(rig.slider->value, 2);
    EventSystem::PointerMove(0, {960 - 200 + 0.6f * 400, 540});  // 2.4: still 2, no event
    EventSystem::PointerUp(0, {960 - 200 + 0.6f * 400, 540});
    EXPECT_EQ(rig.heard, (std::vector<float>{2}));

    // Grabbed 15 pixels right of the handle's centre, a 100-pixel move adds exactly one step.
    rig.slider->SetValueWithoutNotify(1);
    // The value was just set from code, so the handle must be laid out again before its centre is
    // read: 760 + 100 = 860.
    Layout();
    Vector2 grab = rig.handle->ScreenCenter() + Vector2{15, 0};
    // 875 is within 20 pixels of the centre, so the press grabs the handle and leaves the value
    // alone. The drag goes to 975; less the 15 pixels of grip that is 960, exactly 2.
    EventSystem::PointerDown(0, grab);
    EXPECT_EQ(rig.slider->value, 1);
    EventSystem::PointerMove(0, grab + Vector2{100, 0});
    EventSystem::PointerUp(0, grab + Vector2{100, 0});
    EXPECT_EQ(rig.slider->value, 2);
}

// Slide reports failure through its result and the error text. The three refusals are a widget of
// another kind, a name that does not exist and a slider that is not interactable; none of them may
// change the value.
TEST_F(ControlsTest, AScriptSlidesASliderWithinItsRangeAndIsToldWhatItCannotSlide) {
    SceneObject* canvas = MakeCanvas();
    SliderRig rig = MakeSlider(canvas, SliderDirection::LeftToRight, 1, 5, false);
    rig.slider->onValueChanged.AddListener([&](float v) { rig.heard.push_back(v); });
    // Exists so that one call finds a widget by name and still has to refuse it.
    WidgetTest::Box("Label", canvas, {0.1f, 0.1f}, {}, {50, 50});
    Layout();
    std::string error;
    ASSERT_TRUE(Widgets::Slide("Slider", 3.5f, &error)) << error;
    // 99 is cut to the maximum of 5 and still counts as success.
    ASSERT_TRUE(Widgets::Slide("Slider", 99, &error)) << error;
    EXPECT_EQ(rig.heard, (std::vector<float>{3.5f, 5})) << "its listeners hear it, kept in range";
    EXPECT_FALSE(Widgets::Slide("Label", 2, &error));
    EXPECT_NE(error.find("not a slider"), std::string::npos) << error;
    EXPECT_FALSE(Widgets::Slide("Nowhere", 2, &error));
    rig.slider->interactable = false;
    EXPECT_FALSE(Widgets::Slide("Slider", 2, &error));
    EXPECT_EQ(rig.slider->value, 5);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsGraphics) {
    SceneObject* canvas = MakeCanvas();
    RectTransform* r = Box("Sound", canvas, {0.5f, 0.5f}, {}, {80, 80});
    auto* on = Box("Check", r->gameObject(), {0.5f, 0.5f}, {}, {60, 60})->GetComponent<UIImage>();
    auto* off = Box("Cross", r->gameObject(), {0.5f, 0.5f}, {}, {60, 60})->GetComponent<UIImage>();
    auto* toggle = r->gameObject()->AddComponent<Toggle>();
    toggle->graphic = on;
    toggle->offGraphic = off;
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool v) { heard.push_back(v); });
    // Lets the toggle bring both graphics in line with its starting state, which is on, before
    // they are checked.
    Engine::Get().Frame(1.f / 60);
    EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(off->enabled());
    // Three taps from on give off, on, off, so the check ends hidden and the cross shown.
    Tap({960, 540});
    Tap({960, 540});
    Tap({960, 540});
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(on->enabled());
    EXPECT_TRUE(off->enabled());
    // Set from code without a word to the listeners.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(on->enabled());
    EXPECT_EQ(heard.size(), 3u);
}

// A dropdown on the lower canvas and a badge that partly lies below it on a higher one. The
// listener is attached in SetUp, so the values it hears are kept in the fixture where each test
// can read them.
class DropdownTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        SceneObject* canvas = MakeCanvas();
        // Something on a higher canvas that the open list must still cover.
        SceneObject* top = MakeCanvas("Top", 50);
        Box("Badge", top, {0.5f, 0.5f}, {0, -50}, {400, 200});
        RectTransform* r = Box("Type", canvas, {0.5f, 0.5f}, {0, 100}, {300, 60});
        auto* label = Box("Label", r->gameObject(), {}, {}, {}, false)->gameObject()->AddComponent<Text>();
        label->GetComponent<RectTransform>()->Stretch();
        dropdown = r->gameObject()->AddComponent<Dropdown>();
        dropdown->captionText = label;
        dropdown->options = {"MONSTER", "EXPLOSIVES", "MILITARY", "DEVIL"};
        // One fewer than the options, so the list cannot show its last entry at the same time as
        // the others.
        dropdown->maxVisibleItems = 3;
        dropdown->onValueChanged.AddListener([this](int v) { heard.push_back(v); });
        // The caption starts out without text; after this frame it shows the option at value 0,
        // which the first test relies on.
        Engine::Get().Frame(1.f / 60);
        Layout();
    }
    Dropdown* dropdown = nullptr;
    std::vector<int> heard;
};

TEST_F(DropdownTest, ChoosingAnOptionSetsTheValueAndClosesTheList) {
    EXPECT_EQ(dropdown->captionText->text, "MONSTER");
    std::string error;
    // DEVIL is the fourth option, index 3, and so lies beyond the three visible items. Choosing by
    // name has to reach it all the same.
    ASSERT_TRUE(Widgets::Choose("Type", "DEVIL", &error)) << error;
    EXPECT_EQ(dropdown->value, 3);
    EXPECT_EQ(dropdown->captionText->text, "DEVIL");
    EXPECT_EQ(heard, (std::vector<int>{3}));
    EXPECT_FALSE(dropdown->IsExpanded());
    // The closed list is gone at the end of the frame.
    Engine::Get().Frame(1.f / 60);
    EXPECT_EQ(SceneObject::Find("DropdownList"), nullptr);
}

TEST_F(DropdownTest, TheOpenListCoversEverythingAndAPressOutsideClosesIt) {
    // The dropdown's centre is at y = 440, so this is y = 530: below its own box, which ends at
    // 470, and inside the badge, which spans 490 to 690.
    Vector2 under = dropdown->rectTransform()->ScreenCenter() + Vector2{0, 90};
    // Checked before opening, so that the later check proves the list rose above the badge.
    EXPECT_EQ(EventSystem::TopmostAt(under)->name(), "Badge");
    Tap(dropdown->rectTransform()->ScreenCenter());
    ASSERT_TRUE(dropdown->IsExpanded());
    Layout();
    // Under the dropdown (on the higher canvas's badge) the list's first item is on top now.
    SceneObject* top = EventSystem::TopmostAt(under);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->transform()->IsChildOf(dropdown->listObject()->transform())) << top->Path();
    // Far away the catcher takes the press: the list closes and nothing is chosen.
    EXPECT_EQ(EventSystem::TopmostAt({50, 50})->name(), "Blocker");
    Tap({50, 50});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(dropdown->value, 0);
}

// Accept returns the whole new text, the current one plus whatever typed characters pass, and
// needs no widget or engine.
TEST(InputFieldAccept, KeepsWhatTheContentTypeAllows) {
    struct Case {
        ContentType type;
        const char* current;
        const char* typed;
        // Counted in characters, not bytes: "é" with a limit of 2 still takes "è", though each
        // needs two bytes in UTF-8. Zero means no limit.
        int limit;
        const char* want;
    };
    // A minus is kept only as the first character, so "-5-" gives "-5" and "7" with "-1" gives
    // "71". A decimal keeps its first separator only, and a comma becomes a point: "1.2.3" gives
    // "1.23" and "-0,5" gives "-0.5". Newlines and tabs are dropped even from standard text.
    const Case cases[] = {
        {ContentType::Standard, "", "Red Team", 0, "Red Team"},
        {ContentType::Standard, "", "héllo\n\t!", 0, "héllo!"},
        {ContentType::Standard, "ab", "cdé", 3, "abc"},
        {ContentType::Standard, "é", "èêë", 2, "éè"},
        {ContentType::IntegerNumber, "", "12a3", 0, "123"},
        {ContentType::IntegerNumber, "", "-5-", 0, "-5"},
        {ContentType::IntegerNumber, "7", "-1", 0, "71"},
        {ContentType::IntegerNumber, "", "1.5", 0, "15"},
        {ContentType::DecimalNumber, "", "1.2.3", 0, "1.23"},
        {ContentType::DecimalNumber, "", "-0,5", 0, "-0.5"},
        {ContentType::DecimalNumber, "2.", ",5", 0, "2.5"},
        {ContentType::DecimalNumber, "", "x", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputField::Accept(c.type, c.current, c.typed, c.limit), c.want)
            << "type " << int(c.type) << " '" << c.current << "' + '" << c.typed << "'";
}

// Covers two edits of one field: the first typed and finished by the by-name call, the second made
// with single events and ended by pressing another widget.
TEST_F(ControlsTest, TextInputTakesTypingUntilReturnOrAPressElsewhere) {
    SceneObject* canvas = MakeCanvas();
    RectTransform* r = Box("Weight", canvas, {0.5f, 0.5f}, {}, {300, 60});
    auto* label = Box("Text", r->gameObject(), {}, {}, {}, false)->gameObject()->AddComponent<Text>();
    label->GetComponent<RectTransform>()->Stretch();
    auto* hint = Box("Placeholder", r->gameObject(), {}, {}, {}, false)->gameObject()->AddComponent<Text>();
    hint->text = "Weight...";
    auto* input = r->gameObject()->AddComponent<InputField>();
    input->textComponent = label;
    input->placeholder = hint;
    input->contentType = ContentType::DecimalNumber;
    std::vector<std::string> changed, ended;
    input->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
    input->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Box("Elsewhere", canvas, {0, 0}, {100, 100}, {100, 100});
    Engine::Get().Frame(1.f / 60);
    EXPECT_TRUE(hint->enabled());

    std::string error;
    // The letters of "7.5kg" are filtered out by the content type. The call also finishes the
    // edit, so onEndEdit has fired once and the focus is gone when it returns.
    ASSERT_TRUE(Widgets::TypeInto("Weight", "7.5kg", &error)) << error;
    EXPECT_EQ(input->text, "7.5");
    EXPECT_EQ(label->text, "7.5");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(ended, (std::vector<std::string>{"7.5"}));
    EXPECT_FALSE(input->isFocused());

    // Typing without the focus goes nowhere; a press elsewhere ends a second edit.
    EventSystem::TextInput("9");
    EXPECT_EQ(input->text, "7.5");
    // Focusing again keeps the old text. Backspace turns "7.5" into "7.", then "25" arrives as one
    // change and makes it "7.25".
    Tap(r->ScreenCenter());
    ASSERT_TRUE(input->isFocused());
    EventSystem::PressEditKey(EditKey::Backspace);
    EventSystem::TextInput("25");
    // The other box is placed from the bottom left with y upwards, while screen y runs downwards,
    // hence 1080 - 150.
    Tap({150, 1080 - 150});
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"7.5", "7.25"}));
    // One entry per accepted change, not per character. The "9" typed without focus left no trace,
    // and "7." passes as an unfinished number.
    EXPECT_EQ(changed, (std::vector<std::string>{"7.5", "7.", "7.25"}));
}
}  // namespace
