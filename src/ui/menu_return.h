#pragma once
// The way back to the main menu from a scene that has no screen of its own (the menu scene).
#include "platform/scene/object.h"

class MenuReturn : public Component {
public:
    void BackToMenu();
};
