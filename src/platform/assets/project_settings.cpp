/*
 * Reads the settings asset, checks its shape, passes it to the layer tables and remembers the
 * result for later callers.
 */
#include "platform/assets/project_settings.h"

#include "platform/assets/json_asset.h"
#include "platform/scene/layers.h"

namespace {
ProjectSettingsInfo& Info() {
    static ProjectSettingsInfo i;
    return i;
}
}  // namespace

namespace ProjectSettings {
ProjectSettingsInfo Load() {
    const std::string path = "ProjectSettings.json";
    ProjectSettingsInfo info;
    info.raw = LoadJsonAsset(path);
    if (!info.raw.is_object()) throw LoadError(path, "", "an object");
    auto s = info.raw.find("startScene");
    if (s != info.raw.end() && !s->is_string()) throw LoadError(path, "/startScene", "a scene name");
    info.startScene = s != info.raw.end() ? s->get<std::string>() : "EngineDemo";
    Layers::Reset();
    Layers::Load(info.raw);
    // Stored only once the steps above have succeeded, so a load that throws leaves Current() on
    // the earlier settings.
    Info() = info;
    return info;
}

const ProjectSettingsInfo& Current() { return Info(); }
}  // namespace ProjectSettings
