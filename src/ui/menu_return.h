#pragma once
// The way back to the main menu from the placeholder Creator screen and scenes.
#include "platform/scene/object.h"

class MenuReturn : public Component {
public:
    void BackToMenu();
};
