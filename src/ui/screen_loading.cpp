/*
 * Uses isLoadingBegin as a one-way latch: OnActive sets it once and opens the menu whenever it
 * finds it set.
 */
#include "ui/screen_loading.h"

#include "ui/popup_menu.h"

void ScreenLoading::OnActive() {
    if (!isLoadingBegin) {
        isLoadingBegin = true;
        return;
    }
    PopupMenu::Create();
}

void ScreenLoading::OnDestroy() {
    Instance.Release(this);
}

REFLECT(ScreenLoading, ScreenBase, FIELD(isLoadingBegin))
