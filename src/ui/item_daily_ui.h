#pragma once
// One day's cell of the daily reward: today's highlight, the claimed mark, the value and the day.
#include <string>

#include "platform/scene/object.h"

class Text;
class UIImage;

class ItemDailyUI : public Component {
public:
    Ref<SceneObject> iconActive;  // today's highlight
    Ref<UIImage> iconBonus;       // the reward's picture (authored)
    Ref<SceneObject> claimed;     // the claimed mark
    Ref<Text> valueText;
    Ref<Text> dayText;

    void Create(const std::string& CodeName, int day, bool pass, bool choosed, const std::string& value);
};
