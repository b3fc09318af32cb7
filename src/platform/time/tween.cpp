#include "platform/time/tween.h"

namespace Tweens {
void Tick() {}
void KillAll(bool) {}
}  // namespace Tweens
