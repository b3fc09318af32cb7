/*
 * Holds the registered types and the non-template half of turning authored JSON into setters that
 * write into live objects. Work runs in two phases: JSON is checked once, throwing LoadError with
 * the file and pointer, and the resulting setters then run for an instance, where references are
 * finally looked up. Types name their base by string, so walking a base chain goes back through
 * the registry at every step. Dumping follows the same field lists in the opposite direction.
 */
#include "platform/scene/reflect.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include "platform/scene/world.h"

namespace reflect {

namespace {
// Both maps point into the deque, so entries may only be appended; erasing one would leave
// dangling pointers.
struct RegistryData {
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, so registrations that run during static initialization find it ready
// whatever order the source files initialize in.
RegistryData& Data() {
    static RegistryData d;
    return d;
}
bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative char values other than EOF.
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

// Returns the stored entry. When the name is already taken, the new info is dropped whole, fields
// and methods included.
TypeInfo* Registry::Add(TypeInfo info) {
    auto& d = Data();
    // Registering from a header reaches here once per file that includes it: the first one wins.
    if (auto it = d.byName.find(info.name); it != d.byName.end()) return it->second;
    d.types.push_back(std::move(info));
    // From here on use the stored copy, because info has been moved from.
    TypeInfo* t = &d.types.back();
    d.byName[t->name] = t;
    // emplace keeps an existing entry, so a C++ type registered under two names is reported by
    // Of() under the first, while Find() knows both.
    d.byType.emplace(t->type, t);
    return t;
}

const TypeInfo* Registry::Find(const std::string& name) {
    auto& d = Data();
    auto it = d.byName.find(name);
    return it == d.byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Of(std::type_index t) {
    auto& d = Data();
    auto it = d.byType.find(t);
    return it == d.byType.end() ? nullptr : it->second;
}

// typeid on the dereferenced pointer gives the dynamic type. The match is exact: an unregistered
// subclass yields null even if its base is registered.
const TypeInfo* Registry::Of(const Component* c) { return c ? Of(typeid(*c)) : nullptr; }

std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : Data().types) out.push_back(&t);
    return out;
}

Component* Registry::FindComponent(const SceneObject* obj, const TypeInfo* type) {
    if (!obj || !type) return nullptr;
    for (auto& c : obj->components()) {
        const TypeInfo* t = Of(c.get());
        if (t && t->IsA(type)) return c.get();
    }
    return nullptr;
}

// Looked up on each call instead of cached, so a type may register before its base. An unknown
// base name simply ends the chain, which is how records, whose base is "void", stop.
const TypeInfo* TypeInfo::base() const { return baseName.empty() ? nullptr : Registry::Find(baseName); }

// Comparing addresses is enough because the registry keeps one entry per name. A null other gives
// false.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == other) return true;
    return false;
}

// Searches from the type towards its base, so a derived field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base()) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain was collected derived first, so walking it backwards puts base fields at the
    // front.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

// ---- enums ----

EnumTable MakeEnumTable(std::string_view names, std::vector<long long> values) {
    EnumTable t;
    t.values = std::move(values);
    // The text "NONE, MONSTER" becomes the names NONE and MONSTER, which pair with values by
    // index.
    std::string cur;
    for (char ch : names) {
        if (ch == ',') {
            t.names.push_back(cur);
            cur.clear();
        } else if (!std::isspace(static_cast<unsigned char>(ch))) {
            cur += ch;
        }
    }
    // The last name has no comma after it, so it is added here; a trailing comma adds nothing.
    if (!cur.empty()) t.names.push_back(cur);
    return t;
}

// Leaves out untouched when nothing matches.
bool EnumTable::Parse(std::string_view text, long long& out) const {
    for (size_t i = 0; i < names.size() && i < values.size(); i++)
        if (IEquals(names[i], text)) {
            out = values[i];
            return true;
        }
    return false;
}

// When two names share a value, the one listed first is returned.
std::string EnumTable::Name(long long v) const {
    for (size_t i = 0; i < names.size() && i < values.size(); i++)
        if (values[i] == v) return names[i];
    return std::to_string(v);
}

// ---- vectors and colours ----

bool ReadFloats(const Json& j, const char* const* keys, float* out, int minCount, int maxCount) {
    // Entries past the end of a shorter array keep the caller's defaults. After a false return,
    // out may be partly written.
    if (j.is_array()) {
        if (int(j.size()) < minCount || int(j.size()) > maxCount) return false;
        for (size_t i = 0; i < j.size(); i++) {
            if (!ToAuthoredFloat(j[i], out[i])) return false;
        }
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < maxCount; i++) {
            auto it = j.find(keys[i]);
            if (it == j.end()) continue;
            if (!ToAuthoredFloat(*it, out[i])) return false;
        }
        // Unknown keys are refused, so {"x": 1, "y": 2, "w": 3} fails for a Vector3 instead of
        // silently losing w.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (int i = 0; i < maxCount; i++) known |= it.key() == keys[i];
            if (!known) return false;
        }
        // Every component up to minCount must be written: {"x": 5} is not a vector.
        for (int i = 0; i < minCount; i++)
            if (!j.contains(keys[i])) return false;
        return true;
    }
    return false;
}

Setter<Vector2> Codec<Vector2>::Compile(const Json& j, CompileContext& cx) {
    static const char* keys[] = {"x", "y"};
    float f[2] = {0, 0};
    if (!ReadFloats(j, keys, f, 2, 2)) cx.Fail("expected [x, y]");
    Vector2 v{f[0], f[1]};
    return [v](Vector2& d, InstanceContext&) { d = v; };
}

// The third number is optional: [4, 5] gives (4, 5, 0).
Setter<Vector3> Codec<Vector3>::Compile(const Json& j, CompileContext& cx) {
    static const char* keys[] = {"x", "y", "z"};
    float f[3] = {0, 0, 0};
    if (!ReadFloats(j, keys, f, 2, 3)) cx.Fail("expected [x, y] or [x, y, z]");
    Vector3 v{f[0], f[1], f[2]};
    return [v](Vector3& d, InstanceContext&) { d = v; };
}

bool ParseColor(const Json& j, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
        // Every digit is checked first because stoi would throw on "zz" and accept "1g" as 1.
        for (size_t i = 1; i < s.size(); i++)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        // For "#ff8000" the pairs at 1, 3 and 5 give 255, 128 and 0, and alpha becomes 255.
        auto byte = [&](size_t i) { return uint8_t(std::stoi(s.substr(i, 2), nullptr, 16)); };
        out = Color::FromBytes(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
        return true;
    }
    static const char* keys[] = {"r", "g", "b", "a"};
    // Alpha starts at 1, so [r, g, b] comes out opaque.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, keys, f, 3, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

Setter<Color> Codec<Color>::Compile(const Json& j, CompileContext& cx) {
    Color c;
    if (!ParseColor(j, c)) cx.Fail("expected a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1");
    return [c](Color& d, InstanceContext&) { d = c; };
}

Setter<Rect> Codec<Rect>::Compile(const Json& j, CompileContext& cx) {
    static const char* keys[] = {"x", "y", "width", "height"};
    float f[4] = {0, 0, 0, 0};
    if (!ReadFloats(j, keys, f, 4, 4)) cx.Fail("expected [x, y, width, height]");
    Rect r{f[0], f[1], f[2], f[3]};
    return [r](Rect& d, InstanceContext&) { d = r; };
}

// ---- references ----

RefSpec ParseRef(const Json& j, CompileContext& cx, const TypeInfo* field) {
    if (!j.is_string()) cx.Fail("expected a reference \"@Path\" or null");
    std::string s = j.get<std::string>();
    if (s.empty() || s[0] != '@') cx.Fail("expected a reference starting with '@'");
    RefSpec r;
    r.pointer = cx.pointer;
    std::string_view body(s);
    body.remove_prefix(1);
    // The first ':' ends the path: "@A/B:Balance" gives path "A/B" and type "Balance", while
    // "@:Balance" gives "." and so means the object itself.
    size_t colon = body.find(':');
    std::string_view path = body.substr(0, colon);
    r.path = std::string(path.empty() ? std::string_view(".") : path);
    if (colon == std::string_view::npos) return r;
    r.typeName = std::string(body.substr(colon + 1));
    r.type = Registry::Find(r.typeName);
    if (!r.type || !r.type->isComponent) cx.Fail("a component type after ':', got '" + r.typeName + "'");
    // Checked while compiling, so a wrong type is reported before any instance is built.
    if (field && !r.type->IsA(field)) cx.Fail("a type that is a " + field->name + " after ':', got '" + r.typeName + "'");
    return r;
}

// Called from setters, so ic must already describe the instance. The result is never null, since
// FailRef throws.
SceneObject* ResolveRefObject(const RefSpec& def, InstanceContext& ic) {
    SceneObject* o = ic.Resolve(def.path);
    if (!o) FailRef(ic, def, "no object at this path");
    if (def.type && !Registry::FindComponent(o, def.type)) FailRef(ic, def, "the object has no " + def.typeName);
    return o;
}

SceneObject* InstanceContext::Resolve(const std::string& path) const {
    if (path.empty() || path == ".") return self;
    if (path[0] == '/') {
        if (root && path.size() == 1) return root;
        if (root)
            if (Transform* t = root->transform()->Find(path.substr(1))) return t->gameObject();
        // Not in the instance: "/Root/Child" names an object of the loaded scenes (built earlier).
        std::string rest = path.substr(1);
        // "/Hall/Door" splits into the root name "Hall" and the path "Door" below it; "/Hall"
        // alone names the root itself.
        size_t slash = rest.find('/');
        std::string first = rest.substr(0, slash);
        for (SceneObject* r : World::Get().AllRoots()) {
            // The instance's own root is skipped, as paths into it leave out its name. Roots may
            // share a name, so a miss below one moves on to the next.
            if (r == root || r->name() != first) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform()->Find(rest.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }
    // self is null when a method argument is decoded outside any instance, as DecodeArg does.
    if (!self) return nullptr;
    Transform* t = self->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Takes the pointer saved in the RefSpec, because the compile context that knew it is gone by the
// time an instance is built.
void FailRef(const InstanceContext& ic, const RefSpec& def, const std::string& expected) {
    std::string from = ic.self ? " from " + ic.self->Path() : "";
    throw LoadError(ic.file, def.pointer, "reference @" + def.path + from + ": " + expected);
}

// A missing object dumps as null, which the Ref codec reads back as an empty reference.
Json DumpObjectRef(const SceneObject* o) { return o ? Json(o->Path()) : Json(); }

// ---- records ----

const TypeInfo& StructInfoOrFail(std::type_index t, CompileContext& cx) {
    const TypeInfo* info = Registry::Of(t);
    if (!info) cx.Fail(std::string("a record type that is not registered (") + t.name() + ")");
    return *info;
}

// Only keys present in the JSON get a setter, so fields left out keep the value the object already
// has. Each key compiles in its own child context, which makes an error point at the exact field.
AnySetter CompileStruct(const TypeInfo& t, const Json& j, CompileContext& cx) {
    if (!j.is_object()) cx.Fail("expected an object with the fields of " + t.name);
    std::vector<AnySetter> setters;
    for (auto it = j.begin(); it != j.end(); ++it) {
        CompileContext c = cx.At(it.key());
        const FieldInfo* f = t.FindField(it.key());
        if (!f) c.Fail("unknown field '" + it.key() + "' of " + t.name);
        setters.push_back(f->compile(it.value(), c));
    }
    // obj must be in the form FromVoid expects: a Component* for components, a T* for records.
    return [setters](void* obj, InstanceContext& ic) {
        for (auto& s : setters) s(obj, ic);
    };
}

Json DumpStruct(const TypeInfo& t, const void* obj) {
    Json o = Json::object();
    // Base fields come first, so if a derived field reuses a name, its value replaces the base
    // one.
    for (const FieldInfo* f : t.AllFields()) o[f->name] = f->dump(obj);
    return o;
}

}  // namespace reflect
