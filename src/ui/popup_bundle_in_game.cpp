/*
 * Pairs the saved packages with the authored cells and keeps a cell in step with its package's
 * state. Init assigns cells by position, in the order TimePackages yields them. UpdateBundleInGame
 * searches by code name instead, so it does not depend on that order.
 */
#include "ui/popup_bundle_in_game.h"

#include "core/game_manager.h"
#include "ui/popup_create.h"

PopupBundleInGame* PopupBundleInGame::Create() {
    PopupBundleInGame* p = CreatePopup(instance, "PopupBundleInGame");
    if (p) p->Init();
    return p;
}

void PopupBundleInGame::Init() {
    size_t i = 0;
    if (GameManager* gm = GameManager::Instance.Get()) {
        for (const auto& [codeName, package] : gm->GamerData().TimePackages()) {
            // With 3 cells and 5 packages, the first 3 are shown and the loop ends here, before
            // indexing past the cells.
            if (i >= bundleMenus.size()) break;
            if (BundleMenu* cell = bundleMenus[i++].Get()) cell->Init(codeName, package.BundleState());
        }
    }
    // Cells without a package to show stay off the screen.
    for (; i < bundleMenus.size(); i++)
        if (bundleMenus[i]) bundleMenus[i]->gameObject()->SetActive(false);
}

void PopupBundleInGame::UpdateBundleInGame(const std::string& codeName, BundlState bundlState) {
    for (Ref<BundleMenu>& cell : bundleMenus) {
        if (!cell || cell->CodeName != codeName) continue;
        cell->SetStateButton(bundlState);
        cell->AdsUpdate();
        return;
    }
}

REFLECT(PopupBundleInGame, PopupBase, FIELD(bundleMenus))
