#pragma once
// A battle screen with coin, experience and gem counters.
#include <string>

#include "ui/screen_base.h"

class Text;

class ScreenBattle : public ScreenBase {
public:
    static inline LastInstance<ScreenBattle> Instance;
    Ref<Text> coinText, expText, gemText;

    // "COIN", "GEM" or "EXP" shows value on its counter; other names change nothing.
    void UpdateShowResource(const std::string& resource, const std::string& value);

protected:
    void Awake() override { Instance.Take(this); }
    void OnDestroy() override;
};
