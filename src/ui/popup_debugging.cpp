/*
 * Opens a bare popup whose closing and back handling come unchanged from PopupBase.
 */
#include "ui/popup_debugging.h"

#include "ui/popup_create.h"

PopupDebugging* PopupDebugging::Create() { return CreatePopup(instance, "PopupDebugging"); }

REFLECT(PopupDebugging, PopupBase)
