#pragma once
// The state dump of a run: the scene tree, the stored settings and sections that game managers add.
#include <functional>
#include <string>

#include "platform/scene/reflect.h"

namespace StateDump {
// A named section filled when the dump is written (the map, the units, the pools...).
void AddSection(const std::string& name, std::function<Json()> fill);
void RemoveSection(const std::string& name);
Json DumpObject(const SceneObject* o);
Json Build();
bool Write(const std::string& path, std::string* error = nullptr);
}  // namespace StateDump
