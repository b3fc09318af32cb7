#pragma once
// Interface helpers on transforms.
#include "platform/scene/object.h"

namespace GUIExtensions {
// Destroys every child of t. Each is detached first, so t is empty at once although the
// destruction itself takes effect at the end of the frame.
void DestroyChildren(Transform* t);
}  // namespace GUIExtensions
