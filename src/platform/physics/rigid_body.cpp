#include "platform/physics/rigid_body.h"

#include <algorithm>

#include "platform/base/scratch.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"

namespace {
b2BodyType B2Type(RigidBodyType t) {
    switch (t) {
        case RigidBodyType::Kinematic: return b2_kinematicBody;
        case RigidBodyType::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
// A body without colliders still turns, like a small disc of its mass.
constexpr float kBareInertiaPerMass = 0.1f;
}  // namespace

void RigidBody::Reflect(reflect::TypeBuilder<RigidBody>& b) {
    b.Field("bodyType", &RigidBody::bodyType_);
    b.Field("simulated", &RigidBody::simulated_);
    b.Field("useAutoMass", &RigidBody::useAutoMass_);
    b.Field("mass", &RigidBody::mass_);
    b.Field("gravityScale", &RigidBody::gravityScale_);
    b.Field("linearDrag", &RigidBody::linearDrag_);
    b.Field("angularDrag", &RigidBody::angularDrag_);
    b.Field("collisionDetection", &RigidBody::collisionDetection_);
    b.Field("sweepsResting", &RigidBody::sweepsResting_);
    b.Field("sleepMode", &RigidBody::sleepMode_);
    b.Field("constraints", &RigidBody::constraints_);
    b.Method("SetSimulated", &RigidBody::SetSimulated);
    b.Method("SetGravityScale", &RigidBody::SetGravityScale);
    b.Method("SetMass", &RigidBody::SetMass);
    b.Method("SetBodyType", &RigidBody::SetBodyType);
    b.Method("SetConstraints", &RigidBody::SetConstraints);
    b.Method("WakeUp", &RigidBody::WakeUp);
    b.Method("Sleep", &RigidBody::Sleep);
}
REFLECT(RigidBody, Component, RigidBody::Reflect(reflect_b))

RigidBody::~RigidBody() {
    // A body made on demand for a joint may never have woken, so never heard OnDestroy.
    if (!body_) return;
    dying_ = true;
    ReleaseFromWorld();
}

// ---- life in the world ----

b2Body* RigidBody::EnsureBody() {
    if (body_ || dying_) return body_;
    PhysicsWorld& w = PhysicsWorld::Get();
    b2BodyDef d;
    d.type = B2Type(bodyType_);
    Vector3 p = transform()->position();
    d.position = ::ToB2(Vector2(p));
    d.angle = transform()->rotation() * Mathf::Deg2Rad;
    d.linearDamping = linearDrag_;
    d.angularDamping = angularDrag_;
    d.gravityScale = gravityScale_;
    d.bullet = collisionDetection_ == CollisionDetectionMode::Continuous;
    d.allowSleep = sleepMode_ != SleepMode::NeverSleep;
    d.awake = sleepMode_ != SleepMode::StartAsleep;
    d.enabled = false;  // enters the simulation when the component is active
    d.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w.world().CreateBody(&d);
    syncedVersion_ = transform()->poseVersion();
    ApplyMass();
    return body_;
}

bool RigidBody::InWorld() const { return slot_ >= 0; }

void RigidBody::Awake() { EnsureBody(); }

void RigidBody::OnEnable() {
    EnsureBody();
    Adopt();
    if (!simulated_ || InWorld()) return;
    // Shapes parked on the body whose collider will not come back with it leave first.
    ForEachAttached([](Collider* c) {
        if (c->parked_ && !c->ActiveWithBody()) c->DestroyFixtures();
    });
    PhysicsWorld::Get().AddBody(this);
    // Moved while still out of the world, so its shapes enter once, where it now is.
    if (transform()->poseVersion() != syncedVersion_) {
        PullFromTransform();
    } else {
        FindBodyAbove();
        ResyncCarried();
    }
    body_->SetEnabled(true);
    PhysicsWorld::Get().NoteEntered(body_->GetWorld(), int(colliders_.size()));
    ApplyConstraints();
}

void RigidBody::OnDisable() {
    if (!InWorld()) return;
    ReleaseLock();
    PhysicsWorld::Get().BeforeLeaving(body_->GetWorld());
    body_->SetEnabled(false);
    PhysicsWorld::Get().RemoveBody(this);
}

void RigidBody::OnDestroy() {
    if (dying_) return;
    dying_ = true;
    OnDisable();
    // Colliders go to the next body above, or stand alone.
    ForEachAttached([](Collider* c) { c->Rebuild(); });
    ReleaseFromWorld();
}

void RigidBody::ReleaseFromWorld() {
    auto joints = joints_;
    for (Joint* j : joints) {
        if (j->otherBody_ == this) j->LoseConnected();
        else j->Release();
    }
    ForEachAttached([](Collider* c) { c->DestroyFixtures(); });
    ReleaseLock();
    PhysicsWorld& w = PhysicsWorld::Get();
    w.RemoveBody(this);
    if (body_) {
        w.BeforeLeaving(&w.world());
        w.world().DestroyBody(body_);
    }
    body_ = nullptr;
}

void RigidBody::Adopt() {
    // Colliders below that were static, or held by a body further up, now belong here; bodies
    // below are carried by this one. Walked in place: a body enables at every spawn of its object.
    gameObject()->VisitHierarchy(true, [this](const SceneObject* o) {
        for (const auto& comp : o->components())
            if (auto* c = ComponentAs<Collider>(comp.get())) {
                if (c->slot_ >= 0 && c->body_ != this && c->FindBody() == this) c->Rebuild();
            } else if (auto* rb = ComponentAs<RigidBody>(comp.get()); rb && rb != this) {
                rb->underBody_ = true;
            }
        return true;
    });
}

template <typename F> void RigidBody::ForEachAttached(F f) {
    ScratchLease<std::vector<Collider*>> scratch;
    std::vector<Collider*>& copy = scratch.get();
    copy.assign(colliders_.begin(), colliders_.end());
    for (Collider* c : copy) f(c);
}

void RigidBody::Attach(Collider* c) {
    colliders_.push_back(c);
    if (c->gameObject() != gameObject()) below_.push_back(c);
}

void RigidBody::Detach(Collider* c) {
    std::erase(colliders_, c);
    std::erase(below_, c);
}

// ---- mass ----

void RigidBody::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (useAutoMass_) {
        body_->ResetMassData();
        return;
    }
    float m = 0, inertiaAtOrigin = 0;
    b2Vec2 center(0, 0);
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetMassData(&md);
        m += md.mass;
        center += md.mass * md.center;
        inertiaAtOrigin += md.I;
    }
    b2MassData out;
    out.mass = mass_;
    if (m > 0) {
        center *= 1.0f / m;
        float atCenter = inertiaAtOrigin - m * b2Dot(center, center);
        out.center = center;
        out.I = atCenter * (mass_ / m) + mass_ * b2Dot(center, center);
    } else {
        out.center.SetZero();
        out.I = mass_ * kBareInertiaPerMass;
    }
    body_->SetMassData(&out);
}

float RigidBody::mass() const {
    if (!useAutoMass_) return mass_;
    return body_ ? body_->GetMass() : 0.0f;
}

void RigidBody::SetMass(float m) {
    mass_ = std::max(m, 1e-4f);
    useAutoMass_ = false;
    ApplyMass();
}

void RigidBody::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    ApplyMass();
}

float RigidBody::inertia() const {
    if (!body_) return 0;
    b2Vec2 c = body_->GetLocalCenter();
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vector2 RigidBody::worldCenterOfMass() const {
    return body_ ? FromB2(body_->GetWorldCenter()) : Vector2(transform()->position());
}

// ---- type, constraints and settings ----

void RigidBody::SetBodyType(RigidBodyType t) {
    bodyType_ = t;
    if (!body_) return;
    ApplyConstraints();
}

void RigidBody::SetSimulated(bool on) {
    if (simulated_ == on) return;
    simulated_ = on;
    if (!isActiveAndEnabled()) return;
    if (on) OnEnable();
    else OnDisable();
}

void RigidBody::SetConstraints(RigidBodyConstraints c) {
    constraints_ = c;
    ApplyConstraints();
}

void RigidBody::ReleaseLock() {
    if (!lock_) return;
    PhysicsWorld::Get().world().DestroyJoint(lock_);
    lock_ = nullptr;
}

void RigidBody::ApplyConstraints() {
    ReleaseLock();
    if (!body_) return;
    bool dynamic = bodyType_ == RigidBodyType::Dynamic;
    bool all = dynamic && HasAll(constraints_, RigidBodyConstraints::FreezeAll);
    // A body frozen on every axis is moved by nothing, as a kinematic body standing still.
    b2BodyType want = all ? b2_kinematicBody : B2Type(bodyType_);
    // Both changes make Box2D work the mass out from the shapes again; otherwise the mass set
    // stands (a pooled body enables at every spawn with the shapes it had).
    bool massReset = false;
    if (body_->GetType() != want) {
        body_->SetType(want);
        massReset = true;
        if (all) {
            body_->SetLinearVelocity(b2Vec2(0, 0));
            body_->SetAngularVelocity(0);
        }
    }
    bool fixedRotation = dynamic && HasAll(constraints_, RigidBodyConstraints::FreezeRotation);
    if (body_->IsFixedRotation() != fixedRotation) {
        body_->SetFixedRotation(fixedRotation);
        massReset = true;
    }
    if (massReset) ApplyMass();
    bool fx = HasAll(constraints_, RigidBodyConstraints::FreezePositionX);
    bool fy = HasAll(constraints_, RigidBodyConstraints::FreezePositionY);
    if (!dynamic || all || !InWorld() || !(fx || fy)) return;
    // Frozen position axes are held by a joint to the world, so contacts and joints feel them as
    // immovable; what the solver lets slip is put back after the step.
    frozenAt_ = FromB2(body_->GetPosition());
    PhysicsWorld& w = PhysicsWorld::Get();
    b2Vec2 at = body_->GetWorldCenter();
    if (fx && fy) {
        b2RevoluteJointDef d;
        d.Initialize(w.anchorBody(), body_, at);
        lock_ = w.world().CreateJoint(&d);
    } else {
        b2WheelJointDef d;
        d.Initialize(w.anchorBody(), body_, at, fx ? b2Vec2(0, 1) : b2Vec2(1, 0));
        lock_ = w.world().CreateJoint(&d);
    }
}

void RigidBody::SnapFrozenAxes() {
    b2Vec2 p = body_->GetPosition(), v = body_->GetLinearVelocity();
    b2Vec2 want = p;
    if (HasAll(constraints_, RigidBodyConstraints::FreezePositionX)) {
        want.x = frozenAt_.x;
        v.x = 0;
    }
    if (HasAll(constraints_, RigidBodyConstraints::FreezePositionY)) {
        want.y = frozenAt_.y;
        v.y = 0;
    }
    body_->SetLinearVelocity(v);
    if (want.x != p.x || want.y != p.y) {
        body_->SetTransform(want, body_->GetAngle());
        PhysicsWorld::Get().NoteEntered(body_->GetWorld(), int(colliders_.size()));
    }
}

void RigidBody::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        body_->SetAwake(true);
    }
}

void RigidBody::SetLinearDrag(float d) {
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void RigidBody::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void RigidBody::SetCollisionDetection(CollisionDetectionMode m) {
    collisionDetection_ = m;
    if (body_) body_->SetBullet(m == CollisionDetectionMode::Continuous);
}

void RigidBody::SetSleepMode(SleepMode m) {
    sleepMode_ = m;
    if (body_) body_->SetSleepingAllowed(m != SleepMode::NeverSleep);
}

// ---- motion ----

Vector2 RigidBody::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : Vector2{}; }

void RigidBody::SetVelocity(Vector2 v) {
    if (HasAll(constraints_, RigidBodyConstraints::FreezePositionX)) v.x = 0;
    if (HasAll(constraints_, RigidBodyConstraints::FreezePositionY)) v.y = 0;
    if (!EnsureBody() || body_->GetType() == b2_staticBody) return;
    body_->SetLinearVelocity(::ToB2(v));
    if (v.SqrMagnitude() > 0) body_->SetAwake(true);
}

float RigidBody::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0; }

void RigidBody::SetAngularVelocity(float w) {
    if (HasAll(constraints_, RigidBodyConstraints::FreezeRotation)) w = 0;
    if (!EnsureBody() || body_->GetType() == b2_staticBody) return;
    body_->SetAngularVelocity(w * Mathf::Deg2Rad);
    if (w != 0) body_->SetAwake(true);
}

Vector2 RigidBody::position() const {
    return body_ && InWorld() ? FromB2(body_->GetPosition()) : Vector2(transform()->position());
}

void RigidBody::SetPosition(Vector2 p) {
    Transform* t = transform();
    t->SetPosition({p.x, p.y, t->position().z});
    if (body_) PullFromTransform();
}

float RigidBody::rotation() const {
    return body_ && InWorld() ? body_->GetAngle() * Mathf::Rad2Deg : transform()->rotation();
}

void RigidBody::SetRotation(float degrees) {
    transform()->SetRotation(degrees);
    if (body_) PullFromTransform();
}

void RigidBody::MovePosition(Vector2 p) {
    moving_ = true;
    moveTarget_ = p;
}

void RigidBody::MoveRotation(float degrees) {
    turning_ = true;
    turnTarget_ = degrees;
}

void RigidBody::ApplyTurn(float dt) {
    constexpr float kSameTurn = 0.5f;  // degrees
    bool dynamic = body_->GetType() == b2_dynamicBody;
    if (dynamic && !body_->IsAwake() && std::fabs(std::remainder(turnTarget_ - turnedTo_, 360.0f)) <= kSameTurn) {
        turning_ = false;
        return;
    }
    savedAngular_ = body_->GetAngularVelocity();
    float spin = (turnTarget_ * Mathf::Deg2Rad - body_->GetAngle()) / dt;
    b2MassData m;
    body_->GetMassData(&m);
    float inertia = m.I - m.mass * b2Dot(m.center, m.center);  // about the centre of mass
    if (dynamic && inertia > 0) {
        // By impulse: setting the spin would restart the body's wait for sleep, and a part its
        // motor holds every step could never sleep.
        if (!body_->IsAwake()) body_->SetAwake(true);
        body_->ApplyAngularImpulse((spin - body_->GetAngularVelocity()) * inertia, false);
    } else {
        body_->SetAngularVelocity(spin);
    }
    turnedTo_ = turnTarget_;
}

void RigidBody::EndTurn() {
    if (!turning_) return;
    turning_ = false;
    // A kinematic body is back at its own spin; a dynamic one comes to rest where it was turned
    // to, as a servo does (the spin it had before the turn is spent on the turn).
    body_->SetAngularVelocity(body_->GetType() == b2_dynamicBody ? 0 : savedAngular_);  // a zero spin wakes nothing
}

void RigidBody::PullFromTransform() {
    Transform* t = transform();
    Vector3 p = t->position();
    body_->SetTransform(::ToB2(Vector2(p)), t->rotation() * Mathf::Deg2Rad);
    PhysicsWorld::Get().NoteEntered(body_->GetWorld(), int(colliders_.size()));
    body_->SetAwake(true);
    syncedVersion_ = t->poseVersion();
    if (lock_) ApplyConstraints();  // frozen axes hold at the new place
    FindBodyAbove();  // a move may be a reparenting
    ResyncCarried();
    auto joints = joints_;
    for (Joint* j : joints) j->CheckAnchors();
}

void RigidBody::FindBodyAbove() {
    underBody_ = false;
    for (const Transform* t = transform()->parent(); t && !underBody_; t = t->parent())
        underBody_ = t->gameObject()->GetComponent<RigidBody>() != nullptr;
}

void RigidBody::ResyncCarried() {
    stateSeen_ = gameObject()->stateVersion();
    // A parked collider checks its shapes itself as it comes back (Unpark).
    ForEachAttached([](Collider* c) {
        if (c->watchSlot_ < 0 && !c->parked_) c->Resync();
    });
}

void RigidBody::WritePose(ParentPose& pp) {
    Transform* t = transform();
    Vector2 p = FromB2(body_->GetPosition());
    float degrees = body_->GetAngle() * Mathf::Rad2Deg;
    Vector3 local = t->localPosition();
    Vector3 euler = t->localEulerAngles();
    if (const Transform* parent = t->parent()) {
        if (parent != pp.parent || parent->poseVersion() != pp.version) {
            pp.parent = parent;
            pp.version = parent->poseVersion();
            pp.toLocal = parent->WorldToLocal();
            Vector3 e = parent->eulerAngles();  // x, y: 180 where the parent is mirrored
            pp.rotation = e.z;
            pp.flip = (e.x != 0) != (e.y != 0);
        }
        // As Transform::SetPosition and SetRotation do, keeping the object's depth.
        Vector2 l = pp.toLocal.Apply(p);
        local = {l.x, l.y, local.z};
        euler.z = pp.flip ? pp.rotation - degrees : degrees - pp.rotation;
    } else {
        local = {p.x, p.y, local.z};
        euler.z = degrees;
    }
    t->SetLocalPose(local, euler);
    syncedVersion_ = t->poseVersion();
}

void RigidBody::AddForce(Vector2 f, ForceMode mode) {
    if (!body_ || !InWorld()) return;
    if (mode == ForceMode::Impulse) body_->ApplyLinearImpulseToCenter(::ToB2(f), true);
    else body_->ApplyForceToCenter(::ToB2(f), true);
}

void RigidBody::AddForceAtPosition(Vector2 f, Vector2 at, ForceMode mode) {
    if (!body_ || !InWorld()) return;
    if (mode == ForceMode::Impulse) body_->ApplyLinearImpulse(::ToB2(f), ::ToB2(at), true);
    else body_->ApplyForce(::ToB2(f), ::ToB2(at), true);
}

void RigidBody::AddTorque(float torque, ForceMode mode) {
    if (!body_ || !InWorld()) return;
    if (mode == ForceMode::Impulse) body_->ApplyAngularImpulse(torque, true);
    else body_->ApplyTorque(torque, true);
}

Vector2 RigidBody::GetPointVelocity(Vector2 p) const {
    return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(::ToB2(p))) : Vector2{};
}

bool RigidBody::IsAwake() const { return body_ && InWorld() && body_->IsAwake(); }

void RigidBody::Sleep() {
    if (body_) body_->SetAwake(false);
}

void RigidBody::WakeUp() {
    if (body_) body_->SetAwake(true);
}
