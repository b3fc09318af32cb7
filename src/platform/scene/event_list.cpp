/*
 * Turns authored listeners into callable bindings in two stages. CompileCall checks the JSON and
 * settles type, method and argument without needing any object; BindCall then finds the target for
 * one instance, so a single CallSpec can serve many. BoundCall::Invoke finally passes the authored
 * or the event's argument to the method. A null type in CallSpec stands for the scene object
 * itself and must be treated the same way in both stages.
 */
#include "platform/scene/event_list.h"

#include "platform/base/log.h"

namespace reflect {

// A type description filled in by hand, so that SetActive goes through the same lookup and
// invocation as component methods.
const TypeInfo& SceneObjectType() {
    static const TypeInfo t = [] {
        TypeInfo info;
        info.name = "SceneObject";
        info.type = typeid(SceneObject);
        MethodInfo setActive;
        setActive.name = "SetActive";
        setActive.argc = 1;
        setActive.argType = typeid(bool);
        setActive.invoke = [](void* self, const std::any& a) {
            bool v = false;
            // False tells the caller that the argument is not usable as a bool; the object is then
            // left untouched.
            if (!ConvertArg<bool>(a, v)) return false;
            static_cast<SceneObject*>(self)->SetActive(v);
            return true;
        };
        setActive.compileArg = [](const Json& j, CompileContext& cx) { return DecodeArg<bool>(j, cx); };
        info.methods.push_back(std::move(setActive));
        return info;
    }();
    return t;
}

// Relies on Fail not returning: the lines after each check use the value it has just tested.
CallSpec CompileCall(const Json& j, CompileContext& cx) {
    if (!j.is_object()) cx.Fail("expected {\"target\": \"@Path\", \"method\": \"Type.Method\"}");
    CallSpec def;
    auto t = j.find("target");
    CompileContext tc = cx.At("target");
    // Without a target the path is ".", so the key may be left out.
    def.target = t == j.end() ? RefSpec{".", "", nullptr, tc.pointer} : ParseRef(*t, tc);
    if (def.target.type) tc.Fail("a target without ':Type' (the method names the listener's type)");
    auto m = j.find("method");
    CompileContext mc = cx.At("method");
    if (m == j.end() || !m->is_string()) mc.Fail("expected \"Type.Method\"");
    std::string full = m->get<std::string>();
    // Splits at the first dot, so any later dot would belong to the method name.
    size_t dot = full.find('.');
    if (dot == std::string::npos) mc.Fail("expected \"Type.Method\", got '" + full + "'");
    std::string typeName = full.substr(0, dot), methodName = full.substr(dot + 1);
    const TypeInfo* type = typeName == "SceneObject" ? &SceneObjectType() : Registry::Find(typeName);
    if (!type) mc.Fail("a known component type, got '" + typeName + "'");
    def.type = type == &SceneObjectType() ? nullptr : type;
    def.method = type->FindMethod(methodName);
    if (!def.method) mc.Fail("a bindable method of " + typeName + ", got '" + methodName + "'");
    // Unknown keys are refused, so a misspelt "args" is reported instead of being silently
    // dropped.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
            cx.At(it.key()).Fail("only target, method and arg in a listener");
    if (auto a = j.find("arg"); a != j.end()) {
        CompileContext ac = cx.At("arg");
        if (def.method->argc == 0) ac.Fail("no argument: " + full + " takes none");
        // Converted once here; each event then reuses the stored value.
        def.arg = def.method->compileArg(*a, ac);
        def.hasArg = true;
    }
    return def;
}

BoundCall BindCall(const CallSpec& def, InstanceContext& ic) {
    BoundCall b;
    b.method = def.method;
    b.authoredArg = def.arg;
    b.hasArg = def.hasArg;
    SceneObject* o = ic.Resolve(def.target.path);
    if (!o) FailRef(ic, def.target, "no object at this path for the listener");
    if (!def.type) {
        b.target.Reset(o);
        b.self = o;
        return b;
    }
    Component* c = Registry::FindComponent(o, def.type);
    if (!c) FailRef(ic, def.target, "no " + def.type->name + " on the listener's target");
    // target tells whether the component still exists, while self is the raw address given to the
    // method; both must name the same object.
    b.target.Reset(c);
    b.self = static_cast<void*>(c);
    return b;
}

void BoundCall::Invoke(const std::any& runtimeArg) const {
    // Tested before self is used, since self alone cannot show that its object is gone.
    if (!target || !method) return;
    // An authored argument wins over the one the event carries.
    const std::any& arg = hasArg ? authoredArg : runtimeArg;
    // For a method that reports an outcome, false may be its own result and not a misfit argument,
    // so no warning is logged.
    if (!method->invoke(self, arg) && !method->reportsOutcome)
        Log::Warning("event listener " + method->name + ": the argument does not fit the method");
}

}  // namespace reflect
