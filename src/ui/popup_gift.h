#pragma once
// The gift when a battle starts: extra uses of the menu's gift item. Battle touches stay off while
// it is open.
#include "ui/popup_base.h"

class Text;

class PopupGift : public PopupBase {
public:
    static inline Ref<PopupGift> instance;
    PopupGift() { blocksBattleTouches = true; }
    static PopupGift* Create();

    Ref<Text> bonusText;  // "X{0}" with bonusTotal
    int bonusTotal = 5;   // uses given (authored)

    void Init();
    // The gift item's uses grow by bonusTotal and the EXPLOSIVES list opens anew.
    void OnClickClaim();
    void OnClickExitGame();
};
