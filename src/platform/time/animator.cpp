/*
 * Reads keyframed clips and controllers from JSON and plays them by writing number fields of
 * components through reflection. Loading resolves a name to a path, checks the JSON and caches the
 * immutable result under that path, so animators share it and keep only their own run state.
 * Animator::Sync ties that run state to the controller: it copies the parameter defaults and
 * resolves each curve to a binding, and the setters and LateUpdate call it before touching that
 * state. LateUpdate then starts from the rest values, runs the layers in order (transition, time,
 * sampling, blending) and writes the fields once at the end.
 */
#include "platform/time/animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/assets/json_asset.h"
#include "platform/assets/resources.h"
#include "platform/base/log.h"
#include "platform/base/resets.h"
#include "platform/time/time.h"

using reflect::CompileContext;

namespace {
const char* const kFolder = "Animations";

// Keyed by resolved path, so a bare name and a full path to the same file share one entry. The
// function-local static is built on first use, so a call during static initialisation finds it
// ready.
std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& ClipCache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> c;
    return c;
}
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& ControllerCache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}

// The resource path of an animation file, or a LoadError naming what was looked for.
std::string ResolveFile(const std::string& nameOrPath, const char* what) {
    std::string p;
    try {
        p = Resources::FindByName(kFolder, nameOrPath, {".json"});
    } catch (const PathError& e) {
        // Callers have one error type to catch. The empty pointer tells ReadState and the
        // AnimatorRef codec that the name is at fault, not a place inside a file.
        throw LoadError(nameOrPath, "", e.what());
    }
    if (p.empty()) throw LoadError(nameOrPath, "", std::string(what) + " under Animations/");
    return p;
}

template <typename T, typename Build>
std::shared_ptr<const T> Cached(std::unordered_map<std::string, std::shared_ptr<const T>>& cache,
                                const std::string& nameOrPath, const char* what, Build build) {
    std::string path = ResolveFile(nameOrPath, what);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Stored only once the build has returned: if parsing or building throws, no entry is left and
    // the next call tries the file again.
    auto made = build(LoadJsonAsset(path), path);
    cache[path] = made;
    return made;
}

// Fails on keys outside the allowed set, so typos in content are caught.
void OnlyKeys(const Json& j, const CompileContext& cx, std::initializer_list<const char*> keys) {
    // Failing on non-objects here lets the callers use find and contains right after. Keys that
    // are absent are not reported; each reader decides which ones it requires.
    if (!j.is_object()) cx.Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            cx.At(it.key()).Fail("no key '" + it.key() + "' here");
}

float Number(const Json& j, const char* key, const CompileContext& cx, float fallback) {
    auto it = j.find(key);
    // Only an absent key gives the fallback; a key that is present with another kind, null
    // included, fails.
    if (it == j.end()) return fallback;
    if (!it->is_number()) cx.At(key).Fail("expected a number");
    return it->get<float>();
}

// The result refers into `j`, so it lives only as long as that JSON. The key is required; for an
// optional one the caller tests contains first, as ReadCurve does for "path".
const std::string& Text(const Json& j, const char* key, const CompileContext& cx) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) cx.At(key).Fail("expected a name");
    return it->get_ref<const std::string&>();
}

AnimationClip::Curve ReadCurve(const Json& j, const CompileContext& cx) {
    OnlyKeys(j, cx, {"path", "component", "field", "keys"});
    AnimationClip::Curve c;
    if (j.contains("path")) c.path = Text(j, "path", cx);
    const std::string& type = Text(j, "component", cx);
    // Type and field are looked up while loading, so a misspelt name fails with its place in the
    // file and playback works with pointers alone.
    c.component = reflect::Registry::Find(type);
    if (!c.component || !c.component->isComponent) cx.At("component").Fail("a component type, not '" + type + "'");
    const std::string& field = Text(j, "field", cx);
    c.field = c.component->FindField(field);
    // LateUpdate calls setFloat without testing it, so a field that has none must be turned away
    // here.
    if (!c.field || !c.field->setFloat) cx.At("field").Fail("a number or bool field of " + type + ", not '" + field + "'");
    auto keys = j.find("keys");
    CompileContext kx = cx.At("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) kx.Fail("a list of [time, value] keys");
    for (size_t i = 0; i < keys->size(); i++) {
        const Json& k = (*keys)[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) kx.At(i).Fail("[time, value]");
        Vector2 key{k[0].get<float>(), k[1].get<float>()};
        // Evaluate divides by the gap between neighbouring keys, so equal times would divide by
        // zero, and its binary search needs rising order. The test is on floats: two times that
        // round to the same float count as equal.
        if (!c.keys.empty() && key.x <= c.keys.back().x) kx.At(i).Fail("a time later than the key before");
        c.keys.push_back(key);
    }
    return c;
}

AnimatorController::State ReadState(const std::string& name, const Json& j, const CompileContext& cx) {
    OnlyKeys(j, cx, {"clip", "speed"});
    AnimatorController::State s;
    s.name = name;
    s.speed = Number(j, "speed", cx, 1);
    if (auto clip = j.find("clip"); clip != j.end()) {
        CompileContext c = cx.At("clip");
        if (clip->is_string()) {
            try {
                s.clip = AnimationClip::Load(clip->get<std::string>());
            } catch (const LoadError& e) {
                if (!e.pointer().empty()) throw;  // an error inside the clip's own file
                // The name is wrong where the controller uses it, so the failure is reported at
                // this state's "clip".
                c.Fail(std::string("an animation clip: ") + e.what());
            }
        } else {
            // An inline clip bypasses the cache and belongs to this state alone.
            s.clip = AnimationClip::FromJson(*clip, c);
        }
    }
    return s;
}

// Turns a state name into its index in layer.states, which is how transitions and the run state
// refer to states. The states must therefore be read already.
int StateIndex(const AnimatorController::Layer& layer, const Json& j, const CompileContext& cx) {
    if (!j.is_string()) cx.Fail("expected a state name");
    for (size_t i = 0; i < layer.states.size(); i++)
        if (layer.states[i].name == j.get<std::string>()) return int(i);
    cx.Fail("a state of layer '" + layer.name + "', not '" + j.get<std::string>() + "'");
}

// Appends to `out` one condition per test, all of which must hold. {"LookAt": {"greater": 0,
// "less": 1}} adds two, so LookAt must lie strictly between 0 and 1. Parameters are stored by
// index, so ac.parameters must be complete before the first call.
void ReadConditions(const AnimatorController& ac, const Json& j, const CompileContext& cx,
                    std::vector<AnimatorController::Condition>& out) {
    using Test = AnimatorController::Condition::Test;
    if (!j.is_object()) cx.Fail("expected parameter names with the values they must have");
    for (auto it = j.begin(); it != j.end(); ++it) {
        CompileContext c = cx.At(it.key());
        int p = ac.FindParameter(it.key());
        if (p < 0) c.Fail("a parameter of this controller");
        const auto& param = ac.parameters[size_t(p)];
        if (param.isBool) {
            if (!it->is_boolean()) c.Fail("true or false (a bool parameter)");
            out.push_back({p, it->get<bool>() ? Test::IsTrue : Test::IsFalse, 0});
            continue;
        }
        OnlyKeys(*it, c, {"greater", "less"});
        // An empty object would add no condition and the parameter would silently not be tested.
        if (it->empty()) c.Fail("{\"greater\": x} or {\"less\": x} (a float parameter)");
        if (it->contains("greater")) out.push_back({p, Test::Greater, Number(*it, "greater", c, 0)});
        if (it->contains("less")) out.push_back({p, Test::Less, Number(*it, "less", c, 0)});
    }
}

AnimatorController::Layer ReadLayer(const AnimatorController& ac, const Json& j, const CompileContext& cx) {
    OnlyKeys(j, cx, {"name", "weight", "default", "states", "transitions"});
    AnimatorController::Layer l;
    l.name = Text(j, "name", cx);
    l.weight = Number(j, "weight", cx, 1);
    auto states = j.find("states");
    CompileContext sx = cx.At("states");
    // At least one state must exist: defaultState is 0 unless named, and the animator indexes the
    // states with it unchecked.
    if (states == j.end() || !states->is_object() || states->empty()) sx.Fail("an object of named states");
    // States come before "default" and "transitions", whatever their order in the file, because
    // StateIndex searches l.states.
    for (auto it = states->begin(); it != states->end(); ++it) l.states.push_back(ReadState(it.key(), *it, sx.At(it.key())));
    if (auto d = j.find("default"); d != j.end()) l.defaultState = StateIndex(l, *d, cx.At("default"));
    if (auto tr = j.find("transitions"); tr != j.end()) {
        CompileContext tx = cx.At("transitions");
        if (!tr->is_array()) tx.Fail("a list of transitions");
        for (size_t i = 0; i < tr->size(); i++) {
            const Json& t = (*tr)[i];
            CompileContext c = tx.At(i);
            OnlyKeys(t, c, {"from", "to", "when", "duration"});
            AnimatorController::Transition out;
            if (!t.contains("from") || !t.contains("to")) c.Fail("\"from\" and \"to\" states");
            out.from = t["from"] == "*" ? -1 : StateIndex(l, t["from"], c.At("from"));
            out.to = StateIndex(l, t["to"], c.At("to"));
            // Negative durations become 0, which TakeTransitions treats as a cut.
            out.duration = std::max(0.f, Number(t, "duration", c, 0));
            if (t.contains("when")) ReadConditions(ac, t["when"], c.At("when"), out.conditions);
            l.transitions.push_back(std::move(out));
        }
    }
    return l;
}

// Bool parameters are floats of 0 or 1, split at 0.5. Greater and Less are strict: a value equal
// to the threshold passes neither.
bool Holds(const AnimatorController::Condition& c, float v) {
    using Test = AnimatorController::Condition::Test;
    switch (c.test) {
        case Test::IsTrue: return v >= 0.5f;
        case Test::IsFalse: return v < 0.5f;
        case Test::Greater: return v > c.threshold;
        case Test::Less: return v < c.threshold;
    }
    return false;
}
}  // namespace

// ---- clips ----

float AnimationClip::Curve::Evaluate(float time) const {
    if (time <= keys.front().x) return keys.front().y;
    if (time >= keys.back().x) return keys.back().y;
    // Past the two returns above, time lies strictly inside the key range, so a later key exists
    // and has one before it. With keys (0, 10), (0.5, -10), (1, 10) and time 0.25, `hi` is the key
    // at 0.5, the fraction is 0.25 / 0.5 = 0.5 and the result is 0.
    auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Vector2& k) { return t < k.x; });
    const Vector2& b = *hi;
    const Vector2& a = *(hi - 1);
    return Mathf::LerpUnclamped(a.y, b.y, (time - a.x) / (b.x - a.x));
}

float AnimationClip::Wrap(float time) const {
    // A clip whose only keys are at time 0 gets length 0 by default; answering 0 here keeps Repeat
    // from dividing by it. Otherwise a looped clip of length 1 played for 2.25 seconds is at 0.25,
    // while one that does not loop stays at 1.
    if (length <= 0) return 0;
    return loop ? Mathf::Repeat(time, length) : std::min(time, length);
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const Json& j, CompileContext cx) {
    OnlyKeys(j, cx, {"length", "loop", "curves"});
    auto clip = std::make_shared<AnimationClip>();
    if (auto loop = j.find("loop"); loop != j.end()) {
        if (!loop->is_boolean()) cx.At("loop").Fail("true or false");
        clip->loop = loop->get<bool>();
    }
    auto curves = j.find("curves");
    if (curves == j.end() || !curves->is_array()) cx.At("curves").Fail("a list of curves");
    float last = 0;
    for (size_t i = 0; i < curves->size(); i++) {
        clip->curves.push_back(ReadCurve((*curves)[i], cx.At("curves").At(i)));
        // The default length is the latest key of all curves: curves ending at 0.4 and 1 give 1.
        // Calling back() on the keys relies on ReadCurve refusing an empty list.
        last = std::max(last, clip->curves.back().keys.back().x);
    }
    clip->length = Number(j, "length", cx, last);
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& nameOrPath) {
    return Cached(ClipCache(), nameOrPath, "an animation clip",
                  [](const Json& j, const std::string& path) { return FromJson(j, CompileContext{path, ""}); });
}

// ---- controllers ----

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); i++)
        if (parameters[i].name == name) return int(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& file) {
    CompileContext cx{file, ""};
    OnlyKeys(j, cx, {"parameters", "layers"});
    auto ac = std::make_shared<AnimatorController>();
    if (auto ps = j.find("parameters"); ps != j.end()) {
        CompileContext px = cx.At("parameters");
        if (!ps->is_object()) px.Fail("an object of parameter names and defaults");
        for (auto it = ps->begin(); it != ps->end(); ++it) {
            if (!it->is_boolean() && !it->is_number()) px.At(it.key()).Fail("true, false or a number");
            // The JSON kind of the default fixes the kind of the parameter: false makes a bool, 0
            // makes a float, and SetBool then ignores the latter.
            ac->parameters.push_back({it.key(), it->is_boolean(), it->is_boolean() ? float(it->get<bool>()) : it->get<float>()});
        }
    }
    auto layers = j.find("layers");
    CompileContext lx = cx.At("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty()) lx.Fail("a list of layers");
    // Layers are read after the parameters because ReadConditions looks names up in `ac`.
    for (size_t i = 0; i < layers->size(); i++) ac->layers.push_back(ReadLayer(*ac, (*layers)[i], lx.At(i)));
    return ac;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& nameOrPath) {
    return Cached(ControllerCache(), nameOrPath, "an animation controller", FromJson);
}

// Only the caches let go. Animators hold their controller by shared pointer and play on, and a
// later Load builds a new object, which Sync sees as a different controller.
void AnimatorController::ClearCache() {
    ControllerCache().clear();
    ClipCache().clear();
}

reflect::Setter<AnimatorRef> reflect::Codec<AnimatorRef>::Compile(const Json& j, CompileContext& cx) {
    if (j.is_null()) return [](AnimatorRef& d, InstanceContext&) { d = AnimatorRef{}; };
    const std::string prefix = "animator:";
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0) cx.Fail("expected \"animator:Name\" or null");
    AnimatorRef ref;
    ref.name = j.get<std::string>().substr(prefix.size());
    try {
        ref.controller = AnimatorController::Load(ref.name);
    } catch (const LoadError& e) {
        if (!e.pointer().empty()) throw;
        cx.Fail(std::string("an animation controller: ") + e.what());
    }
    // The controller is loaded once, when the content is compiled; each object the setter is
    // applied to gets a copy of the reference and shares the controller.
    return [ref](AnimatorRef& d, InstanceContext&) { d = ref; };
}

// ---- the component ----

REFLECT(Animator, Component, FIELD(controller));

// Null when there is no controller or when the field was given another one since the last Sync.
// The run state fits the controller only while this is not null, which is why the const getters,
// unable to sync, fall back to the controller's defaults.
const AnimatorController* Animator::Bound() const {
    return bound_ && bound_ == controller.controller ? bound_.get() : nullptr;
}

bool Animator::Sync() {
    if (Bound()) return true;
    // A changed controller starts afresh: parameters set earlier, layer weights and current states
    // are all dropped.
    bound_ = controller.controller;
    params_.clear();
    layers_.clear();
    bindings_.clear();
    slots_.clear();
    if (!bound_) return false;
    for (auto& p : bound_->parameters) params_.push_back(p.value);
    // One binding per component and field, shared by all states and layers that animate it, so
    // that layers blend over each other instead of overwriting. If Idle and Walk both drive the
    // same field of ArmL, both slots hold the same index.
    std::map<std::pair<const Component*, const reflect::FieldInfo*>, int> known;
    for (auto& layer : bound_->layers) {
        LayerRun run;
        run.state = layer.defaultState;
        run.weight = layer.weight;
        layers_.push_back(run);
        auto& layerSlots = slots_.emplace_back();
        for (auto& state : layer.states) {
            auto& stateSlots = layerSlots.emplace_back();
            // The empty list just added stays, so slots_ can still be indexed by state number.
            if (!state.clip) continue;
            for (auto& curve : state.clip->curves) {
                Transform* t = curve.path.empty() ? transform() : transform()->Find(curve.path);
                Component* c = t ? reflect::Registry::FindComponent(t->gameObject(), curve.component) : nullptr;
                if (!c) {
                    Log::Warningf("animator on {}: no {} at '{}' for state {}", gameObject()->Path(),
                                  curve.component->name, curve.path, state.name);
                    // The placeholder keeps the slots in step with clip->curves; without it every
                    // later curve would drive the wrong field.
                    stateSlots.push_back(-1);
                    continue;
                }
                // bindings_.size() is taken before the push below, so it is the index the new
                // binding will get.
                auto [it, added] = known.try_emplace({c, curve.field}, int(bindings_.size()));
                if (added) {
                    Binding b;
                    b.component.Reset(c);
                    b.field = curve.field;
                    b.rest = curve.field->getFloat(c);
                    bindings_.push_back(b);
                }
                stateSlots.push_back(it->second);
            }
        }
    }
    return true;
}

const float* Animator::Param(const std::string& name, bool isBool) const {
    const AnimatorController* ac = controller.controller.get();
    int i = ac ? ac->FindParameter(name) : -1;
    // A parameter of the other kind counts as unknown, so SetFloat on a bool parameter changes
    // nothing.
    if (i < 0 || ac->parameters[size_t(i)].isBool != isBool) return nullptr;
    return Bound() ? &params_[size_t(i)] : &ac->parameters[size_t(i)].value;
}

float* Animator::Param(const std::string& name, bool isBool) {
    if (!Sync()) return nullptr;
    // After Sync the const overload answers from params_, so the cast exposes this animator's own
    // value and not the default in the shared controller.
    return const_cast<float*>(std::as_const(*this).Param(name, isBool));
}

void Animator::SetBool(const std::string& name, bool value) {
    if (float* p = Param(name, true)) *p = value ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& name) const {
    const float* p = Param(name, true);
    return p && *p >= 0.5f;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (float* p = Param(name, false)) *p = value;
}
float Animator::GetFloat(const std::string& name) const {
    const float* p = Param(name, false);
    return p ? *p : 0.f;
}

int Animator::GetLayerIndex(const std::string& name) const {
    const AnimatorController* ac = controller.controller.get();
    if (!ac) return -1;
    for (size_t i = 0; i < ac->layers.size(); i++)
        if (ac->layers[i].name == name) return int(i);
    return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Syncing first lets a weight set before the first frame survive the bind. The value is kept
    // as given; LateUpdate clamps it, and ignores it for layer 0.
    if (Sync() && layer >= 0 && size_t(layer) < layers_.size()) layers_[size_t(layer)].weight = weight;
}

float Animator::GetLayerWeight(int layer) const {
    const AnimatorController* ac = controller.controller.get();
    if (!ac || layer < 0 || size_t(layer) >= ac->layers.size()) return 0;
    return Bound() ? layers_[size_t(layer)].weight : ac->layers[size_t(layer)].weight;
}

std::string Animator::GetCurrentState(int layer) const {
    const AnimatorController* ac = controller.controller.get();
    if (!ac || layer < 0 || size_t(layer) >= ac->layers.size()) return "";
    const auto& l = ac->layers[size_t(layer)];
    int s = Bound() ? layers_[size_t(layer)].state : l.defaultState;
    return l.states[size_t(s)].name;
}

void Animator::TakeTransitions(const AnimatorController::Layer& layer, LayerRun& run) const {
    for (auto& t : layer.transitions) {
        // Leaving out transitions to the current state keeps a "*" transition whose conditions
        // stay true from restarting its state every frame.
        if (t.to == run.state || (t.from >= 0 && t.from != run.state)) continue;
        bool ok = std::all_of(t.conditions.begin(), t.conditions.end(),
                              [&](const auto& c) { return Holds(c, params_[size_t(c.parameter)]); });
        if (!ok) continue;
        // The outgoing state plays on from its own time during the fade. A transition taken in the
        // middle of a fade drops the older state at once and fades from the one that was coming
        // in.
        run.previous = t.duration > 0 ? run.state : -1;
        run.previousTime = run.time;
        run.state = t.to;
        run.time = 0;
        run.fade = 0;
        run.fadeDuration = t.duration;
        return;
    }
}

void Animator::SampleState(int layer, int state, float time, bool intoPrevious) {
    const auto& clip = bound_->layers[size_t(layer)].states[size_t(state)].clip;
    if (!clip) return;
    const auto& slots = slots_[size_t(layer)][size_t(state)];
    float t = clip->Wrap(time);
    for (size_t i = 0; i < slots.size(); i++) {
        if (slots[i] < 0) continue;
        Binding& b = bindings_[size_t(slots[i])];
        if (b.mark != layer) {
            // First touch on this layer: both states start from what lies beneath.
            b.mark = layer;
            // A field that only one of two fading states animates thus fades against the value
            // beneath: with 10 beneath and 30 from the incoming state, it is 20 halfway through.
            b.current = b.previous = b.value;
        }
        (intoPrevious ? b.previous : b.current) = clip->curves[i].Evaluate(t);
    }
}

void Animator::LateUpdate() {
    if (!Sync()) return;
    float dt = Time::deltaTime;
    for (Binding& b : bindings_) {
        // Each frame starts from the stored rest value, not from the field, so blends do not pile
        // up from frame to frame. Clearing the mark makes the first touch on layer 0 count again.
        b.value = b.rest;
        b.mark = -1;
    }
    for (size_t li = 0; li < layers_.size(); li++) {
        const auto& layer = bound_->layers[li];
        LayerRun& run = layers_[li];
        TakeTransitions(layer, run);
        run.time += dt * layer.states[size_t(run.state)].speed;
        float blend = 1;
        if (run.previous >= 0) {
            run.previousTime += dt * layer.states[size_t(run.previous)].speed;
            run.fade += dt;
            // fadeDuration is above 0 here, since TakeTransitions sets `previous` only for a
            // positive duration. After 0.05 of a 0.2 second fade, blend is 0.25.
            blend = std::min(1.f, run.fade / run.fadeDuration);
        }
        float weight = li == 0 ? 1.f : Mathf::Clamp01(run.weight);
        // A layer without weight skips only the sampling; its transitions and times have already
        // moved on, so it is in step when the weight is raised.
        if (weight > 0) {
            int l = int(li);
            SampleState(l, run.state, run.time, false);
            if (run.previous >= 0) SampleState(l, run.previous, run.previousTime, true);
            // The inner blend is the cross-fade, the outer one lays the layer over those beneath.
            // With 10 beneath, previous 20, current 40, blend 0.5 and weight 0.25, the layer gives
            // 30 and the field 10 + 0.25 * 20 = 15. Bindings this layer did not touch keep their
            // value.
            for (Binding& b : bindings_)
                if (b.mark == l) b.value = Mathf::LerpUnclamped(b.value, Mathf::LerpUnclamped(b.previous, b.current, blend), weight);
        }
        // Cleared after sampling, so the last frame of a fade shows the new state in full before
        // the old one is let go.
        if (run.previous >= 0 && run.fade >= run.fadeDuration) run.previous = -1;
    }
    // Fields are written once, after the last layer, so components see no half-blended values. A
    // binding whose component is gone is passed over.
    for (Binding& b : bindings_)
        if (Component* c = b.component.Get()) b.field->setFloat(c, b.value);
}

namespace {
// After a reset no clip or controller comes from the cache, so the next Load reads its file again.
[[maybe_unused]] const bool kResetJoined = Resets::Join("animator controller cache", [] { AnimatorController::ClearCache(); });
}  // namespace
