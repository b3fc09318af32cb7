#pragma once
// Markers that templates carry for the menu's animated pictures and the safe-area panels; the
// canvases fit the screen on their own, so they hold no behaviour.
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

class GifsMenu : public Component {};
class SafeAreaDetection : public Component {};
class SafeAreaPanel : public Component {};
