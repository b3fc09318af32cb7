#pragma once
// The lock and count overlay of an item button: a lock with the battle time left until it opens
// ("04 : 05"), and the uses left of a limited item.
#include <string>

#include "platform/scene/event_list.h"

class Text;

class PackageItem : public Component {
public:
    std::string CodeName;
    Ref<SceneObject> iconLock;
    Ref<Text> timeCountDownText;
    Ref<Text> limitText;
    bool _isCountDown = false;
    float _timer = 0;                   // seconds left
    float _timerCountDownTotal = 300;   // battle seconds after which a timed lock opens
    EventList<> EndTimeCountDown;       // the lock opened by itself

    // time: the battle time the button is built at.
    void Init(bool IsLock, float time, bool Limit, int itemAmount);
    void SkipCountDown();
    void UpdateItemTotal(int value);
    void UpdateStatePackageItem(bool IsLock);
    // "mm : ss" of whole minutes and the whole seconds left over.
    static std::string FormatClock(float seconds);

protected:
    void Update() override;

private:
    void ShowClock();
};
