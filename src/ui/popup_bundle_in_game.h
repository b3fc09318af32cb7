#pragma once
// The timed packages in the battle: one cell per saved package, following its state.
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "ui/bundle_menu.h"
#include "ui/popup_base.h"

class PopupBundleInGame : public PopupBase {
public:
    static inline Ref<PopupBundleInGame> instance;
    static PopupBundleInGame* Create();

    std::vector<Ref<BundleMenu>> bundleMenus;  // authored cells

    void Init();
    // The first cell of the package shows its new state.
    void UpdateBundleInGame(const std::string& codeName, BundlState bundlState);
};
