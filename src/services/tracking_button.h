#pragma once
// A name and title a button carries for the reports; clicking it reports nothing by itself.
#include <string>

#include "platform/scene/object.h"

class TrackingButton : public Component {
public:
    std::string NameButton;
    std::string TitleButton;
    void Click() {}
};
