#include "ui/popup_rate.h"

#include "ui/popup_create.h"

PopupRate* PopupRate::Create() {
    PopupRate* p = CreatePopup(instance, "PopupRate");
    if (p) p->Init();
    return p;
}

void PopupRate::SetStarRate(int value) {
    rate = value;
    for (size_t i = 0; i < starLists.size(); i++)
        if (starLists[i]) starLists[i]->SetActive(int(i) < value);
}

void PopupRate::OnClickRate() { OnCloseBtnClick(); }

void PopupRate::OnClickNotNow() { OnCloseBtnClick(); }

REFLECT(PopupRate, PopupBase, FIELD(starLists), METHOD(SetStarRate), METHOD(OnClickRate), METHOD(OnClickNotNow))
