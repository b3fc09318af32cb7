// Reading the frame's touches lives apart from the spawning: the interface's ray cast and the
// physics queries name their hit records alike.
#include "platform/time/time.h"
#include "platform/widgets/event_system.h"
#include "touch/touch_manager.h"

void TouchManager::ReadTouches() {
    if (readFrame_ == Time::frameCount) return;
    readFrame_ = Time::frameCount;
    if (Input::touchCount() == 0) return;
    Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Stationary) return;
    bool over = (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended) && EventSystem::IsPointerOverUI(t.position);
    pending_.push_back({t.phase, t.position, over});
}

