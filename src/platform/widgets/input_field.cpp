/*
 * Keeps the edited string in `text` and passes both typed and assigned strings through Accept.
 * Changed then refreshes the display and tells the listeners only when the string differs from
 * before. OnSelect and OnDeselect open and close an edit, keeping focused_, SDL text input and the
 * caret object in step; typed text and edit keys are ignored outside that span. The caret draws
 * itself from the field's focus time and the end of the text component's text.
 */
#include "platform/widgets/input_field.h"

#include <SDL.h>

#include <cmath>

#include "platform/time/time.h"

REFLECT_ENUM(ContentType, Standard, IntegerNumber, DecimalNumber)

namespace {
// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts once.
size_t Letters(const std::string& s) {
    size_t n = 0;
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
    return n;
}
}  // namespace

std::string InputField::Accept(ContentType type, const std::string& current, const std::string& typed, int limit) {
    std::string out = current;
    for (size_t i = 0; i < typed.size();) {
        // One UTF-8 letter at a time.
        size_t len = 1;
        unsigned char lead = static_cast<unsigned char>(typed[i]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        std::string ch = typed.substr(i, len);
        i += len;
        // Counted on what has been kept so far, so dropped characters use up no room: "ab" plus
        // typed "cd" at limit 3 gives "abc".
        if (limit > 0 && Letters(out) >= size_t(limit)) break;
        // A multi-byte letter becomes '\0', which fails every numeric test below and is dropped.
        char c = ch.size() == 1 ? ch[0] : '\0';
        if (type == ContentType::Standard) {
            // Control characters such as tab and newline are left out.
            if (ch.size() == 1 && static_cast<unsigned char>(c) < 0x20) continue;
            out += ch;
            continue;
        }
        bool digit = c >= '0' && c <= '9';
        // The tests look at `out`, which includes the current text, so a minus is refused once
        // anything is kept. As a decimal, "1,5.2" becomes "1.52".
        if (digit) out += c;
        else if (c == '-' && out.empty()) out += c;
        else if (type == ContentType::DecimalNumber && (c == '.' || c == ',') && out.find('.') == std::string::npos)
            out += '.';
    }
    return out;
}

// Filtering starts from an empty string, so this replaces the text instead of adding to it.
void InputField::SetTextWithoutNotify(const std::string& t) {
    text = Accept(contentType, "", t, characterLimit);
    ShowText();
}

void InputField::SetText(const std::string& t) {
    std::string before = text;
    SetTextWithoutNotify(t);
    Changed(before);
}

void InputField::Changed(const std::string& before) {
    ShowText();
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() { EventSystem::SetSelected(this); }
void InputField::DeactivateInputField() {
    if (EventSystem::selected() == this) EventSystem::SetSelected(nullptr);
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) ActivateInputField();
}

// The caret is created on the first selection and afterwards only switched on and off. Resetting
// focusTime_ makes each edit begin with the caret visible.
void InputField::OnSelect() {
    focused_ = true;
    focusTime_ = Time::unscaledTime;
    SDL_StartTextInput();
    if (!caret_ && textComponent) {
        SceneObject* o = SceneObject::Create("Caret", textComponent->transform());
        RectTransform::Require(o)->Stretch();
        auto* c = o->AddComponent<InputCaret>();
        c->input = this;
        c->raycastTarget = false;
        caret_ = o;
    }
    if (caret_) caret_->SetActive(true);
}

void InputField::OnDeselect() {
    // Keeps onEndEdit to one call per edit; focused_ is cleared before the listeners run.
    if (!focused_) return;
    focused_ = false;
    SDL_StopTextInput();
    if (caret_) caret_->SetActive(false);
    onEndEdit.Invoke(text);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    std::string before = text;
    text = Accept(contentType, text, utf8, characterLimit);
    Changed(before);
}

void InputField::OnEditKey(EditKey key) {
    if (!focused_) return;
    if (key == EditKey::Submit) {
        DeactivateInputField();
        return;
    }
    if (text.empty()) return;
    std::string before = text;
    // Steps back over continuation bytes to the lead byte, so a whole letter goes and the text
    // stays valid UTF-8.
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut--;
    text.erase(cut);
    Changed(before);
}

// Showing the text again here lets a direct write to `text` reach the screen, though unfiltered
// and without onValueChanged.
void InputField::Update() {
    Selectable::Update();
    ShowText();
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->text = text;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputCaret::Populate(DrawList& list, const GraphicContext& cx) {
    InputField* in = input.Get();
    Text* t = in ? in->textComponent.Get() : nullptr;
    if (!t || !in->focused_) return;
    float period = in->caretBlinkRate > 0 ? 1.f / in->caretBlinkRate : 0;
    // Hidden in the second half of each period: a rate of 0.85 gives about 1.18 s, the first 0.59
    // s visible. A rate of 0 or less gives a steady caret.
    if (period > 0 && std::fmod(float(Time::unscaledTime - in->focusTime_), period) > period * 0.5f) return;
    Rect end = t->EndOfText(cx.scale);
    Vector2 p[4], uv[4];
    RectCorners({end.x, end.y, in->caretWidth, end.height}, p);
    RectCorners({0, 0, 1, 1}, uv);
    // The end of the text is in the text's own space.
    const Affine2& m = t->transform()->LocalToWorld();
    for (auto& v : p) v = m.Apply(v);
    Color c = in->caretColor;
    c.a *= cx.alpha;
    list.BeginMesh(nullptr);
    list.AddQuad(p, uv, c);
}

REFLECT(InputField, Selectable, FIELD(text), FIELD(textComponent), FIELD(placeholder), FIELD(contentType),
        FIELD(characterLimit), FIELD(caretColor), FIELD(caretWidth), FIELD(caretBlinkRate), FIELD(onValueChanged),
        FIELD(onEndEdit), METHOD(SetText), METHOD(ActivateInputField), METHOD(DeactivateInputField))
REFLECT(InputCaret, Graphic)
