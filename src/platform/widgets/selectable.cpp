/*
 * Tracks whether a pointer is down on and over a control, and tints its target graphic to match.
 * The pointer hooks only set the two flags and call ApplyState, which works out the state and
 * starts a fade when it differs from the one shown. Update asks again every frame, because
 * interactable or a canvas group can change without a call here.
 */
#include "platform/widgets/selectable.h"

#include "platform/widgets/canvas.h"
#include "platform/widgets/event_system.h"

REFLECT_ENUM(SelectionState, Normal, Pressed, Disabled)

void Selectable::Awake() {
    rect_ = RectTransform::Require(gameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    // A press cut off by disabling must not still count when the control comes back.
    down_ = inside_ = false;
    if (EventSystem::selected() == this) EventSystem::SetSelected(nullptr);
    ApplyState(true);
}

void Selectable::Update() { ApplyState(false); }

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::IsInteractable(gameObject()); }

SelectionState Selectable::state() const {
    // Disabled wins over a press that is still held.
    if (!IsInteractable()) return SelectionState::Disabled;
    return IsPressed() ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
    SelectionState s = isActiveAndEnabled() ? state() : SelectionState::Normal;
    // An instant call goes on even when the state is unchanged, which lays down the normal colour
    // on first enabling.
    if (s == shown_ && !instant) return;
    shown_ = s;
    Color c = s == SelectionState::Disabled ? disabledColor : s == SelectionState::Pressed ? pressedColor : normalColor;
    if (Graphic* g = targetGraphic.Get()) g->CrossFadeTint(c, instant ? 0 : fadeDuration);
}

int Selectable::PointerMask() const {
    return PointerHooks::Down | PointerHooks::Up | PointerHooks::Enter | PointerHooks::Exit;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    down_ = inside_ = true;
    ApplyState(false);
}
void Selectable::OnPointerUp(const PointerEvent&) {
    down_ = false;
    ApplyState(false);
}
void Selectable::OnPointerEnter(const PointerEvent&) {
    inside_ = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(const PointerEvent&) {
    // down_ stays set, so sliding back onto the control shows it pressed again.
    inside_ = false;
    ApplyState(false);
}

REFLECT(Selectable, Component, FIELD(interactable), FIELD(targetGraphic), FIELD(normalColor), FIELD(pressedColor),
        FIELD(disabledColor), FIELD(fadeDuration))
