#pragma once
// A short message that closes itself. A new message replaces the shown one, which lingers for
// 0.2 s before it goes.
#include <string>

#include "platform/time/routine.h"
#include "ui/popup_base.h"

class Text;

class PopupMessage : public PopupBase {
public:
    static inline Ref<PopupMessage> instance;
    // Shows value in _color for Delay seconds (DelayNormal when Delay is 0).
    static PopupMessage* Create(const std::string& value, Color _color, float Delay = 0);

    static constexpr float ReplacedLinger = 0.2f;

    Ref<Text> Caption;
    float DelayNormal = 1.5f;

    void Init(const std::string& value, Color _color, float Delay);

private:
    Routine CloseAfter(float seconds);
};
