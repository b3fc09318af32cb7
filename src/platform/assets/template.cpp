/*
 * Turns authored JSON into object trees in three stages. The JSON is first marked with its origin
 * and merged with the bases it names; the merged tree is then compiled into nodes whose component
 * fields have become setter functions; instantiating builds the objects and runs those setters on
 * them. Merged files, compiled templates and compiled scenes have separate caches, which
 * ClearCache empties together. Scene files take the same path, each top-level object compiled as a
 * template of its own. Layer and tag names are checked while compiling, so the project settings
 * have to be loaded first.
 */
#include "platform/assets/template.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/json_asset.h"
#include "platform/assets/resources.h"
#include "platform/base/resets.h"
#include "platform/scene/layers.h"
#include "platform/scene/world.h"

namespace {
using reflect::CompileContext;

// Holds a template under its resolved path and also under each name it was asked for by; these
// entries share one object.
std::unordered_map<std::string, std::shared_ptr<Template>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Template>> c;
    return c;
}
// The template files whose bases are being merged, outermost first: a base that leads back to one
// of them is a cycle.
std::vector<std::string>& Merging() {
    static std::vector<std::string> paths;
    return paths;
}

// Keyed by resolved path. Holds trees after their bases are merged but before compiling, so
// templates sharing a base merge that base once.
std::unordered_map<std::string, Json>& MergedCache() {
    static std::unordered_map<std::string, Json> c;
    return c;
}
// Compiled scenes by resource path; cleared with the templates, as another resource folder may
// hold a scene of the same name.
std::unordered_map<std::string, std::vector<std::shared_ptr<Template>>>& SceneCache() {
    static std::unordered_map<std::string, std::vector<std::shared_ptr<Template>>> c;
    return c;
}

// The key that carries a node's or component's origin through merging. CompileNode skips it, so it
// never counts as an unknown key or field.
const char* const kSrc = "$src";

// Marks every node and component with the file and pointer it came from, for error messages.
void Annotate(Json& node, const std::string& file, const std::string& ptr) {
    if (!node.is_object()) return;
    // The mark is file, '#', JSON pointer: the first component of the second child gets
    // "Prefabs/A.json#/children/1/components/0".
    node[kSrc] = file + "#" + ptr;
    if (auto c = node.find("components"); c != node.end() && c->is_array())
        for (size_t i = 0; i < c->size(); i++)
            if ((*c)[i].is_object()) (*c)[i][kSrc] = file + "#" + ptr + "/components/" + std::to_string(i);
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
        for (size_t i = 0; i < ch->size(); i++) Annotate((*ch)[i], file, ptr + "/children/" + std::to_string(i));
}

// Splits a mark back into file and pointer. A node without one gets the fallback file and an empty
// pointer, which CompileNode takes as a sign to use the list position instead.
CompileContext ContextOf(const Json& node, const std::string& fallbackFile) {
    if (auto s = node.find(kSrc); s != node.end() && s->is_string()) {
        std::string v = s->get<std::string>();
        size_t hash = v.find('#');
        return {v.substr(0, hash), v.substr(hash + 1)};
    }
    return {fallbackFile, ""};
}

Json Expand(const Json& node, int depth);

// Lays an overriding node over an already expanded base, changing the base in place. Components
// are matched by type and children by name; the remove lists take entries out of the base. Any
// other key, the origin mark included, replaces the base's value whole.
void MergeInto(Json& base, const Json& over, int depth) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& k = it.key();
        if (k == "base") continue;
        if (k == "components" && it->is_array()) {
            Json& bc = base["components"];
            if (!bc.is_array()) bc = Json::array();
            std::vector<bool> used(bc.size(), false);
            for (auto& oc : *it) {
                bool merged = false;
                if (oc.is_object() && oc.contains("type"))
                    for (size_t i = 0; i < bc.size(); i++)
                        if (!used[i] && bc[i].is_object() && bc[i].value("type", Json()) == oc["type"]) {
                            // Fields are replaced one by one, so those the override leaves out
                            // keep the base's value. A list or object inside a field is not merged
                            // further.
                            for (auto f = oc.begin(); f != oc.end(); ++f) bc[i][f.key()] = f.value();
                            used[i] = merged = true;
                            break;
                        }
                if (!merged) bc.push_back(oc);
            }
        } else if (k == "children" && it->is_array()) {
            Json& bch = base["children"];
            if (!bch.is_array()) bch = Json::array();
            for (auto& och : *it) {
                bool merged = false;
                // A child that names its own base is added as a new child, even when the base
                // already has one of that name.
                if (och.is_object() && och.contains("name") && !och.contains("base"))
                    for (auto& b : bch)
                        if (b.is_object() && b.value("name", Json()) == och["name"]) {
                            MergeInto(b, och, depth + 1);
                            merged = true;
                            break;
                        }
                // Children already in the base were expanded when it was loaded; an added one
                // still has its own bases to resolve.
                if (!merged) bch.push_back(Expand(och, depth + 1));
            }
        } else if (k == "removeChildren" && it->is_array()) {
            Json& bch = base["children"];
            if (bch.is_array())
                for (auto& n : *it) {
                    // Drops every child of that name, not just the first.
                    Json kept = Json::array();
                    for (auto& b : bch)
                        if (!(b.is_object() && b.value("name", Json()) == n)) kept.push_back(b);
                    bch = kept;
                }
        } else if (k == "removeComponents" && it->is_array()) {
            Json& bc = base["components"];
            if (bc.is_array())
                for (auto& t : *it) {
                    Json kept = Json::array();
                    for (auto& c : bc)
                        if (!(c.is_object() && c.value("type", Json()) == t)) kept.push_back(c);
                    bc = kept;
                }
        } else {
            base[k] = it.value();
        }
    }
}

// Returns a tree with no "base" left in it or its children. A node with a base starts from the
// merged base and is laid over it; a node without one is copied and only its children are
// expanded.
Json Expand(const Json& node, int depth) {
    CompileContext cx = ContextOf(node, "?");
    // The depth starts again at 0 for each file LoadMerged opens, so this bounds nesting within
    // one file. Loops across files are caught by the Merging() check below.
    if (depth > 32) cx.Fail("templates nest more than 32 deep (a base that names itself?)");
    if (!node.is_object()) cx.Fail("expected an object node");
    Json out;
    if (auto b = node.find("base"); b != node.end()) {
        if (!b->is_string()) cx.At("base").Fail("expected the base template's path");
        std::string baseName = b->get<std::string>();
        std::string basePath;
        try {
            basePath = Template::ResolvePath(baseName);
        } catch (const std::exception&) {
            cx.At("base").Fail("a template file named '" + baseName + "'");
        }
        const auto& merging = Merging();
        // Has to come before LoadMerged, which caches a file only after expanding it and would
        // recurse without end on a cycle. If A is based on B and B on A, the message ends in "A ->
        // B -> A".
        if (auto at = std::find(merging.begin(), merging.end(), basePath); at != merging.end()) {
            std::string chain;
            for (auto it = at; it != merging.end(); ++it) chain += *it + " -> ";
            cx.At("base").Fail("a base that does not lead back to itself, got the cycle " + chain + basePath);
        }
        // A copy of the cached tree, so the overrides merged into it do not reach other users of
        // the same base.
        out = Template::LoadMerged(baseName);
        MergeInto(out, node, depth);
        // Errors about this node now point to the file that overrides, not to its base.
        out[kSrc] = node.value(kSrc, Json());
        return out;
    }
    out = node;
    if (auto ch = out.find("children"); ch != out.end() && ch->is_array())
        for (auto& c : *ch) c = Expand(c, depth + 1);
    return out;
}

Vector3 ReadVec(const Json& j, CompileContext cx, Vector3 def) {
    // A lone number sets only z, so "rotation": 90 becomes (0, 0, 90). With two numbers z keeps
    // its default.
    if (float z = 0; reflect::ToAuthoredFloat(j, z)) return {def.x, def.y, z};
    static const char* keys[] = {"x", "y", "z"};
    float f[3] = {def.x, def.y, def.z};
    if (!reflect::ReadFloats(j, keys, f, 2, 3)) cx.Fail("expected [x, y] or [x, y, z]");
    return {f[0], f[1], f[2]};
}

// Checks a merged node strictly and compiles it. An unknown key or field is an error, so a
// misspelt one is reported at load instead of being ignored.
Template::Node CompileNode(const Json& node, const std::string& file) {
    CompileContext cx = ContextOf(node, file);
    if (!node.is_object()) cx.Fail("expected an object node");
    Template::Node n;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& k = it.key();
        CompileContext kc = cx.At(k);
        const Json& v = it.value();
        // The remove lists act only while merging over a base; left in a node without one, they
        // have no effect.
        if (k == kSrc || k == "removeChildren" || k == "removeComponents") continue;
        if (k == "name") {
            if (!v.is_string()) kc.Fail("expected a name");
            n.name = v.get<std::string>();
        } else if (k == "layer") {
            if (v.is_number_integer()) {
                // Out-of-range numbers become 32 (or -1), refused below with the others.
                int64_t raw = v.is_number_unsigned() ? int64_t(std::min<uint64_t>(v.get<uint64_t>(), 32)) : v.get<int64_t>();
                // Clamped before narrowing to int: 4294967301 would otherwise wrap to 5 and pass
                // as a valid layer.
                n.layer = int(std::clamp<int64_t>(raw, -1, 32));
            } else if (v.is_string()) {
                // Looked up once, here. The number stays in the compiled template, so a later
                // change of layer names has no effect on it until it is compiled again.
                n.layer = Layers::NameToLayer(v.get<std::string>());
                if (n.layer < 0) kc.Fail("a layer named in ProjectSettings, got '" + v.get<std::string>() + "'");
            } else kc.Fail("expected a layer name or number");
            if (n.layer < 0 || n.layer > 31) kc.Fail("a layer from 0 to 31");
        } else if (k == "tag") {
            if (!v.is_string()) kc.Fail("expected a tag");
            n.tag = v.get<std::string>();
            if (!Layers::IsTag(n.tag)) kc.Fail("a tag named in ProjectSettings, got '" + n.tag + "'");
        } else if (k == "active") {
            if (!v.is_boolean()) kc.Fail("expected true or false");
            n.active = v.get<bool>();
        } else if (k == "position") {
            n.position = ReadVec(v, kc, {});
        } else if (k == "rotation") {
            n.rotation = ReadVec(v, kc, {});
        } else if (k == "scale") {
            n.scale = ReadVec(v, kc, {1, 1, 1});
        } else if (k == "components") {
            if (!v.is_array()) kc.Fail("expected a list of components");
            for (size_t i = 0; i < v.size(); i++) {
                const Json& c = v[i];
                CompileContext cc = ContextOf(c, file);
                // An entry without a mark, such as one that is not an object, is reported by its
                // place in the merged list.
                if (cc.pointer.empty()) cc = kc.At(i);
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    cc.Fail("expected {\"type\": \"ComponentType\", ...fields}");
                std::string typeName = c["type"].get<std::string>();
                const reflect::TypeInfo* t = reflect::Registry::Find(typeName);
                if (!t || !t->isComponent) cc.At("type").Fail("a known component type, got '" + typeName + "'");
                if (!t->factory) cc.At("type").Fail("a component type that can be created, got '" + typeName + "'");
                Template::Comp comp;
                comp.type = t;
                for (auto f = c.begin(); f != c.end(); ++f) {
                    if (f.key() == "type" || f.key() == kSrc) continue;
                    CompileContext fc = cc.At(f.key());
                    // Handled before the field lookup, so a component's own field called "enabled"
                    // could not be set from a template.
                    if (f.key() == "enabled") {
                        if (!f->is_boolean()) fc.Fail("expected true or false");
                        comp.enabled = f->get<bool>();
                        continue;
                    }
                    const reflect::FieldInfo* fi = t->FindField(f.key());
                    if (!fi) fc.Fail("a field of " + typeName + ", got unknown field '" + f.key() + "'");
                    // The value is compiled once here; instances only run the resulting setter.
                    comp.setters.push_back(fi->compile(f.value(), fc));
                }
                n.components.push_back(std::move(comp));
            }
        } else if (k == "children") {
            if (!v.is_array()) kc.Fail("expected a list of child nodes");
            for (auto& ch : v) n.children.push_back(CompileNode(ch, file));
        } else {
            kc.Fail("a node key (name, layer, tag, active, position, rotation, scale, components, children, base), "
                    "got '" + k + "'");
        }
    }
    return n;
}

// A component that has been created but whose setters have not run yet. def points into the
// template, which must outlive the build.
struct Pending {
    Component* comp;
    SceneObject* obj;
    const Template::Comp* def;
};

// Creates the objects parent first and attaches their components, but sets no component fields;
// each component is queued in pending for BuildInstance.
SceneObject* BuildNode(const Template::Node& n, Transform* parent, std::vector<Pending>& pending) {
    SceneObject* o = SceneObject::Create(n.name, parent);
    o->SetLayer(n.layer);
    o->SetTag(n.tag);
    o->transform()->SetLocalPosition(n.position);
    o->transform()->SetLocalEulerAngles(n.rotation);
    o->transform()->SetLocalScale(n.scale);
    if (!n.active) o->SetActive(false);
    for (auto& c : n.components) {
        Component* comp = o->AttachComponent(std::unique_ptr<Component>(c.type->factory()));
        if (!c.enabled) comp->SetEnabled(false);
        pending.push_back({comp, o, &c});
    }
    for (auto& ch : n.children) BuildNode(ch, o->transform(), pending);
    return o;
}

// Works in two passes: the whole tree is created first, then the setters run. A setter receives
// the root, so it can refer to an object that comes later in the tree than its own.
SceneObject* BuildInstance(const Template& t, Transform* parent, const Vector3* pos, const float* rotZ) {
    World& w = World::Get();
    w.BeginBuild();
    std::vector<Pending> pending;
    SceneObject* root = BuildNode(t.root(), parent, pending);
    try {
        reflect::InstanceContext ic;
        ic.root = root;
        ic.file = t.path();
        for (auto& p : pending) {
            ic.self = p.obj;
            for (auto& s : p.def->setters) s(static_cast<void*>(p.comp), ic);
        }
    } catch (...) {
        // Closes the build with an empty list, so BeginBuild keeps its matching EndBuild, then
        // removes the half-set tree before passing the error on.
        w.EndBuild({});
        DestroyImmediate(root);
        throw;
    }
    // Applied after the setters and before the build ends. Without these arguments the template's
    // own local placement stands.
    if (pos) root->transform()->SetPosition(*pos);
    if (rotZ) root->transform()->SetRotation(*rotZ);
    w.EndBuild({root});
    return root;
}
}  // namespace

// Turns a refused path into a LoadError, so callers see one kind of error for a bad name.
std::string Template::ResolvePath(const std::string& nameOrPath) {
    std::string p;
    try {
        p = Resources::FindByName("Prefabs", nameOrPath, {".json"});
    } catch (const PathError& e) {
        throw LoadError(nameOrPath, "", e.what());
    }
    if (p.empty()) throw LoadError(nameOrPath, "", "a template file (searched Prefabs/ and the resource root)");
    return p;
}

Json Template::LoadMerged(const std::string& nameOrPath) {
    std::string path = ResolvePath(nameOrPath);
    auto& mc = MergedCache();
    if (auto it = mc.find(path); it != mc.end()) return it->second;
    Json j = LoadJsonAsset(path);
    Annotate(j, path, "");
    Merging().push_back(path);
    // Pops the path on a throw as well. Left behind, it would make the next load of the same file
    // report a cycle that is not there.
    struct Done {
        ~Done() { Merging().pop_back(); }
    } done;
    Json merged = Expand(j, 0);
    // Reached only when expanding succeeded, so a file that failed is read afresh next time.
    mc[path] = merged;
    return merged;
}

std::shared_ptr<Template> Template::Load(const std::string& nameOrPath) {
    auto& c = Cache();
    if (auto it = c.find(nameOrPath); it != c.end()) return it->second;
    std::string path = ResolvePath(nameOrPath);
    // The file was already compiled under another name: the new name is added to the cache and
    // shares that template.
    if (auto it = c.find(path); it != c.end()) return c[nameOrPath] = it->second;
    auto t = std::make_shared<Template>();
    t->path_ = path;
    t->root_ = CompileNode(LoadMerged(path), path);
    c[path] = t;
    c[nameOrPath] = t;
    return t;
}

// Compiles a node held in memory, without caching the result. The file serves for messages and as
// the template's path; marks already on the node are kept, as they name the true origin.
std::shared_ptr<Template> Template::FromJson(const Json& node, const std::string& file) {
    Json j = node;
    if (!j.contains(kSrc)) Annotate(j, file, "");
    auto t = std::make_shared<Template>();
    t->path_ = file;
    t->root_ = CompileNode(Expand(j, 0), file);
    return t;
}

// Drops only the caches' hold on the templates. A TemplateRef that has already resolved goes on
// returning the one it has.
void Template::ClearCache() {
    Cache().clear();
    MergedCache().clear();
    SceneCache().clear();
}

const std::string& Template::name() const { return root_.name; }

SceneObject* Template::Instantiate(Transform* parent) const { return BuildInstance(*this, parent, nullptr, nullptr); }

SceneObject* Template::Instantiate(Vector3 position, float rotationZ, Transform* parent) const {
    return BuildInstance(*this, parent, &position, &rotationZ);
}

// Loads on first use instead of while compiling, which lets two templates refer to each other. An
// empty name gives null.
std::shared_ptr<Template> TemplateRef::Get() const {
    if (!cached_ && !name.empty()) cached_ = Template::Load(name);
    return cached_;
}

reflect::Setter<TemplateRef> reflect::Codec<TemplateRef>::Compile(const Json& j, CompileContext& cx) {
    if (j.is_null()) return [](TemplateRef& d, InstanceContext&) { d = TemplateRef{}; };
    const std::string prefix = "template:";
    if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0) cx.Fail("expected \"template:Name\" or null");
    std::string name = j.get<std::string>().substr(prefix.size());
    // Only checks the file exists: templates may name each other in cycles.
    if (Resources::FindByName("Prefabs", name, {".json"}).empty()) cx.Fail("a template named '" + name + "'");
    return [name](TemplateRef& d, InstanceContext&) {
        // Starts from a fresh reference, so a template resolved under an earlier name is not kept.
        d = TemplateRef{};
        d.name = name;
    };
}

namespace SceneFiles {
// Compiles a scene file on its first use and instantiates its objects in file order. Later builds
// of the same scene reuse the compiled templates without reading the file again.
void Build(const std::string& sceneName) {
    std::string path = Resources::FindByName("Scenes", sceneName, {".json"});
    if (path.empty()) throw LoadError("Scenes/" + sceneName, "", "a scene file");
    auto& compiled = SceneCache();
    auto it = compiled.find(path);
    if (it == compiled.end()) {
        Json j = LoadJsonAsset(path);
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
            throw LoadError(path, "", "{\"objects\": [...]}");
        std::vector<std::shared_ptr<Template>> roots;
        for (size_t i = 0; i < j["objects"].size(); i++) {
            Json node = j["objects"][i];
            Annotate(node, path, "/objects/" + std::to_string(i));
            auto t = std::make_shared<Template>(*Template::FromJson(node, path));
            roots.push_back(t);
        }
        // Stored only after every object has compiled, so a scene with an error leaves nothing in
        // the cache.
        it = compiled.emplace(path, std::move(roots)).first;
    }
    for (auto& t : it->second) t->Instantiate();
}

// Has to run before the world is asked to load a scene by name.
void Install() {
    World::Get().SetSceneLoader([](const std::string& name, Scene&) { Build(name); });
}
}  // namespace SceneFiles

namespace {
// Initialised for its side effect: it registers ClearCache with the shared resets. The value
// itself is not read.
[[maybe_unused]] const bool kResetJoined = Resets::Join("template cache", [] { Template::ClearCache(); });
}  // namespace
