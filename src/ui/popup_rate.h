#pragma once
// Five stars to rate the game.
#include <vector>

#include "ui/popup_base.h"

class PopupRate : public PopupBase {
public:
    static inline Ref<PopupRate> instance;
    static PopupRate* Create();

    int rate = 5;
    std::vector<Ref<SceneObject>> starLists;  // the filled stars, first to last

    void Init() { SetStarRate(5); }
    // Shows the first `value` stars filled.
    void SetStarRate(int value);
    void OnClickRate();
    void OnClickNotNow();
};
