#pragma once
// An empty popup that only closes: the starting point of a new dialog.
#include "ui/popup_base.h"

class PopupExample : public PopupBase {
public:
    static inline Ref<PopupExample> instance;
    static PopupExample* Create();
};
