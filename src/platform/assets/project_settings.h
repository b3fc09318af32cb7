#pragma once
// The project settings asset (ProjectSettings.json at the resource root): layer names, tags,
// sorting layers, the collision matrix and the first scene.
#include <string>

#include "platform/scene/reflect.h"

struct ProjectSettingsInfo {
    std::string startScene;
    Json raw;  // the whole asset, for modules that read their own keys
};

namespace ProjectSettings {
// Reads the asset and applies the layer, tag and sorting-layer names; throws LoadError when malformed.
ProjectSettingsInfo Load();
const ProjectSettingsInfo& Current();
}  // namespace ProjectSettings
