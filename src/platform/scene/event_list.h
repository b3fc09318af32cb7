#pragma once
// Event lists: callbacks authored in templates ({"target": "@.", "method": "Type.Method", "arg": v})
// or added from code, invoked with the event's argument. Listeners whose target is gone are skipped.
#include <any>
#include <functional>
#include <vector>

#include "platform/scene/reflect.h"

namespace reflect {
// One authored listener once its target is resolved.
struct BoundCall {
    Ref<Object> target;  // a component, or the scene object itself
    void* self = nullptr;
    const MethodInfo* method = nullptr;
    std::any authoredArg;
    bool hasArg = false;
    void Invoke(const std::any& runtimeArg) const;
};
struct CallSpec {
    RefSpec target;
    const TypeInfo* type = nullptr;  // null for scene object methods
    const MethodInfo* method = nullptr;
    std::any arg;
    bool hasArg = false;
};
CallSpec CompileCall(const Json& j, CompileContext& cx);
BoundCall BindCall(const CallSpec& def, InstanceContext& ic);
// Methods callable on a scene object itself ("SceneObject.SetActive").
const TypeInfo& SceneObjectType();
}  // namespace reflect

template <typename... A> class EventList {
    static_assert(sizeof...(A) <= 1, "event lists carry at most one argument");

public:
    using Fn = std::function<void(const A&...)>;
    int AddListener(Fn f) {
        code_.push_back({++nextId_, std::move(f)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(code_, [id](const CodeListener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { code_.clear(); }
    void Invoke(const A&... a) const {
        // Copies, so a listener may add or remove listeners while the event runs.
        auto authored = authored_;
        auto code = code_;
        std::any arg = MakeAny(a...);
        for (auto& b : authored) b.Invoke(arg);
        for (auto& l : code) l.fn(a...);
    }
    size_t authoredCount() const { return authored_.size(); }
    size_t listenerCount() const { return authored_.size() + code_.size(); }
    void SetAuthored(std::vector<reflect::BoundCall> calls) { authored_ = std::move(calls); }
    const std::vector<reflect::BoundCall>& authored() const { return authored_; }

private:
    static std::any MakeAny() { return {}; }
    template <typename T> static std::any MakeAny(const T& v) { return std::any(v); }
    struct CodeListener {
        int id;
        Fn fn;
    };
    std::vector<reflect::BoundCall> authored_;
    std::vector<CodeListener> code_;
    int nextId_ = 0;
};

namespace reflect {
template <typename... A> struct Codec<EventList<A...>> {
    static Setter<EventList<A...>> Compile(const Json& j, CompileContext& cx) {
        if (!j.is_array()) cx.Fail("expected a list of {\"target\", \"method\"} listeners");
        std::vector<CallSpec> defs;
        for (size_t i = 0; i < j.size(); i++) {
            CompileContext c = cx.At(i);
            defs.push_back(CompileCall(j[i], c));
        }
        return [defs](EventList<A...>& dst, InstanceContext& ic) {
            std::vector<BoundCall> calls;
            for (auto& s : defs) calls.push_back(BindCall(s, ic));
            dst.SetAuthored(std::move(calls));
        };
    }
    static Json Dump(const EventList<A...>& e) {
        Json a = Json::array();
        for (auto& b : e.authored())
            a.push_back(b.method ? Json(b.method->name) : Json());
        return a;
    }
};
}  // namespace reflect
