#pragma once
// Templates: authored object hierarchies (JSON under assets/) compiled once and copied at run time.
//
//   {"name": "Grenade", "base": "Prefabs/Items/ThrowableBase", "layer": "isBomb",
//    "position": [0, 0], "rotation": 0, "scale": [1, 1], "active": true, "tag": "Untagged",
//    "components": [{"type": "RigidBody", "mass": 1}, ...],
//    "children": [{"name": "Smoke", "active": false, "components": [...]}]}
//
// A variant ("base") starts from its base: its components override the base's component of the same
// type (the first not yet overridden) field by field or are added; its children merge into the
// base's child of the same name or are added; "removeChildren" / "removeComponents" list names and
// types to drop. Any node may have a base, so templates nest.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/reflect.h"

class Template {
public:
    // By resource path ("Prefabs/Items/Grenade") or short name ("Grenade", searched under Prefabs/).
    // Cached; throws LoadError on any content error.
    static std::shared_ptr<Template> Load(const std::string& nameOrPath);
    // Compiles a node that is already in memory (scenes, tests).
    static std::shared_ptr<Template> FromJson(const Json& node, const std::string& file);
    // The fully merged JSON of a template file (variants expanded).
    static Json LoadMerged(const std::string& nameOrPath);
    static std::string ResolvePath(const std::string& nameOrPath);
    static void ClearCache();

    const std::string& path() const { return path_; }
    const std::string& name() const;

    // A new instance under parent (or a root of the active scene) with the authored local pose.
    SceneObject* Instantiate(Transform* parent = nullptr) const;
    // A new instance at a world position and 2D angle.
    SceneObject* Instantiate(Vector3 position, float rotationZ, Transform* parent = nullptr) const;

    struct Comp {
        const reflect::TypeInfo* type = nullptr;
        bool enabled = true;
        std::vector<reflect::AnySetter> setters;
    };
    struct Node {
        std::string name;
        int layer = 0;
        std::string tag = "Untagged";
        bool active = true;
        Vector3 position{}, rotation{}, scale{1, 1, 1};
        std::vector<Comp> components;
        std::vector<Node> children;
    };
    const Node& root() const { return root_; }

private:
    std::string path_;
    Node root_;
};

// A template named in content ("template:X"), loaded on first use.
struct TemplateRef {
    std::string name;
    std::shared_ptr<Template> Get() const;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const TemplateRef& o) const { return name == o.name; }

private:
    mutable std::shared_ptr<Template> cached_;
};

namespace reflect {
template <> struct Codec<TemplateRef> {
    static Setter<TemplateRef> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const TemplateRef& t) { return t.name.empty() ? Json() : Json("template:" + t.name); }
};
}  // namespace reflect

// Scenes: {"name": "...", "objects": [node, ...]} under Scenes/; this installs the world's loader.
namespace SceneFiles {
void Install();
// Builds the scene's objects into the active scene.
void Build(const std::string& sceneName);
}  // namespace SceneFiles
