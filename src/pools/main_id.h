#pragma once
// The text identity of a scene object: its instance id in decimal. Body parts and hit objects
// are looked up by it.
#include <string>

#include "platform/scene/object.h"

namespace ExtensionMethods {
inline std::string MainID(const SceneObject* obj) { return std::to_string(obj->GetInstanceID()); }
}  // namespace ExtensionMethods
