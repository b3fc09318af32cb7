/*
 * Opens the tab named by TypeName through ScreenMain, or only lights the highlight when there is
 * no ScreenMain.
 */
#include "ui/item_list_object.h"

#include "platform/scene/reflect.h"
#include "ui/screen_main.h"

void ItemListObject::SetIsEnable(bool on) {
    _isEnable = on;
    if (ImageSelect) ImageSelect->SetActive(on);
}

void ItemListObject::OnClick() {
    if (ScreenMain::Instance) ScreenMain::Instance->OpenList(TypeName, true);
    // Lit after the list opens, so the tab ends highlighted whatever opening did.
    SetIsEnable(true);
}

void ItemListObject::OnClickUnit() {
    if (ScreenMain::Instance) ScreenMain::Instance->OpenUnitList(TypeName);
    SetIsEnable(true);
}

REFLECT(ItemListObject, Component, FIELD(ImageSelect), FIELD(TypeName), METHOD(OnClick), METHOD(OnClickUnit))
