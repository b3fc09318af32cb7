#pragma once
// A tab button of the item menu: opens its tab's list and highlights itself.
#include <string>

#include "platform/scene/object.h"

class ItemListObject : public Component {
public:
    Ref<SceneObject> ImageSelect;
    std::string TypeName;  // the tab's name ("UNIT")

    bool IsEnable() const { return _isEnable; }
    void SetIsEnable(bool on);
    // Tabs of the item list (1-6) and of the unit list (7-9).
    void OnClick();
    void OnClickUnit();

private:
    bool _isEnable = false;
};
