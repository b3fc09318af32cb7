#pragma once
// The Creator's choice of the template a new mod starts from: a tab, then a template of it.
#include <string>

#include "ui/popup_base.h"

class PopupChooseTheTemplate : public PopupBase {
public:
    static inline Ref<PopupChooseTheTemplate> instance;
    static PopupChooseTheTemplate* Create();

    std::string TabType;  // a TabType name

    void SelectedTab(const std::string& tabType);
    // Starts the Creator's editor on the template and closes.
    void SelectedTemplate(const std::string& codenameDefault);
};
