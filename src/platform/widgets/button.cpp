/*
 * Passes a click on to onClick only while the button is interactable.
 */
#include "platform/widgets/button.h"

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

REFLECT(Button, Selectable, FIELD(onClick))
