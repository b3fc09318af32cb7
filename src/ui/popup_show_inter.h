#pragma once
// "relax time in:{0}": the short countdown before an interstitial. When it runs out the popup
// closes and the interstitial of the pacing clock is shown.
#include "ui/popup_base.h"

class Text;

class PopupShowInter : public PopupBase {
public:
    static inline Ref<PopupShowInter> instance;
    static PopupShowInter* Create();

    static constexpr float CountdownSeconds = 4;
    static constexpr const char* Placement = "RelaxTime";

    Ref<Text> TMP_Text;

    void Init();
    float TimeLeft() const { return timer_; }

protected:
    void FixedUpdate() override;

private:
    float timer_ = 0;
    bool counting_ = false;
};
