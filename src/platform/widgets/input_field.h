#pragma once
// A one-line text input: a click selects it and typed text goes in, as the content type allows;
// Backspace takes the last letter off; Return, or a press anywhere else, ends the edit. The text
// shows in the text component, the placeholder while it is empty, and a blinking caret after the
// last letter while it is being edited.
#include <string>

#include "platform/widgets/event_system.h"
#include "platform/widgets/selectable.h"
#include "platform/widgets/text.h"

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable, public TextHandler {
public:
    std::string text;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // letters; 0 for no limit
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    float caretWidth = 3;
    float caretBlinkRate = 0.85f;  // blinks a second
    EventList<std::string> onValueChanged;
    EventList<std::string> onEndEdit;

    // The text kept of what is typed after `current`, as the content type and limit allow: whole
    // numbers take digits and a leading minus; decimals also one point (a comma counts as one).
    static std::string Accept(ContentType type, const std::string& current, const std::string& typed, int limit);

    void SetText(const std::string& t);  // filtered as if typed; tells the listeners on change
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    int PointerMask() const override { return Selectable::PointerMask() | PointerHooks::Click; }
    void OnPointerClick(const PointerEvent& e) override;
    Json ShownValue() const override { return text; }
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnEditKey(EditKey key) override;

protected:
    void Update() override;

private:
    friend class InputCaret;
    void ShowText();
    void Changed(const std::string& before);
    bool focused_ = false;
    double focusTime_ = 0;
    Ref<SceneObject> caret_;
};

// The caret drawn over the text while its input is edited; made by the input when it is selected.
class InputCaret : public Graphic {
public:
    Ref<InputField> input;
    void Populate(DrawList& list, const GraphicContext& cx) override;
};
