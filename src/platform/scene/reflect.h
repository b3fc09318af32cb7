#pragma once
// Reflection: every component type and plain record registers its name, base, authored fields and
// bindable methods, so templates, scenes and scripts can build and drive them by name.
//
//   REFLECT(Balance, Component, FIELD(restingAngle), FIELD(force), METHOD(SetForce));
//   REFLECT_STRUCT(DataObj, FIELD(CodeName), FIELD(Source));
//   REFLECT_ENUM(TabType, NONE, MONSTER, EXPLOSIVES);
//
// Field values are compiled once per template into setters; references to objects of the
// instance ("@Path", "@Path:Type") are resolved when an instance is built.
#include <any>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/object.h"

using Json = nlohmann::ordered_json;

// A content error: the file, the JSON pointer and what was expected there.
class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& file, const std::string& pointer, const std::string& expected)
        : std::runtime_error(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + expected),
          file_(file), pointer_(pointer) {}
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }

private:
    std::string file_, pointer_;
};

namespace reflect {

struct TypeInfo;

// Where in which file a value is being compiled, for error messages.
struct CompileContext {
    std::string file;
    std::string pointer;
    [[noreturn]] void Fail(const std::string& expected) const { throw LoadError(file, pointer, expected); }
    // Child context for a key or an index.
    CompileContext At(const std::string& key) const { return {file, pointer + "/" + key}; }
    CompileContext At(size_t index) const { return {file, pointer + "/" + std::to_string(index)}; }
};

// The instance being built: references resolve against it.
struct InstanceContext {
    SceneObject* root = nullptr;  // the template instance's root ("@/...")
    SceneObject* self = nullptr;  // the object holding the component ("@...")
    std::string file;
    // Path without the '@': "." self, "A/B" below self, ".." up, "/A/B" below the instance root or,
    // when not there, the loaded scenes' root object A (scene files refer across their objects so).
    SceneObject* Resolve(const std::string& path) const;
};

template <typename T> using Setter = std::function<void(T&, InstanceContext&)>;
using AnySetter = std::function<void(void*, InstanceContext&)>;

struct FieldInfo {
    std::string name;
    std::function<AnySetter(const Json&, CompileContext&)> compile;
    std::function<Json(const void*)> dump;
    // Numbers and bools only (empty otherwise): fast runtime access for animation curves.
    // Whole numbers round, bools are true from 0.5.
    std::function<void(void*, float)> setFloat;
    std::function<float(const void*)> getFloat;
};

struct MethodInfo {
    std::string name;
    int argc = 0;
    std::type_index argType = typeid(void);
    // Runtime argument: exact type, or any number for a number parameter, or Json.
    // False when the argument does not fit, or, for a method without arguments that answers true
    // or false (reportsOutcome), when the method says it failed.
    std::function<bool(void* self, const std::any& arg)> invoke;
    bool reportsOutcome = false;
    // Authored argument, decoded once when the template is compiled.
    std::function<std::any(const Json&, CompileContext&)> compileArg;
};

struct TypeInfo {
    std::string name;
    std::string baseName;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<Component*()> factory;  // components with a default constructor
    std::function<std::shared_ptr<void>()> makeStruct;  // plain records
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const TypeInfo* base() const;
    bool IsA(const TypeInfo* other) const;
    const FieldInfo* FindField(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n) const;
    // All fields, base first.
    std::vector<const FieldInfo*> AllFields() const;
};

class Registry {
public:
    static TypeInfo* Add(TypeInfo info);
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Of(std::type_index t);
    static const TypeInfo* Of(const Component* c);
    static std::vector<const TypeInfo*> All();
    // First component of obj that is the type or derives from it.
    static Component* FindComponent(const SceneObject* obj, const TypeInfo* type);
};

// ---- enums ----

template <typename E> struct EnumTraits {
    static constexpr bool registered = false;
};

struct EnumTable {
    std::vector<std::string> names;
    std::vector<long long> values;
    // Case-insensitive; false when unknown.
    bool Parse(std::string_view text, long long& out) const;
    std::string Name(long long v) const;
};
EnumTable MakeEnumTable(std::string_view names, std::vector<long long> values);

// ---- codecs ----

// The primary codec serves plain records registered with REFLECT_STRUCT; the others are below.
AnySetter CompileStruct(const TypeInfo& t, const Json& j, CompileContext& cx);
Json DumpStruct(const TypeInfo& t, const void* obj);
const TypeInfo& StructInfoOrFail(std::type_index t, CompileContext& cx);

template <typename T, typename = void> struct Codec {
    static_assert(std::is_class_v<T> && !std::is_base_of_v<Object, T>,
                  "field type has no codec: use a Ref<> for objects and components");
    static Setter<T> Compile(const Json& j, CompileContext& cx) {
        const TypeInfo& t = StructInfoOrFail(typeid(T), cx);
        AnySetter s = CompileStruct(t, j, cx);
        return [s](T& dst, InstanceContext& ic) { s(&dst, ic); };
    }
    static Json Dump(const T& v) {
        const TypeInfo* t = Registry::Of(typeid(T));
        return t ? DumpStruct(*t, &v) : Json();
    }
};

// Authored numbers: finite and at most 1e9 either way, so no field can carry an infinity or an
// overflow into the physics. False for anything else.
inline constexpr const char* AuthoredFloatRange = "a finite number between -1e9 and 1e9";
inline bool ToAuthoredFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
    out = static_cast<float>(d);
    return true;
}

// Numbers and bools.
template <typename T> struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static Setter<T> Compile(const Json& j, CompileContext& cx) {
        T v{};
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) cx.Fail("expected true or false");
            v = j.get<bool>();
        } else {
            if (!j.is_number()) cx.Fail("expected a number");
            if constexpr (std::is_integral_v<T>) {
                if (!j.is_number_integer()) cx.Fail("expected a whole number");
                bool fits = j.is_number_unsigned()
                                ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                                : std::in_range<T>(j.get<int64_t>());
                if (!fits) cx.Fail("a whole number that fits the field");
                v = j.get<T>();
            } else {
                float f = 0;
                if (!ToAuthoredFloat(j, f)) cx.Fail(AuthoredFloatRange);
                v = static_cast<T>(f);
            }
        }
        return [v](T& dst, InstanceContext&) { dst = v; };
    }
    static Json Dump(const T& v) { return v; }
};

template <> struct Codec<std::string> {
    static Setter<std::string> Compile(const Json& j, CompileContext& cx) {
        if (!j.is_string()) cx.Fail("expected a string");
        std::string v = j.get<std::string>();
        return [v](std::string& dst, InstanceContext&) { dst = v; };
    }
    static Json Dump(const std::string& v) { return v; }
};

template <typename E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Setter<E> Compile(const Json& j, CompileContext& cx) {
        static_assert(EnumTraits<E>::registered, "enum field without REFLECT_ENUM");
        long long v = 0;
        const EnumTable& t = EnumTraits<E>::Table();
        if (j.is_number_integer()) v = j.get<long long>();
        else if (!j.is_string() || !t.Parse(j.get<std::string>(), v)) {
            std::string all;
            for (auto& n : t.names) all += (all.empty() ? "" : ", ") + n;
            cx.Fail("expected one of " + all);
        }
        E e = static_cast<E>(v);
        return [e](E& dst, InstanceContext&) { dst = e; };
    }
    static Json Dump(const E& v) { return EnumTraits<E>::Table().Name(static_cast<long long>(v)); }
};

// Vectors and colours: [x, y(, z)] or {"x":..,"y":..}; colours also "#rrggbb(aa)".
bool ReadFloats(const Json& j, const char* const* keys, float* out, int minCount, int maxCount);
template <> struct Codec<Vector2> {
    static Setter<Vector2> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const Vector2& v) { return Json::array({v.x, v.y}); }
};
template <> struct Codec<Vector3> {
    static Setter<Vector3> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <> struct Codec<Color> {
    static Setter<Color> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
bool ParseColor(const Json& j, Color& out);
template <> struct Codec<Rect> {
    static Setter<Rect> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
};

template <typename E> struct Codec<std::vector<E>> {
    static Setter<std::vector<E>> Compile(const Json& j, CompileContext& cx) {
        if (!j.is_array()) cx.Fail("expected a list");
        std::vector<Setter<E>> items;
        for (size_t i = 0; i < j.size(); i++) {
            CompileContext c = cx.At(i);
            items.push_back(Codec<E>::Compile(j[i], c));
        }
        return [items](std::vector<E>& dst, InstanceContext& ic) {
            dst.clear();
            dst.resize(items.size());
            for (size_t i = 0; i < items.size(); i++) items[i](dst[i], ic);
        };
    }
    static Json Dump(const std::vector<E>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(Codec<E>::Dump(e));
        return a;
    }
};

template <typename E> struct Codec<std::map<std::string, E>> {
    static Setter<std::map<std::string, E>> Compile(const Json& j, CompileContext& cx) {
        if (!j.is_object()) cx.Fail("expected an object of named values");
        std::vector<std::pair<std::string, Setter<E>>> items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            CompileContext c = cx.At(it.key());
            items.emplace_back(it.key(), Codec<E>::Compile(it.value(), c));
        }
        return [items](std::map<std::string, E>& dst, InstanceContext& ic) {
            dst.clear();
            for (auto& [k, s] : items) s(dst[k], ic);
        };
    }
    static Json Dump(const std::map<std::string, E>& v) {
        Json o = Json::object();
        for (auto& [k, e] : v) o[k] = Codec<E>::Dump(e);
        return o;
    }
};

// "@Path" or "@Path:Type" reference to an object of the instance, or null. With a type, the
// reference is to the object's first component of that type (or, for an object or transform field,
// to an object that carries one).
struct RefSpec {
    std::string path;
    std::string typeName;
    const TypeInfo* type = nullptr;  // the component type named after ':', checked as it compiles
    std::string pointer;             // where the reference was written, for errors while building
};
// `field` is the registered type the reference must give (null: any component type may be named).
RefSpec ParseRef(const Json& j, CompileContext& cx, const TypeInfo* field = nullptr);
Json DumpObjectRef(const SceneObject* o);
[[noreturn]] void FailRef(const InstanceContext& ic, const RefSpec& def, const std::string& expected);
// The object a reference names; fails when there is none, or when it lacks the named type.
SceneObject* ResolveRefObject(const RefSpec& def, InstanceContext& ic);

template <typename T> struct Codec<Ref<T>> {
    static Setter<Ref<T>> Compile(const Json& j, CompileContext& cx) {
        if (j.is_null()) return [](Ref<T>& dst, InstanceContext&) { dst.Reset(); };
        const TypeInfo* field = nullptr;
        if constexpr (std::is_base_of_v<Component, T>) field = Registry::Of(typeid(T));
        RefSpec def = ParseRef(j, cx, field);
        return [def](Ref<T>& dst, InstanceContext& ic) {
            SceneObject* o = ResolveRefObject(def, ic);
            if constexpr (std::is_same_v<T, SceneObject>) {
                dst.Reset(o);
            } else if constexpr (std::is_same_v<T, Transform>) {
                dst.Reset(o->transform());
            } else {
                T* c = def.type ? dynamic_cast<T*>(Registry::FindComponent(o, def.type)) : o->GetComponent<T>();
                if (!c) FailRef(ic, def, "the object has no component of the field's type");
                dst.Reset(c);
            }
        };
    }
    static Json Dump(const Ref<T>& r) {
        if constexpr (std::is_same_v<T, SceneObject>) return DumpObjectRef(r.Get());
        else if constexpr (std::is_same_v<T, Transform>) return DumpObjectRef(r ? r->gameObject() : nullptr);
        else return DumpObjectRef(r ? r->gameObject() : nullptr);
    }
};

// ---- builders ----

template <typename P> std::any DecodeArg(const Json& j, CompileContext& cx) {
    if constexpr (std::is_default_constructible_v<P> && !std::is_same_v<P, Json>) {
        P v{};
        InstanceContext ic;
        Codec<P>::Compile(j, cx)(v, ic);
        return v;
    } else {
        return j;
    }
}

template <typename P> bool ConvertArg(const std::any& a, P& out) {
    if (auto* p = std::any_cast<P>(&a)) {
        out = *p;
        return true;
    }
    if constexpr (std::is_arithmetic_v<P>) {
        if (auto* f = std::any_cast<float>(&a)) return out = P(*f), true;
        if (auto* d = std::any_cast<double>(&a)) return out = P(*d), true;
        if (auto* i = std::any_cast<int>(&a)) return out = P(*i), true;
        if (auto* b = std::any_cast<bool>(&a)) return out = P(*b), true;
    }
    if (auto* j = std::any_cast<Json>(&a)) {
        try {
            CompileContext cx{"script", ""};
            std::any d = DecodeArg<P>(*j, cx);
            if (auto* p = std::any_cast<P>(&d)) return out = *p, true;
        } catch (const LoadError&) {
        }
    }
    return false;
}

// Components travel as Component* (so a field of a base finds its subobject), records as T*.
template <typename T> T* FromVoid(void* p) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(p));
    else return static_cast<T*>(p);
}
template <typename T> const T* FromVoid(const void* p) { return FromVoid<T>(const_cast<void*>(p)); }

template <typename T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& t) : t_(t) {}
    template <typename F> void Field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.compile = [member](const Json& j, CompileContext& cx) -> AnySetter {
            Setter<F> s = Codec<F>::Compile(j, cx);
            return [s, member](void* obj, InstanceContext& ic) { s(FromVoid<T>(obj)->*member, ic); };
        };
        f.dump = [member](const void* obj) { return Codec<F>::Dump(FromVoid<T>(obj)->*member); };
        if constexpr (std::is_arithmetic_v<F>) {
            f.setFloat = [member](void* obj, float v) {
                F& dst = FromVoid<T>(obj)->*member;
                if constexpr (std::is_same_v<F, bool>) dst = v >= 0.5f;
                else if constexpr (std::is_integral_v<F>) dst = static_cast<F>(std::lround(v));
                else dst = static_cast<F>(v);
            };
            f.getFloat = [member](const void* obj) { return static_cast<float>(FromVoid<T>(obj)->*member); };
        }
        t_.fields.push_back(std::move(f));
    }
    template <typename R, typename C> void Method(const char* name, R (C::*fn)()) {
        if constexpr (std::is_same_v<R, bool>) Method0(name, [fn](T* self) { return (self->*fn)(); }, true);
        else Method0(name, [fn](T* self) { (self->*fn)(); return true; }, false);
    }
    template <typename R, typename C> void Method(const char* name, R (C::*fn)() const) {
        if constexpr (std::is_same_v<R, bool>) Method0(name, [fn](T* self) { return (self->*fn)(); }, true);
        else Method0(name, [fn](T* self) { (self->*fn)(); return true; }, false);
    }
    template <typename R, typename C, typename A> void Method(const char* name, R (C::*fn)(A)) {
        using P = std::decay_t<A>;
        MethodInfo m;
        m.name = name;
        m.argc = 1;
        m.argType = typeid(P);
        m.invoke = [fn](void* self, const std::any& a) {
            P v{};
            if (!ConvertArg<P>(a, v)) return false;
            (FromVoid<T>(self)->*fn)(v);
            return true;
        };
        m.compileArg = [](const Json& j, CompileContext& cx) { return DecodeArg<P>(j, cx); };
        t_.methods.push_back(std::move(m));
    }

private:
    void Method0(const char* name, std::function<bool(T*)> call, bool reportsOutcome) {
        MethodInfo m;
        m.name = name;
        m.argc = 0;
        m.reportsOutcome = reportsOutcome;
        m.invoke = [call](void* self, const std::any&) { return call(FromVoid<T>(self)); };
        t_.methods.push_back(std::move(m));
    }
    TypeInfo& t_;
};

template <typename T, typename B> struct Registrar {
    Registrar(const char* name, const char* base, void (*build)(TypeBuilder<T>&)) {
        TypeInfo t;
        t.name = name;
        t.baseName = base;
        t.type = typeid(T);
        t.isComponent = std::is_base_of_v<Component, T>;
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                      !std::is_abstract_v<T>) {
            t.factory = [] { return static_cast<Component*>(new T()); };
        }
        if constexpr (!std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) {
            t.makeStruct = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        }
        TypeBuilder<T> b(t);
        build(b);
        Registry::Add(std::move(t));
    }
};

}  // namespace reflect

#define REFLECT_CAT2(a, b) a##b
#define REFLECT_CAT(a, b) REFLECT_CAT2(a, b)
#define REFLECT(T, B, ...)                                                                     \
    namespace {                                                                                \
    [[maybe_unused]] const ::reflect::Registrar<T, B> REFLECT_CAT(reflect_reg_, __LINE__)(     \
        #T, #B, [](::reflect::TypeBuilder<T>& reflect_b) {                                     \
            using Self = T;                                                                    \
            (void)reflect_b;                                                                   \
            (void)sizeof(Self);                                                                \
            __VA_ARGS__;                                                                       \
        });                                                                                    \
    }
// Plain records: fields only, no base.
#define REFLECT_STRUCT(T, ...) REFLECT(T, void, __VA_ARGS__)
#define FIELD(x) reflect_b.Field(#x, &Self::x)
#define METHOD(m) reflect_b.Method(#m, &Self::m)

// Enum names and values; unlisted numbers dump as their number.
#define REFLECT_ENUM(E, ...)                                                              \
    template <> struct reflect::EnumTraits<E> {                                           \
        static constexpr bool registered = true;                                          \
        static const ::reflect::EnumTable& Table() {                                      \
            static const ::reflect::EnumTable t = ::reflect::MakeEnumTable(#__VA_ARGS__, [] { \
                using enum E;                                                             \
                std::vector<long long> v;                                                 \
                for (E e : {__VA_ARGS__}) v.push_back(static_cast<long long>(e));         \
                return v;                                                                 \
            }());                                                                         \
            return t;                                                                     \
        }                                                                                 \
    };
