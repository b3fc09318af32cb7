#pragma once
// The base of the controls: whether it takes presses, and the tint it lays over its target
// graphic for the normal, pressed and disabled states.
#include "platform/scene/event_list.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/pointer_event.h"

enum class SelectionState { Normal, Pressed, Disabled };

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic on the same object when not set
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;

    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;
    // A pointer went down on it and is still over it.
    bool IsPressed() const { return down_ && inside_; }
    SelectionState state() const;
    RectTransform* rectTransform() const { return rect_.Get(); }

    // The control's value for the shown-widget dump (null when it has none).
    virtual Json ShownValue() const { return nullptr; }

    // Selection (the control that takes typed text) begins and ends.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    int PointerMask() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ApplyState(bool instant);

private:
    Ref<RectTransform> rect_;
    bool down_ = false, inside_ = false;
    SelectionState shown_ = SelectionState::Normal;
};
