#include "platform/assets/project_settings.h"

#include "platform/assets/resources.h"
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
    auto text = Resources::ReadText(path);
    if (!text) throw LoadError(path, "", "the project settings file at the resource root");
    ProjectSettingsInfo info;
    try {
        info.raw = Json::parse(*text);
    } catch (const Json::parse_error& e) {
        throw LoadError(path, "", std::string("valid JSON: ") + e.what());
    }
    if (!info.raw.is_object()) throw LoadError(path, "", "an object");
    auto s = info.raw.find("startScene");
    if (s != info.raw.end() && !s->is_string()) throw LoadError(path, "/startScene", "a scene name");
    info.startScene = s != info.raw.end() ? s->get<std::string>() : "EngineDemo";
    Layers::Reset();
    Layers::Load(info.raw);
    Info() = info;
    return info;
}

const ProjectSettingsInfo& Current() { return Info(); }
}  // namespace ProjectSettings
