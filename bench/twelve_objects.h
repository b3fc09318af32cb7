/*
 * Builds a JSON object tree in which each node carries a small reflected component that does
 * trivial work per update; the root's also holds a reference to a descendant.
 */
#pragma once
// The benchmarks' 12-object template: a root with a ragdoll-like tree of children, each with a
// component.
#include "platform/assets/template.h"
#include "platform/time/loop.h"

namespace {
class Spinner : public Component {
public:
    float speed = 1;
    float angle = 0;
    Ref<SceneObject> target;
    void Update() override { angle += speed; }
};
}  // namespace
// `angle` is not listed, being running state that Update accumulates.
REFLECT(Spinner, Component, FIELD(speed), FIELD(target))

namespace {
Json TwelveObjects() {
    Json root = {{"name", "Unit"}, {"components", Json::array({{{"type", "Spinner"}, {"speed", 2}, {"target", "@Body/Head"}}})}};
    Json body = {{"name", "Body"}, {"components", Json::array({{{"type", "Spinner"}}})}};
    Json parts = Json::array();
    // Ten parts under Body, plus Body and the root, make 12.
    for (const char* n : {"Head", "ArmL", "ArmR", "HandL", "HandR", "LegL", "LegR", "FootL", "FootR", "Tail"})
        parts.push_back({{"name", n}, {"position", {0.1, 0.2}}, {"components", Json::array({{{"type", "Spinner"}, {"speed", 0.5}}})}});
    body["children"] = parts;
    // Copies `body`, so its children must be set before this.
    root["children"] = Json::array({body});
    return root;
}
}  // namespace
