/*
 * Builds one JSON picture of the running game and writes it to a file. Build takes the frame, time
 * and active scene, walks the object tree from its roots through DumpObject, then adds the stored
 * settings and calls each registered section. Section callbacks run at dump time, so whatever they
 * capture must outlive their registration or be removed first.
 */
#include "platform/runtime/state_dump.h"

#include <fstream>
#include <map>

#include "platform/storage/settings.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace {
std::map<std::string, std::function<Json()>>& Sections() {
    static std::map<std::string, std::function<Json()>> s;
    return s;
}

// A component without reflection data is still listed, under its typeid name and without fields.
Json DumpComponent(const Component* c) {
    Json j = Json::object();
    const reflect::TypeInfo* t = reflect::Registry::Of(c);
    j["type"] = t ? t->name : std::string(typeid(*c).name());
    j["enabled"] = c->enabled();
    if (t) {
        Json fields = Json::object();
        for (const reflect::FieldInfo* f : t->AllFields())
            fields[f->name] = f->dump(static_cast<const void*>(c));
        if (!fields.empty()) j["fields"] = fields;
    }
    return j;
}
}  // namespace

namespace StateDump {
// Adding a name again replaces its callback.
void AddSection(const std::string& name, std::function<Json()> fill) { Sections()[name] = std::move(fill); }
void RemoveSection(const std::string& name) { Sections().erase(name); }

Json DumpObject(const SceneObject* o) {
    Json j = Json::object();
    j["name"] = o->name();
    j["id"] = o->GetInstanceID();
    j["active"] = o->activeSelf();
    j["layer"] = o->layer();
    // Default or empty values are left out from here on, so a missing tag, scale, components or
    // children key means the default.
    if (o->tag() != "Untagged") j["tag"] = o->tag();
    Vector3 p = o->transform()->position();
    j["position"] = Json::array({p.x, p.y});
    j["rotation"] = o->transform()->rotation();
    // Only where something resized or mirrored it.
    Vector3 s = o->transform()->localScale();
    if (s.x != 1 || s.y != 1) j["scale"] = Json::array({s.x, s.y});
    Json comps = Json::array();
    for (auto& c : o->components()) comps.push_back(DumpComponent(c.get()));
    if (!comps.empty()) j["components"] = comps;
    Json children = Json::array();
    // Recurses, so each child is nested inside its parent and only roots appear at the top level.
    for (const Transform* c : o->transform()->children()) children.push_back(DumpObject(c->gameObject()));
    if (!children.empty()) j["children"] = children;
    return j;
}

Json Build() {
    Json j = Json::object();
    j["frame"] = Time::frameCount;
    j["time"] = Time::time;
    World& w = World::Get();
    j["scene"] = w.activeScene() ? w.activeScene()->name() : "";
    Json roots = Json::array();
    for (SceneObject* r : w.AllRoots()) roots.push_back(DumpObject(r));
    j["objects"] = roots;
    Json settings = Json::object();
    for (auto& [k, v] : StoredSettings::All()) settings[k] = v;
    j["settings"] = settings;
    // Sections share the top level with the keys above, so one named "time" or "objects" would
    // overwrite that entry.
    for (auto& [name, fill] : Sections()) j[name] = fill();
    return j;
}

bool Write(const std::string& path, std::string* error) {
    // Opened before Build, so a bad path fails without walking the scene.
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    out << Build().dump(2) << "\n";
    return bool(out);
}
}  // namespace StateDump
