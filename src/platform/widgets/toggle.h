#pragma once
// A switch: a click flips isOn; the on graphic shows while it is on, the off graphic while it is off.
#include "platform/widgets/selectable.h"

class Toggle : public Selectable {
public:
    bool isOn = true;
    Ref<Graphic> graphic;     // shown when on
    Ref<Graphic> offGraphic;  // shown when off (optional)
    EventList<bool> onValueChanged;

    void SetIsOn(bool on);               // tells the listeners when it changes
    void SetIsOnWithoutNotify(bool on);

    int PointerMask() const override { return Selectable::PointerMask() | PointerHooks::Click; }
    void OnPointerClick(const PointerEvent& e) override;
    Json ShownValue() const override { return isOn; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ShowState();
};
