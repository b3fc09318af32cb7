#include "ui/menu_return.h"

#include "platform/scene/reflect.h"
#include "ui/gui_manager.h"

void MenuReturn::BackToMenu() { GUIManager::Instance()->GoToLoading(); }

REFLECT(MenuReturn, Component, METHOD(BackToMenu))
