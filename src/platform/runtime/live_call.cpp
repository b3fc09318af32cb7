#include "platform/runtime/live_call.h"

#include "platform/scene/world.h"

namespace LiveCall {
Component* FindLive(const reflect::TypeInfo* type) {
    for (Component* c : World::Get().activeComponents()) {
        if (!c) continue;
        const reflect::TypeInfo* t = reflect::Registry::Of(c);
        if (t && t->IsA(type)) return c;
    }
    return nullptr;
}

bool Call(const std::string& typeDotMethod, const Json* arg, std::string& error) {
    size_t dot = typeDotMethod.find('.');
    if (dot == std::string::npos) {
        error = "expected Type.Method, got '" + typeDotMethod + "'";
        return false;
    }
    std::string typeName = typeDotMethod.substr(0, dot), methodName = typeDotMethod.substr(dot + 1);
    const reflect::TypeInfo* type = reflect::Registry::Find(typeName);
    if (!type) {
        error = "no component type '" + typeName + "'";
        return false;
    }
    const reflect::MethodInfo* m = type->FindMethod(methodName);
    if (!m) {
        error = typeName + " has no bindable method '" + methodName + "'";
        return false;
    }
    Component* c = FindLive(type);
    if (!c) {
        error = "no active " + typeName + " in the scene";
        return false;
    }
    std::any a;
    if (arg) a = *arg;
    if (m->argc == 1 && !arg) {
        error = typeDotMethod + " needs an argument";
        return false;
    }
    if (!m->invoke(static_cast<void*>(c), a)) {
        error = m->reportsOutcome ? typeDotMethod + " reported a failure (see the log)"
                                  : "the argument does not fit " + typeDotMethod;
        return false;
    }
    return true;
}
}  // namespace LiveCall
