#pragma once
// A press-and-hold button: a short press is a click; held past DelayPressed it reports the time
// held (times ParameterWithOutput) every frame, and after release the value runs back down at
// RatioDown of the rate it rose, reporting as it goes, unless OnlyListenPressed.
#include "platform/scene/event_list.h"
#include "util/float_event.h"

class HoldButtonExtension : public Component {
public:
    FloatEvent OnHoldButton;
    EventList<> OnClick;
    bool isPressed = false, isHolding = false, isBeginEnd = false;
    float currentTime = 0;
    float RatioDown = 0.7f;
    int ParameterWithOutput = 1;
    bool OnlyListenPressed = false;
    float DelayPressed = 0;

    int PointerMask() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void Update() override;

private:
    void Report(float value) { OnHoldButton.Invoke(DataFloatEvent{value}); }
};
