/*
 * Opens a template with no logic beyond what PopupBase provides.
 */
#include "ui/popup_example.h"

#include "ui/popup_create.h"

PopupExample* PopupExample::Create() { return CreatePopup(instance, "PopupExample"); }

REFLECT(PopupExample, PopupBase)
