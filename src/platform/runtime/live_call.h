#pragma once
// Calling a reflected method on a live component by type name, for scripts and debugging.
#include <string>

#include "platform/scene/reflect.h"

namespace LiveCall {
// The first active component of the type (or a type derived from it), in activation order.
Component* FindLive(const reflect::TypeInfo* type);
// "Type.Method" with an optional JSON argument; false with a reason when it cannot be called.
bool Call(const std::string& typeDotMethod, const Json* arg, std::string& error);
}  // namespace LiveCall
