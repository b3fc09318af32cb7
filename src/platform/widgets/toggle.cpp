/*
 * Flips a boolean on a click and enables one of two graphics to match it. Changes through SetIsOn
 * reach the listeners; direct writes to the field only reach the graphics, at the next Update.
 */
#include "platform/widgets/toggle.h"

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    // The graphics switch before the listeners run.
    ShowState();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowState();
}

void Toggle::Update() {
    Selectable::Update();
    // isOn is a plain field that code may set directly.
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
    if (Graphic* g = offGraphic.Get()) g->SetEnabled(!isOn);
}

REFLECT(Toggle, Selectable, FIELD(isOn), FIELD(graphic), FIELD(offGraphic), FIELD(onValueChanged), METHOD(SetIsOn))
