/*
 * Moves a joint component in and out of the Box2D world as its fields, bodies and enabled state
 * change. TryCreate checks both bodies, places the anchors, has the concrete kind build the Box2D
 * joint and registers with the bodies; Release undoes that. A successful TryCreate and every
 * Release end in Enlist, which works out the world's waiting and breakable lists from wanted_,
 * broken_ and joint_, so those flags must be set before Release is called.
 */
#include "platform/physics/joint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

void Joint::Reflect(reflect::TypeBuilder<Joint>& b) {
    b.Field("connectedBody", &Joint::connectedBody_);
    b.Field("anchor", &Joint::anchor_);
    b.Field("connectedAnchor", &Joint::connectedAnchor_);
    b.Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor_);
    b.Field("enableCollision", &Joint::enableCollision_);
    b.Field("breakForce", &Joint::breakForce_);
    b.Field("breakTorque", &Joint::breakTorque_);
}
REFLECT(Joint, Component, Joint::Reflect(reflect_b))

Joint::~Joint() {
    // Cleared first so that the Enlist at the end of Release does not list a dying joint as
    // waiting.
    wanted_ = false;
    Release();
}

RigidBody* Joint::attachedRigidbody() const { return GetComponent<RigidBody>(); }

void Joint::OnEnable() {
    wanted_ = true;
    if (!TryCreate()) Enlist();
}

void Joint::OnDisable() {
    wanted_ = false;
    Release();
}

void Joint::Enlist() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SetPending(this, wanted_ && !broken_ && !joint_);
    // With both limits infinite the joint can never break and stays off the list; one finite limit
    // puts it on.
    w.SetBreakable(this, joint_ && !(std::isinf(breakForce_) && std::isinf(breakTorque_)));
}

void Joint::SetBreakForce(float f) {
    breakForce_ = f;
    Enlist();
}

void Joint::SetBreakTorque(float t) {
    breakTorque_ = t;
    Enlist();
}

namespace {
// Where an object sits in its body's frame (its scale and mirroring, for a joint's own object).
Affine2 AnchorKey(const RigidBody* rb) {
    if (!rb) return {};
    return BodyFrame(rb->transform()).Inverse() * rb->transform()->LocalToWorld();
}
}  // namespace

bool Joint::TryCreate() {
    if (joint_) return true;
    if (!wanted_ || broken_) return false;
    RigidBody* own = attachedRigidbody();
    if (!own || own->dying_) return false;
    RigidBody* other = connectedBody_.Get();
    if (other && other->dying_) other = nullptr;
    if (other == own) return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    b2Body* ob = own->EnsureBody();
    b2Body* cb = other ? other->EnsureBody() : w.anchorBody();
    if (!ob || !cb) return false;
    // Both bodies stand where their objects are before the anchors are read off them.
    if (own->transform()->poseVersion() != own->syncedVersion_) own->PullFromTransform();
    if (other && other->transform()->poseVersion() != other->syncedVersion_) other->PullFromTransform();

    Vector2 aw = transform()->TransformPoint(anchor_);
    // The result is stored back in the field. With the anchor at (3, 2) in the world and an
    // unrotated, unscaled connected object at (1, 2) it becomes (2, 0); without a connected body
    // it is (3, 2) itself.
    if (autoConfigureConnectedAnchor_) connectedAnchor_ = other ? other->transform()->InverseTransformPoint(aw) : aw;
    Vector2 cw = other ? other->transform()->TransformPoint(connectedAnchor_) : connectedAnchor_;
    JointFrame f;
    f.own = ob;
    f.other = cb;
    f.ownLocal = FromB2(ob->GetLocalPoint(ToB2(aw)));
    f.otherLocal = FromB2(cb->GetLocalPoint(ToB2(cw)));
    f.anchorWorld = aw;
    f.connectedWorld = cw;
    joint_ = Create(w.world(), f);
    if (!joint_) return false;
    joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    ownBody_ = own;
    otherBody_ = other;
    own->joints_.push_back(this);
    if (other) other->joints_.push_back(this);
    ownKey_ = AnchorKey(own);
    otherKey_ = AnchorKey(other);
    Enlist();
    return true;
}

void Joint::Release() {
    if (joint_) {
        // Bodies the joint kept apart may touch now; the simulation only looks again at pairs
        // whose shapes are touched.
        b2Body* ends[2] = {joint_->GetBodyA(), joint_->GetBodyB()};
        bool keptApart = !joint_->GetCollideConnected();
        PhysicsWorld::Get().world().DestroyJoint(joint_);
        joint_ = nullptr;
        if (keptApart)
            for (b2Body* b : ends)
                for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
    if (ownBody_) std::erase(ownBody_->joints_, this);
    if (otherBody_) std::erase(otherBody_->joints_, this);
    ownBody_ = otherBody_ = nullptr;
    // A joint still wanted and not broken goes back among the waiting ones here.
    Enlist();
}

void Joint::LoseConnected() {
    // Without a connected body the anchor is read as a world point, so it is converted while
    // otherBody_ is still set: (1, 0) on an unrotated, unscaled object at (5, 3) becomes (6, 3).
    if (otherBody_) connectedAnchor_ = otherBody_->transform()->TransformPoint(connectedAnchor_);
    Release();
}

void Joint::Recreate() {
    // Out of the world there is nothing to rebuild; the next TryCreate reads the current fields.
    if (!joint_) return;
    Release();
    TryCreate();
}

void Joint::CheckAnchors() {
    // Anchors live in the objects' local spaces: a new scale or mirroring moves them.
    if (joint_ && (!SameMap(AnchorKey(ownBody_), ownKey_) || !SameMap(AnchorKey(otherBody_), otherKey_)))
        Recreate();
}

void Joint::Break() {
    broken_ = true;
    Release();
}

Vector2 Joint::reactionForce() const {
    // Box2D takes the inverse step to turn the impulse into a force: a step of 0.02 s gives 50.
    return joint_ ? FromB2(joint_->GetReactionForce(1 / PhysicsWorld::Get().lastStep())) : Vector2{};
}

float Joint::reactionTorque() const {
    return joint_ ? joint_->GetReactionTorque(1 / PhysicsWorld::Get().lastStep()) : 0;
}

void Joint::SetConnectedBody(RigidBody* rb) {
    connectedBody_.Reset(rb);
    // Must come before Recreate: a hinge drops its reference angle here, and the rebuild then
    // measures a new one.
    ConnectionChanged();
    Recreate();
}

void Joint::SetAnchor(Vector2 a) {
    anchor_ = a;
    Recreate();
}

void Joint::SetConnectedAnchor(Vector2 a) {
    connectedAnchor_ = a;
    // Left on, the rebuild would overwrite the anchor just given.
    autoConfigureConnectedAnchor_ = false;
    Recreate();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigureConnectedAnchor_ = on;
    Recreate();
}

void Joint::SetEnableCollision(bool on) {
    enableCollision_ = on;
    Recreate();
}
