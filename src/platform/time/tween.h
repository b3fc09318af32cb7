#pragma once
// Tweens: time-based interpolation of values bound to a target object.
namespace Tweens {
void Tick();
void KillAll(bool complete);
}  // namespace Tweens
