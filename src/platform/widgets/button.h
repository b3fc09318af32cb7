#pragma once
// A button: onClick fires when a press and its release both land on it while it is interactable.
#include "platform/widgets/selectable.h"

class Button : public Selectable {
public:
    EventList<> onClick;

    int PointerMask() const override { return Selectable::PointerMask() | PointerHooks::Click; }
    void OnPointerClick(const PointerEvent& e) override;
};
