/*
 * Registers ScreenBase with reflection; OnBackBtnClick is not among the listed methods.
 */
#include "ui/screen_base.h"

#include "platform/scene/reflect.h"

REFLECT(ScreenBase, Component, METHOD(OnActive), METHOD(OnDeactive), METHOD(OnUpdateValid))
