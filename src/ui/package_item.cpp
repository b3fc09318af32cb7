/*
 * Counts a locked item button down and opens it at zero. Init sets the state, Update drains
 * _timer, and SkipCountDown takes the lock off without raising EndTimeCountDown.
 */
#include "ui/package_item.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/time/time.h"
#include "platform/widgets/text.h"

void PackageItem::Init(bool IsLock, float time, bool Limit, int itemAmount) {
    if (IsLock) {
        if (iconLock) iconLock->SetActive(true);
        if (timeCountDownText) timeCountDownText->gameObject()->SetActive(true);
        // Battle time already played counts: with a total of 300 and time 120, 180 seconds are
        // left. Built at 300 or later, the lock opens on the next Update.
        _timer = _timerCountDownTotal - time;
        _isCountDown = true;
        ShowClock();
    } else {
        SkipCountDown();
    }
    if (limitText) {
        limitText->gameObject()->SetActive(Limit);
        limitText->text = std::to_string(itemAmount);
    }
}

void PackageItem::SkipCountDown() {
    _isCountDown = false;
    if (iconLock) iconLock->SetActive(false);
    if (timeCountDownText) timeCountDownText->gameObject()->SetActive(false);
}

void PackageItem::UpdateItemTotal(int value) {
    if (limitText) limitText->text = std::to_string(value);
}

// Changes the icon only; a running countdown and its text carry on.
void PackageItem::UpdateStatePackageItem(bool IsLock) {
    if (iconLock) iconLock->SetActive(IsLock);
}

// Negative time shows as zero and minutes do not roll into hours: 245.9 gives "04 : 05", 3600
// gives "60 : 00".
std::string PackageItem::FormatClock(float seconds) {
    float s = std::max(seconds, 0.0f);
    int minutes = int(std::floor(s / 60));
    int rest = int(std::floor(s - float(minutes) * 60));
    return fmt::format("{:02} : {:02}", minutes, rest);
}

void PackageItem::ShowClock() {
    if (timeCountDownText) timeCountDownText->text = FormatClock(_timer);
}

void PackageItem::Update() {
    if (!_isCountDown) return;
    if (_timer > 0) {
        _timer -= Time::deltaTime;
        ShowClock();
    }
    if (_timer <= 0) {
        // The countdown is cleared before the event, so a listener may call Init to start another.
        SkipCountDown();
        EndTimeCountDown.Invoke();
    }
}

REFLECT(PackageItem, Component, FIELD(CodeName), FIELD(iconLock), FIELD(timeCountDownText), FIELD(limitText),
        FIELD(_timerCountDownTotal), FIELD(EndTimeCountDown), FIELD(_isCountDown), FIELD(_timer))
