#pragma once
// Animation controllers: named bool and float parameters, layers of states whose keyframed clips
// drive number fields of components below the animator, and transitions on parameter conditions.
//
// A controller is a JSON file under Animations/, named from a component as "animator:Name":
//
//   {"parameters": {"Walk": false, "Attack": false, "LookAt": 1},
//    "layers": [
//      {"name": "Base", "default": "Idle",
//       "states": {"Idle": {"clip": "UnitIdle"},
//                  "Walk": {"clip": "UnitWalk", "speed": 1.5}},
//       "transitions": [
//         {"from": "Idle", "to": "Walk", "when": {"Walk": true}, "duration": 0.2},
//         {"from": "*", "to": "Idle", "when": {"Walk": false, "LookAt": {"greater": 0}}}]},
//      {"name": "PunchArmR", "weight": 0,
//       "states": {"Punch": {"clip": {"length": 0.4, "curves": [...]}}}}]}
//
// - parameters: name -> default; true/false makes a bool parameter, a number a float one.
// - layers: evaluated in order. The first is the base and always counts in full; every later layer
//   blends over what lies beneath by its weight ("weight", default 1; SetLayerWeight at run time).
// - states: name -> {"clip": name or inline clip, "speed": playback rate (default 1)}; a state
//   without a clip animates nothing. "default" names the state a layer starts in (else the first).
// - transitions: checked in order every frame, the first whose conditions all hold is taken.
//   "from" is a state or "*" (any other state); "when" maps a bool parameter to the value it must
//   have, or a float parameter to {"greater": x} and/or {"less": x}; "duration" cross-fades the
//   two states over that many seconds (default 0).
//
// A clip, inline or its own file under Animations/ (named without extension, or by path):
//
//   {"length": 1, "loop": true,
//    "curves": [{"path": "ArmL", "component": "Balance", "field": "restingAngle",
//                "keys": [[0, 10], [0.5, -10], [1, 10]]}]}
//
// - path: child path from the animator's object ("" or "." for the object itself); component: a
//   reflected component type (or a base of one); field: one of its number or bool fields.
// - keys: [time, value] pairs with rising times, joined by straight lines and held past the ends.
// - length: defaults to the last key time; loop (default true) wraps the time, else it holds.
// An animated field rests at the value it had when the animator bound its controller (its first
// frame or parameter call); every frame the animator writes each field it animates, so a field no
// active state touches returns to rest. The animator runs in LateUpdate on scaled time, after the
// frame's parameter changes; a state entered in a frame already plays that frame's time.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/reflect.h"

struct AnimationClip {
    struct Curve {
        std::string path;
        const reflect::TypeInfo* component = nullptr;
        const reflect::FieldInfo* field = nullptr;
        std::vector<Vector2> keys;  // (time, value)
        float Evaluate(float time) const;
    };
    float length = 0;
    bool loop = true;
    std::vector<Curve> curves;

    // By name or path below Animations/; cached; throws LoadError.
    static std::shared_ptr<const AnimationClip> Load(const std::string& nameOrPath);
    static std::shared_ptr<const AnimationClip> FromJson(const Json& j, reflect::CompileContext cx);
    // Clip time after playing for `time` seconds.
    float Wrap(float time) const;
};

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        bool isBool = false;
        float value = 0;  // bools as 0 or 1
    };
    struct Condition {
        enum class Test { IsTrue, IsFalse, Greater, Less };
        int parameter = 0;
        Test test = Test::IsTrue;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: any other state
        int to = 0;
        std::vector<Condition> conditions;
        float duration = 0;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
    };
    struct Layer {
        std::string name;
        float weight = 1;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
    };
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    int FindParameter(const std::string& name) const;

    // By name or path below Animations/; cached; throws LoadError.
    static std::shared_ptr<const AnimatorController> Load(const std::string& nameOrPath);
    static std::shared_ptr<const AnimatorController> FromJson(const Json& j, const std::string& file);
    static void ClearCache();
};

// A controller named in content ("animator:Name").
struct AnimatorRef {
    std::string name;
    std::shared_ptr<const AnimatorController> controller;
    explicit operator bool() const { return controller != nullptr; }
};

namespace reflect {
template <> struct Codec<AnimatorRef> {
    static Setter<AnimatorRef> Compile(const Json& j, CompileContext& cx);
    static Json Dump(const AnimatorRef& r) { return r.name.empty() ? Json() : Json("animator:" + r.name); }
};
}  // namespace reflect

class Animator : public Component {
public:
    AnimatorRef controller;

    // Unknown names are ignored (getters answer false / 0).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    // -1 for an unknown layer; weights of unknown layers read 0 and ignore writes.
    int GetLayerIndex(const std::string& name) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    // The state a layer is in (the one being faded to during a transition); empty if none.
    std::string GetCurrentState(int layer) const;

protected:
    void LateUpdate() override;

private:
    struct Binding {
        Ref<Component> component;
        const reflect::FieldInfo* field = nullptr;
        float rest = 0;
        float value = 0;
        float current = 0, previous = 0;  // per-layer scratch
        int mark = -1;
    };
    struct LayerRun {
        int state = 0;
        int previous = -1;
        float time = 0, previousTime = 0;
        float fade = 0, fadeDuration = 0;
        float weight = 1;
    };
    // Rebuilds the run state when the controller changed; false without a controller.
    bool Sync();
    const AnimatorController* Bound() const;
    float* Param(const std::string& name, bool isBool);
    const float* Param(const std::string& name, bool isBool) const;
    void TakeTransitions(const AnimatorController::Layer& layer, LayerRun& run) const;
    void SampleState(int layer, int state, float time, bool intoPrevious);

    std::shared_ptr<const AnimatorController> bound_;
    std::vector<float> params_;
    std::vector<LayerRun> layers_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<std::vector<int>>> slots_;  // [layer][state][curve] -> binding, -1 if unresolved
};
