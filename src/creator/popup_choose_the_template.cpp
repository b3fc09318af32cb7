/*
 * Remembers the chosen tab and hands it, with the template's code name, to the Creator screen,
 * then closes the popup whether or not the editor could be opened.
 */
#include "creator/popup_choose_the_template.h"

#include "creator/screen_creator.h"
#include "ui/popup_create.h"

PopupChooseTheTemplate* PopupChooseTheTemplate::Create() { return CreatePopup(instance, "PopupChooseTheTemplate"); }

void PopupChooseTheTemplate::SelectedTab(const std::string& tabType) { TabType = tabType; }

void PopupChooseTheTemplate::SelectedTemplate(const std::string& codenameDefault) {
    if (ScreenCreator::Instance) ScreenCreator::Instance->StartCustom(TabType, codenameDefault);
    OnCloseBtnClick();
}

REFLECT(PopupChooseTheTemplate, PopupBase, FIELD(TabType), METHOD(SelectedTab), METHOD(SelectedTemplate))
