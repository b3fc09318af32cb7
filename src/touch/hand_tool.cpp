/*
 * Turns one finger's path into a grab, a pan or a tap. Begin picks the mode and, for a grab, hangs
 * the body on a joint; Move feeds the joint and a short trail of samples; End decides between tap
 * and throw and finishes through LetGo, which Release also uses. The selection lives apart from
 * the grab: it outlasts the touch and changes only through Select.
 */
#include "touch/hand_tool.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "pools/base_item_controller.h"
#include "units/unit.h"

namespace {
// How far around the finger a body counts as touched (world units).
constexpr float kReach = 0.15f;
}

SceneObject* HandTool::ThingAt(Vector2 world, bool movable, RigidBody** body) {
    // What is drawn on top under the finger first, then what lies just beside it.
    std::vector<Collider*> touched = Physics::OverlapPointAll(world);
    for (Collider* c : Physics::OverlapCircleAll(world, kReach)) touched.push_back(c);
    for (Collider* c : touched) {
        RigidBody* rb = c->attachedRigidbody();
        // A grab needs a simulated dynamic body, so colliders without one are passed over; a
        // selecting tap skips this test and can also find things that do not move.
        if (movable && (!rb || rb->bodyType() != RigidBodyType::Dynamic || !rb->simulated())) continue;
        // The outermost spawned thing this collider belongs to.
        BaseItemController* thing = nullptr;
        for (Transform* t = c->transform(); t; t = t->parent())
            if (auto* b = t->gameObject()->GetComponent<BaseItemController>()) thing = b;
        if (!thing) continue;
        if (body) *body = rb;
        return thing->gameObject();
    }
    return nullptr;
}

void HandTool::Begin(Vector2 world, Vector2 screen, double time) {
    // An earlier hold must go first, or its joint would stay on the old body while joint_ points
    // to the new one.
    Release();
    downScreen_ = screen;
    downTime_ = time;
    travelled_ = 0;
    lastWorld_ = world;
    samples_.clear();
    samples_.push_back({world, time});
    RigidBody* rb = nullptr;
    SceneObject* root = ThingAt(world, true, &rb);
    if (!root || !rb) {
        mode_ = Mode::Pan;
        return;
    }
    mode_ = Mode::Grab;
    held_.Reset(rb);
    heldRoot_.Reset(root);
    auto* joint = rb->gameObject()->AddComponent<TargetJoint>();
    joint->SetAutoConfigureTarget(false);
    // The anchor is in the body's own space, so the body hangs from the touched point and not from
    // its centre.
    joint->SetAnchor(rb->transform()->InverseTransformPoint(world));
    joint->SetTarget(world);
    // The pull grows with the mass, and masses under 1 count as 1: a mass of 0.2 gets 2000, a mass
    // of 5 gets 10000.
    joint->SetMaxForce(std::max(rb->mass(), 1.0f) * 2000);
    joint->SetFrequency(6);
    joint->SetDampingRatio(0.8f);
    joint_.Reset(joint);
    Limp(root, true);
}

void HandTool::Move(Vector2 world, Vector2 screen, double time) {
    // Keeps the farthest distance from the start, so a finger that wanders 40 pixels and comes
    // back is no tap.
    travelled_ = std::max(travelled_, Vector2::Distance(screen, downScreen_));
    lastWorld_ = world;
    // Old samples leave at the front, but two stay so that a speed can still be worked out.
    samples_.push_back({world, time});
    while (samples_.size() > 2 && samples_.front().time < time - VelocityWindow) samples_.pop_front();
    if (mode_ == Mode::Grab && joint_) joint_->SetTarget(world);
}

void HandTool::End(Vector2 world, Vector2 screen, double time) {
    // The lifting point counts too, both for the tap test and for the throw's speed.
    Move(world, screen, time);
    bool tap = time - downTime_ < TapSeconds && travelled_ < TapPixels;
    if (tap) {
        RigidBody* body = nullptr;
        SceneObject* root = ThingAt(world, false, &body);
        tapped_.Reset(root ? body : nullptr);
        // A tap on empty ground passes null here and so clears the selection.
        Select(root);
    }
    LetGo(!tap);
}

void HandTool::Release() { LetGo(false); }

RigidBody* HandTool::Touched() const {
    if (held_) return held_.Get();
    // Select can be called without a tap, so the tapped body counts only while it belongs to the
    // current selection.
    RigidBody* rb = tapped_.Get();
    return rb && selected_ && rb->transform()->IsChildOf(selected_->transform()) ? rb : nullptr;
}

void HandTool::LetGo(bool thrown) {
    if (joint_) Destroy(joint_.Get());
    joint_.Reset();
    if (held_ && thrown && heldRoot_) {
        Vector2 v = FingerVelocity();
        float speed = v.Magnitude();
        // Scaling keeps the direction: (30, 40) has speed 50 and becomes (18, 24), speed 30.
        if (speed > MaxThrowSpeed) v = v * (MaxThrowSpeed / speed);
        // The whole thing flies, not only the part in the hand (a ragdoll would tear itself out).
        for (RigidBody* rb : heldRoot_->GetComponentsInChildren<RigidBody>())
            if (rb->bodyType() == RigidBodyType::Dynamic) rb->SetVelocity(v);
        lastThrow_ = v;
    }
    // This and the throw above need heldRoot_ and the samples, so those are cleared only
    // afterwards.
    if (heldRoot_) Limp(heldRoot_.Get(), false);
    held_.Reset();
    heldRoot_.Reset();
    samples_.clear();
    mode_ = Mode::Idle;
}

Vector2 HandTool::FingerVelocity() const {
    if (samples_.size() < 2) return {};
    const Sample& a = samples_.front();
    const Sample& b = samples_.back();
    double dt = b.time - a.time;
    // Samples at nearly the same time would divide by almost zero; they give no throw speed.
    if (dt <= 1e-4) return {};
    return (b.world - a.world) * float(1.0 / dt);
}

void HandTool::Limp(SceneObject* root, bool limp) {
    if (Unit* u = root->GetComponent<Unit>()) u->SetDrag(!limp);
}

void HandTool::Select(SceneObject* root) {
    if (root == selected_.Get()) return;
    // The old colours come back before new ones are noted, or a renderer shared by both selections
    // would keep its highlight as its own colour.
    for (auto& [renderer, colour] : tinted_)
        if (renderer) renderer->color = colour;
    tinted_.clear();
    selected_.Reset(root);
    if (root)
        for (SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>()) {
            tinted_.emplace_back(r, r->color);
            r->color = Color{r->color.r * Highlight.r, r->color.g * Highlight.g, r->color.b * Highlight.b, r->color.a};
        }
    OnSelectionChanged.Invoke(root);
}
