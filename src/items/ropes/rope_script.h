#pragma once
// A rope: small bodies `distance` apart from the end's hook to the start's hook, each held to the
// next by a rigid distance link, so the chain bends but does not stretch; its line follows the
// nodes. The player drags it from one thing to another; the hook launcher throws one. A rope that
// loses either end (the thing is gone, switched off, or its DestroyRope fires) drops whole: joints
// first, then its nodes.
#include <vector>

#include "items/ropes/rope_hold.h"
#include "platform/assets/template.h"
#include "pools/base_item_controller.h"
#include "pools/pool_object.h"

class DestroyRope;
class Joint;
class LineRenderer;
class RigidBody;
class SpringJoint;

class RopeScript : public BaseItemController, public IPoolObject {
public:
    float distance = 0.2f;        // spacing of rope nodes
    TemplateRef nodePrefab;       // one rope node (a small body)
    Ref<RigidBody> Begin;         // the start body (none: the ground)
    Ref<RigidBody> lastNode;      // the node most recently added (the end body at first)
    Ref<LineRenderer> lineRenderer;  // own when empty
    std::vector<Ref<RigidBody>> node;  // from the end body through the nodes to the start body
    std::vector<Ref<Joint>> joint2DAddeds;  // every joint the rope added
    Ref<::DestroyRope> action1, action2;      // tear-down triggers of the two ends

    static constexpr float MinDistance = 0.05f, MaxDistance = 2.f;
    static constexpr int MaxNodes = 400;
    // How far from a touch point a rope end looks for something to hold.
    static constexpr float GripRadius = 0.35f;

    // The node count rule: the hooks' distance over the spacing, rounded half to even.
    static int NodeCount(float length, float spacing);

    // Ties the rope from `end` (at hitEnd) to `begin` (at hitBegin) with nodes Distance apart.
    // Refused (false, nothing built) without both ends, with one thing at both ends, when already
    // built, when the span needs more than MaxNodes nodes, or between two ground points too close
    // for a node.
    bool Init(const RopeHold& begin, const RopeHold& end, float Distance);
    // Tears the rope down and takes it out of play.
    void DestroyRope();
    bool built() const { return built_; }

    // The player's drag: from the thing under its first point to the thing under its last.
    // Anything else takes the rope back out of play.
    void OnInit(const std::vector<Vector3>& currentScreenPos) override;

    void OnSpawn() override {}
    void OnDespawn() override { TearDown(); }
    void OnCreated() override {}

protected:
    void Awake() override;
    void FixedUpdate() override;
    // The line follows after the frame's physics steps, so it never trails the bodies.
    void LateUpdate() override { FollowLine(); }
    void OnDestroy() override { TearDown(); }

    // Builds the links between the two hooks.
    virtual void Ropping();
    // One more node `distance` on from lastNode toward Begin, linked to lastNode.
    virtual void CreateNode();
    // The hook of one end: remembers where on its body the rope holds; returns that body.
    virtual RigidBody* CreateHook(const RopeHold& hit);

    // A link from entry `from` of `node` to entry `to`, `length` long; rigid at frequency 0.
    SpringJoint* Link(size_t from, size_t to, float length, float frequency = 0, float damping = 0);
    // Appends a body to `node` with the point it is held at (its object's own space; the world's
    // for the ground).
    void AddEntry(RigidBody* body, Vector2 anchor);
    // Where entry i of `node` is in the world now.
    Vector2 EntryPoint(size_t i) const;
    void FollowLine();

    RopeHold ends_[2];  // begin, end

private:
    void TearDown();
    void Listen(Ref<::DestroyRope>& action, int& id, const RopeHold& hold);

    std::vector<Vector2> anchors_;     // parallel to `node`
    std::vector<bool> ground_;         // parallel to `node`: the entry is the static ground
    std::vector<Ref<SceneObject>> made_;  // the nodes this rope made
    int listen1_ = 0, listen2_ = 0;
    bool built_ = false;
};

// A single spring between two things, its rest length their distance when tied.
class SolidsLink : public RopeScript {
public:
    float Frequency = 2, Damping = 0.3f;

protected:
    void Awake() override;
    void Ropping() override;
};
