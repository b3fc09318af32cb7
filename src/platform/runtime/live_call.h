#pragma once
// Calling a reflected method on a live component by type name, for scripts and debugging.
#include <functional>
#include <string>

#include "platform/scene/reflect.h"

namespace LiveCall {
// The first active component of the type (or a type derived from it), in activation order.
Component* FindLive(const reflect::TypeInfo* type);
// "Type.Method" with an optional JSON argument; false with a reason when it cannot be called.
bool Call(const std::string& typeDotMethod, const Json* arg, std::string& error);
// The same on a chosen object: the first component of the type in its hierarchy (root first).
bool CallOn(SceneObject* obj, const std::string& typeDotMethod, const Json* arg, std::string& error);

// Chosen objects for scripts: "PREFIX" + text (for instance "#3") names the object the resolver
// answers for the text, or null and a reason.
using TargetResolver = std::function<SceneObject*(const std::string& rest, std::string& error)>;
void RegisterTarget(const std::string& prefix, TargetResolver resolve);
// Whether the word names a chosen object by a registered prefix; if so, the resolver's answer.
bool IsTarget(const std::string& word);
SceneObject* ResolveTarget(const std::string& word, std::string& error);
}  // namespace LiveCall
