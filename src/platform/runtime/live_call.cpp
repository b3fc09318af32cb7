/*
 * Turns text from scripts into method calls on live components. Call and CallOn both look the type
 * and method up with Resolve, then differ only in where they seek the component, the whole world
 * or one object's hierarchy, and finish in Invoke. Target words are matched apart from that,
 * against a table of prefixes and resolvers. A failure comes back as false or null, with the
 * reason in error.
 */
#include "platform/runtime/live_call.h"

#include <map>

#include "platform/scene/world.h"

namespace LiveCall {
Component* FindLive(const reflect::TypeInfo* type) {
    for (Component* c : World::Get().activeComponents()) {
        if (!c) continue;
        // A component may have no reflected type; it is passed over like an empty entry.
        const reflect::TypeInfo* t = reflect::Registry::Of(c);
        if (t && t->IsA(type)) return c;
    }
    return nullptr;
}

namespace {
// Built on first use, so prefixes can be registered from static initializers.
std::map<std::string, TargetResolver>& Targets() {
    static std::map<std::string, TargetResolver> t;
    return t;
}

// The registered prefix the word starts with (the longest), followed by at least one character.
const std::pair<const std::string, TargetResolver>* TargetOf(const std::string& word) {
    // With "#" and "#boss" registered, "#boss2" fits both and the longer one wins, leaving "2".
    // The word "#" alone fits neither, having nothing after the prefix.
    const std::pair<const std::string, TargetResolver>* best = nullptr;
    for (const auto& entry : Targets())
        if (word.size() > entry.first.size() && word.compare(0, entry.first.size(), entry.first) == 0 &&
            (!best || entry.first.size() > best->first.size()))
            best = &entry;
    return best;
}

Component* FindOn(SceneObject* obj, const reflect::TypeInfo* type) {
    Component* found = nullptr;
    obj->VisitHierarchy(true, [&](const SceneObject* o) {
        for (const auto& c : o->components()) {
            const reflect::TypeInfo* t = reflect::Registry::Of(c.get());
            if (t && t->IsA(type)) {
                found = c.get();
                // False ends the visit, so the first match is not replaced by a later one.
                return false;
            }
        }
        return true;
    });
    return found;
}

// Splits "Type.Method" and finds both, or a reason.
bool Resolve(const std::string& typeDotMethod, const reflect::TypeInfo*& type, const reflect::MethodInfo*& m,
             std::string& error) {
    // Splits at the first dot: "Door.Open" gives Door and Open, while "A.B.C" looks for a method
    // "B.C" on A.
    size_t dot = typeDotMethod.find('.');
    if (dot == std::string::npos) {
        error = "expected Type.Method, got '" + typeDotMethod + "'";
        return false;
    }
    std::string typeName = typeDotMethod.substr(0, dot), methodName = typeDotMethod.substr(dot + 1);
    type = reflect::Registry::Find(typeName);
    if (!type) {
        error = "no component type '" + typeName + "'";
        return false;
    }
    m = type->FindMethod(methodName);
    if (!m) {
        error = typeName + " has no bindable method '" + methodName + "'";
        return false;
    }
    return true;
}

bool Invoke(Component* c, const reflect::MethodInfo* m, const std::string& typeDotMethod, const Json* arg,
            std::string& error) {
    // Stays empty when no argument came; otherwise it holds a copy of the Json for the method's
    // wrapper to convert.
    std::any a;
    if (arg) a = *arg;
    if (m->argc == 1 && !arg) {
        error = typeDotMethod + " needs an argument";
        return false;
    }
    // A false result has two readings: a method that reports its outcome ran and failed, otherwise
    // the argument could not be converted.
    if (!m->invoke(static_cast<void*>(c), a)) {
        error = m->reportsOutcome ? typeDotMethod + " reported a failure (see the log)"
                                  : "the argument does not fit " + typeDotMethod;
        return false;
    }
    return true;
}
}  // namespace

bool Call(const std::string& typeDotMethod, const Json* arg, std::string& error) {
    const reflect::TypeInfo* type = nullptr;
    const reflect::MethodInfo* m = nullptr;
    if (!Resolve(typeDotMethod, type, m, error)) return false;
    // Sought only after Resolve succeeded, since it needs the type.
    Component* c = FindLive(type);
    if (!c) return error = "no active " + type->name + " in the scene", false;
    return Invoke(c, m, typeDotMethod, arg, error);
}

bool CallOn(SceneObject* obj, const std::string& typeDotMethod, const Json* arg, std::string& error) {
    const reflect::TypeInfo* type = nullptr;
    const reflect::MethodInfo* m = nullptr;
    if (!Resolve(typeDotMethod, type, m, error)) return false;
    // A null object ends in the same error as one that lacks the component.
    Component* c = obj ? FindOn(obj, type) : nullptr;
    if (!c) return error = "the chosen object has no " + type->name, false;
    return Invoke(c, m, typeDotMethod, arg, error);
}

// Registering a prefix again replaces its resolver.
void RegisterTarget(const std::string& prefix, TargetResolver resolve) { Targets()[prefix] = std::move(resolve); }

bool IsTarget(const std::string& word) { return TargetOf(word) != nullptr; }

SceneObject* ResolveTarget(const std::string& word, std::string& error) {
    const auto* t = TargetOf(word);
    if (!t) return error = "'" + word + "' names no chosen object", nullptr;
    // The resolver sees only what follows the prefix: "#3" under "#" passes "3".
    return t->second(word.substr(t->first.size()), error);
}
}  // namespace LiveCall
