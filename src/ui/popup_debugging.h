#pragma once
// A popup for debugging panels; it holds nothing of its own.
#include "ui/popup_base.h"

class PopupDebugging : public PopupBase {
public:
    static inline Ref<PopupDebugging> instance;
    static PopupDebugging* Create();
};
