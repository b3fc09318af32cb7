/*
 * Passes the call to GUIManager, doing nothing while none is registered.
 */
#include "ui/menu_return.h"

#include "platform/scene/reflect.h"
#include "ui/gui_manager.h"

void MenuReturn::BackToMenu() {
    if (GUIManager* gui = GUIManager::Instance()) gui->GoToLoading();
}

REFLECT(MenuReturn, Component, METHOD(BackToMenu))
