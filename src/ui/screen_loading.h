#pragma once
// A loading screen: the first showing only notes that loading began; every later one opens the
// main menu.
#include "ui/screen_base.h"

class ScreenLoading : public ScreenBase {
public:
    static inline LastInstance<ScreenLoading> Instance;
    bool isLoadingBegin = false;

    void OnActive() override;

protected:
    void Awake() override { Instance.Take(this); }
    void OnDestroy() override;
};
