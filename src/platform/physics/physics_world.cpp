/*
 * Runs the Box2D simulation and keeps it matched with the scene's objects. A step pulls changed
 * poses and waiting joints in, flushes the merged static chunks, steps Box2D, writes poses back,
 * then looks for overlaps Box2D leaves out and joints over their limits; contact and break hooks
 * run after all that, on settled poses. Components register in lists that store each member's
 * index in the member itself, so leaving is a swap with the last and list order is not kept. Own
 * shapes of merged colliders live in a second world with its own tree, which queries read.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/time/frame_profile.h"

namespace {
constexpr Vector2 kDefaultGravity{0, -9.81f};

// Lists with each member's place kept in the member, for removal in constant time.
template <typename T> void AddTo(std::vector<T*>& list, T* item, int T::*slot) {
    // A slot of 0 or more means the item is listed already, so adding twice changes nothing.
    if (item->*slot >= 0) return;
    item->*slot = int(list.size());
    list.push_back(item);
}
// The last member fills the gap: removing A from A, B, C leaves C, B, and C's slot becomes 0.
template <typename T> void RemoveFrom(std::vector<T*>& list, T* item, int T::*slot) {
    int at = item->*slot;
    if (at < 0) return;
    T* last = list.back();
    list[size_t(at)] = last;
    last->*slot = at;
    list.pop_back();
    // Must come last: when the item is itself the last member, the line that moves the slot has
    // just written its old index back.
    item->*slot = -1;
}
}  // namespace

Affine2 BodyFrame(const Transform* t) {
    Vector3 p = t->position();
    float r = t->rotation() * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, p.x, p.y};
}

bool SameMap(const Affine2& a, const Affine2& b) {
    // The tolerance is absolute up to magnitude 1 and relative above it: near 1000, values about
    // 0.01 apart still agree.
    auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * std::max(1.0f, std::fabs(x)); };
    return near(a.a, b.a) && near(a.b, b.b) && near(a.c, b.c) && near(a.d, b.d) && near(a.tx, b.tx) &&
           near(a.ty, b.ty);
}

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* w = new PhysicsWorld();  // never torn down: components may outlive statics
    return *w;
}

PhysicsWorld::PhysicsWorld() {
    MakeWorld();
    // Bit y of entry x says that layers x and y collide, so all ones lets every pair through.
    layerMasks_.fill(~0u);
    Engine::Get().AddSystem(this);
}

// Replacing a world frees its bodies, fixtures and joints without calling the destruction
// listener, so components still pointing into it would be left dangling. It therefore runs only at
// construction and, from ResetSettings, when the anchor is the one body left.
void PhysicsWorld::MakeWorld() {
    chunks_.Clear();
    lookup_ = std::make_unique<b2World>(b2Vec2(0, 0));
    lookupTree_ = std::make_unique<b2DynamicTree>();
    world_ = std::make_unique<b2World>(ToB2(kDefaultGravity));
    entered_ = 0;
    world_->SetContactListener(&contacts_);
    world_->SetContactFilter(this);
    world_->SetDestructionListener(this);
    b2BodyDef def;
    anchor_ = world_->CreateBody(&def);
}

void PhysicsWorld::ResetSettings() {
    // An empty world starts afresh, so a run after a reset repeats the first to the bit (the
    // world's internal order of contacts depends on its history).
    if (world_->GetBodyCount() == 1 && world_->GetJointCount() == 0 && lookup_->GetBodyCount() == 0) MakeWorld();
    world_->SetGravity(ToB2(kDefaultGravity));
    ParticleSystem::gravity = kDefaultGravity;
    velocityIterations = 8;
    positionIterations = 3;
    queriesHitTriggers = true;
    mergeStatics = true;
    // Looked at before the masks are refilled, because refiltering walks every collider's fixtures
    // and is needed only if some pair was switched off.
    bool matrixChanged = std::any_of(layerMasks_.begin(), layerMasks_.end(), [](uint32_t m) { return m != ~0u; });
    layerMasks_.fill(~0u);
    if (matrixChanged) RefilterAll();
}

// ---- filtering ----

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // Wraps the layer into 0 to 31, so 33 means 1 and the shifts below stay in range. Only the
    // masks change here; contacts that already exist are judged again once their fixtures are
    // refiltered.
    a &= 31;
    b &= 31;
    auto set = [&](int x, int y) {
        if (collide) layerMasks_[size_t(x)] |= 1u << y;
        else layerMasks_[size_t(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    // Each collider lists its partners; the shorter list answers.
    const auto& list = a->ignored_.size() <= b->ignored_.size() ? a->ignored_ : b->ignored_;
    // The address tells which list was picked, and so which collider to look for in it. Either
    // list gives the same answer because SetIgnored and ForgetIgnored edit both sides.
    const Collider* other = &list == &a->ignored_ ? b : a;
    return std::find(list.begin(), list.end(), other) != list.end();
}

void PhysicsWorld::NoteEntered(const b2World* w, int shapes) {
    if (w == world_.get()) entered_ += shapes;
}

// Works on bounds alone, so a body that is near but not touching may be woken too. The fixtures
// need broad-phase entries for GetAABB, which means their bodies must be enabled.
void PhysicsWorld::WakeBodiesUnder(const std::vector<b2Fixture*>& fixtures) {
    struct Wake final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() != b2_staticBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } wake;
    for (const b2Fixture* f : fixtures)
        for (int i = 0; i < f->GetShape()->GetChildCount(); i++) world_->QueryAABB(&wake, f->GetAABB(i));
}

void PhysicsWorld::BeforeLeaving(b2World* w) {
    // Only the simulated world's entries are counted, and below 64 the list is left for the next
    // step to pair.
    if (w != world_.get() || entered_ < 64) return;
    // What the step would do first: pair the entered shapes, which empties Box2D's list. Pairs of
    // static shapes make no contacts, and contacts made early are filtered again as a step would.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    // The count follows Box2D's list, which FindNewContacts has just emptied; Step resets it for
    // the same reason.
    entered_ = 0;
}

// ---- the query tree ----

namespace {
// Computed from the shape and the body's transform, since bodies in the query world are switched
// off and their fixtures have no broad-phase box to read.
b2AABB BoxOf(const b2Fixture* f) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    return box;
}
}  // namespace

// The returned entry is the only handle to the shape in the tree; the caller keeps it for
// MoveLookupShape and RemoveLookupShape.
int PhysicsWorld::AddLookupShape(b2Fixture* f) { return lookupTree_->CreateProxy(BoxOf(f), f); }

void PhysicsWorld::MoveLookupShape(int entry, b2Fixture* f) { lookupTree_->MoveProxy(entry, BoxOf(f), b2Vec2_zero); }

void PhysicsWorld::RemoveLookupShape(int entry) { lookupTree_->DestroyProxy(entry); }

// The tree stores boxes with a margin, so the callback receives candidates and must test the shape
// itself if it needs a true overlap. Returning false from it ends the query.
void PhysicsWorld::QueryLookup(b2QueryCallback* cb, const b2AABB& box) const {
    struct Visit {
        const b2DynamicTree* tree;
        b2QueryCallback* cb;
        bool QueryCallback(int entry) { return cb->ReportFixture(static_cast<b2Fixture*>(tree->GetUserData(entry))); }
    } visit{lookupTree_.get(), cb};
    lookupTree_->Query(&visit, box);
}

void PhysicsWorld::RayCastLookup(b2RayCastCallback* cb, b2Vec2 from, b2Vec2 to) const {
    // As a world's ray cast reports its fixtures: the fraction each returns clips the ray.
    struct Visit {
        const b2DynamicTree* tree;
        b2RayCastCallback* cb;
        float RayCastCallback(const b2RayCastInput& in, int entry) {
            auto* f = static_cast<b2Fixture*>(tree->GetUserData(entry));
            b2RayCastOutput out;
            // The ray met the box but not the shape, so the fraction goes back unchanged and the
            // ray keeps its length.
            if (!f->RayCast(&out, in, 0)) return in.maxFraction;
            // The fraction is measured along the whole segment even after clipping: from x = 0 to
            // x = 10, a fraction of 0.25 is x = 2.5.
            b2Vec2 point = (1.0f - out.fraction) * in.p1 + out.fraction * in.p2;
            return cb->ReportFixture(f, point, out.normal, out.fraction);
        }
    } visit{lookupTree_.get(), cb};
    b2RayCastInput in;
    in.p1 = from;
    in.p2 = to;
    in.maxFraction = 1;
    lookupTree_->RayCast(&visit, in);
}

// Puts each collider in the other's list or takes both out, and stops early if nothing would
// change, so a list never holds a partner twice. Refiltering the fixtures of one side is enough,
// because a contact is reachable from both of its bodies.
void PhysicsWorld::SetIgnored(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b || IsIgnored(a, b) == ignore) return;
    if (ignore) {
        a->ignored_.push_back(b);
        b->ignored_.push_back(a);
    } else {
        std::erase(a->ignored_, b);
        std::erase(b->ignored_, a);
    }
    // Contacts between the two are made or dropped at the next step; a merged one leaves its
    // merged piece for a piece of its own, which the pair can be told on.
    for (b2Fixture* f : a->fixtures_) f->Refilter();
    for (Collider* c : {a, b})
        if (c->merged()) chunks_.Changed(c);
}

// Takes c out of its partners' lists before clearing its own, so no partner keeps a pointer to a
// collider that is going away.
void PhysicsWorld::ForgetIgnored(Collider* c) {
    for (Collider* other : c->ignored_) {
        std::erase(other->ignored_, c);
        // With its last ignored partner gone, a merged collider no longer needs to be told apart,
        // so its chunk is notified.
        if (other->merged() && other->ignored_.empty()) chunks_.Changed(other);
    }
    c->ignored_.clear();
}

void PhysicsWorld::RefilterAll() {
    for (Collider* c : colliders_)
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    chunks_.RefilterAll();
}

// A merged piece has no collider of its own to name, so the chunks work out the side from the
// contact. A fixture with neither a collider nor a representative gives null.
Collider* PhysicsWorld::SideOf(b2Contact* c, const b2Fixture* f) {
    if (Collider* x = ColliderOf(f)) return x;
    return StaticChunks::Representative(f) ? chunks_.SideOf(c, f) : nullptr;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const b2Filter& x = fa->GetFilterData();
    const b2Filter& y = fb->GetFilterData();
    // Here categoryBits holds a layer number, not a bit: layer 5 is stored as 5. Both fixtures
    // must carry the marker group, or the numbers would be Box2D's default bits.
    if (x.groupIndex == kLayerInFilter && y.groupIndex == kLayerInFilter && !LayersCollide(x.categoryBits, y.categoryBits))
        return false;
    const Collider* a = ColliderOf(fa);
    const Collider* b = ColliderOf(fb);
    if (!a) a = StaticChunks::Representative(fa);
    if (!b) b = StaticChunks::Representative(fb);
    // A fixture that belongs to no collider and no chunk collides with nothing.
    if (!a || !b) return false;
    return LayersCollide(a->layer_, b->layer_) && !IsIgnored(a, b);
}

bool PhysicsWorld::QueryAccepts(const Collider* c, int layerMask, bool triggers) const {
    if (c->parked_ || (c->isTrigger_ && !triggers)) return false;
    // The cast makes the shift unsigned, so a mask of -1 accepts all layers. Mask 6 covers layers
    // 1 and 2: for layer 2, 6 >> 2 is 1 and passes; for layer 3 it is 0.
    return (uint32_t(layerMask) >> (c->gameObject()->layer() & 31)) & 1u;
}

void PhysicsWorld::SayGoodbye(b2Joint* j) {
    // Bodies are only destroyed after their joints are released; this guards the rest.
    if (auto* joint = reinterpret_cast<Joint*>(j->GetUserData().pointer)) joint->joint_ = nullptr;
}

// Box2D calls this for fixtures destroyed along with their body, not for those destroyed one by
// one. Dropping the pointer here keeps fixtures_ from naming freed shapes.
void PhysicsWorld::SayGoodbye(b2Fixture* f) {
    if (Collider* c = ColliderOf(f)) std::erase(c->fixtures_, f);
}

// ---- registries ----

void PhysicsWorld::AddBody(RigidBody* rb) { AddTo(bodies_, rb, &RigidBody::slot_); }
void PhysicsWorld::RemoveBody(RigidBody* rb) { RemoveFrom(bodies_, rb, &RigidBody::slot_); }
void PhysicsWorld::AddCollider(Collider* c) {
    AddTo(colliders_, c, &Collider::slot_);
    // One on its body's own object is checked by the body.
    bool carried = c->body_ && c->body_->gameObject() == c->gameObject();
    // A collider added again after moving onto its body's object leaves the watch list, or it
    // would be checked both by the body and on its own.
    if (carried) {
        RemoveWatch(c);
    } else if (c->watchSlot_ < 0) {
        c->watchSlot_ = int(watched_.size());
        watched_.push_back({c, c->gameObject(), 0, 0});
    }
    // Replaces the zeros of a new entry with the versions the collider last synced to, so the next
    // step resyncs it only after a real change.
    Seen(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    RemoveFrom(colliders_, c, &Collider::slot_);
    RemoveWatch(c);
}

void PhysicsWorld::RemoveWatch(Collider* c) {
    if (c->watchSlot_ < 0) return;
    Watch& last = watched_.back();
    watched_[size_t(c->watchSlot_)] = last;
    // Has to happen before pop_back, since last refers to the element being popped.
    last.collider->watchSlot_ = c->watchSlot_;
    watched_.pop_back();
    c->watchSlot_ = -1;
}

// Copies the versions into the entry, which lets SyncFromObjects compare them without reading the
// collider.
void PhysicsWorld::Seen(const Collider* c) {
    if (c->watchSlot_ < 0) return;
    Watch& w = watched_[size_t(c->watchSlot_)];
    w.pose = c->syncedVersion_;
    w.state = c->stateSeen_;
}

void PhysicsWorld::SetPending(Joint* j, bool pending) {
    if (pending) AddTo(pending_, j, &Joint::pendingSlot_);
    else RemoveFrom(pending_, j, &Joint::pendingSlot_);
}

// Adding a joint that is already listed refreshes its entry in place, while removal fills the gap
// with the last entry.
void PhysicsWorld::SetBreakable(Joint* j, bool breakable) {
    if (!breakable) {
        if (j->breakSlot_ < 0) return;
        Breakable& last = breakable_.back();
        breakable_[size_t(j->breakSlot_)] = last;
        last.owner->breakSlot_ = j->breakSlot_;
        breakable_.pop_back();
        j->breakSlot_ = -1;
        return;
    }
    if (j->breakSlot_ < 0) {
        j->breakSlot_ = int(breakable_.size());
        breakable_.push_back({});
    }
    // The Box2D joint and both limits are copies, so a change to any of them takes effect only
    // through another call. The joint must exist by now, as CheckJointBreaks uses it unchecked.
    breakable_[size_t(j->breakSlot_)] = {j->joint_, j->breakForce_, j->breakTorque_, j};
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
    // Later stages divide by dt, for move velocities and for joint reactions.
    if (dt <= 0) return;
    FrameProfile::Scope timed(FramePart::Physics);
    lastStep_ = dt;
    SyncFromObjects(dt);
    // Comes after the sync, so that chunk changes it causes are in the world for this step.
    chunks_.Flush(*world_);
    world_->Step(dt, velocityIterations, positionIterations);
    entered_ = 0;
    WriteBack();
    FindUnreportedOverlaps();
    // Reaction forces are those of the step just solved, so this has to follow it and use the same
    // dt.
    CheckJointBreaks(dt);
    contacts_.Dispatch();
    DispatchJointBreaks();
    CountForProfile();
}

void PhysicsWorld::CountForProfile() const {
    FrameSample& s = FrameProfile::Get().current();
    s.bodies = world_->GetBodyCount() - 1;  // not the anchor
    s.contacts = contacts_.touchingCount();
}

void PhysicsWorld::SyncFromObjects(float dt) {
    constexpr size_t kAhead = 4;
    for (size_t i = 0, n = bodies_.size(); i < n; i++) {
        if (i + 2 * kAhead < n) Prefetch(bodies_[i + 2 * kAhead]);
        if (i + kAhead < n) PrefetchObject(bodies_[i + kAhead]->gameObject());
        RigidBody* rb = bodies_[i];
        const SceneObject* o = rb->gameObject();
        // Versions stand in for comparing poses: an object nobody touched since the last
        // write-back costs two compares.
        if (o->transform()->poseVersion() != rb->syncedVersion_) rb->PullFromTransform();
        else if (o->stateVersion() != rb->stateSeen_) rb->ResyncCarried();
        b2Body* b = rb->body_;
        if (rb->moving_) {
            // The body's own velocity is set aside while a move borrows it; WriteBack restores it
            // after the step.
            rb->savedVelocity_ = FromB2(b->GetLinearVelocity());
            // The velocity that covers the distance in one step: from x = 2 to x = 3 with dt 0.02
            // it is 50 units per second.
            b->SetLinearVelocity(ToB2((rb->moveTarget_ - FromB2(b->GetPosition())) / dt));
            b->SetAwake(true);
        }
        if (rb->turning_) rb->ApplyTurn(dt);
    }
    for (size_t i = 0; i < watched_.size(); i++) {
        if (i + kAhead < watched_.size()) PrefetchObject(watched_[i + kAhead].object);
        const Watch& w = watched_[i];
        if (w.object->transform()->poseVersion() != w.pose || w.object->stateVersion() != w.state)
            w.collider->Resync();
    }
    // The index stays put after a success, because the joint leaves by a swap and another one may
    // now sit at i.
    for (size_t i = 0; i < pending_.size();)
        if (!pending_[i]->TryCreate()) i++;  // a joint that enters leaves the list
}

void PhysicsWorld::WriteBack() {
    nested_.clear();
    carriers_.clear();
    RigidBody::ParentPose parent;
    constexpr size_t kAhead = 4;
    for (size_t i = 0, n = bodies_.size(); i < n; i++) {
        if (i + 2 * kAhead < n) Prefetch(bodies_[i + 2 * kAhead]);
        if (i + kAhead < n) {
            Prefetch(bodies_[i + kAhead]->body_);
            PrefetchObject(bodies_[i + kAhead]->gameObject());
        }
        RigidBody* rb = bodies_[i];
        b2Body* b = rb->body_;
        if (rb->moving_) b->SetLinearVelocity(ToB2(rb->savedVelocity_));
        rb->moving_ = false;
        rb->EndTurn();
        if (rb->lock_) rb->SnapFrozenAxes();
        // Bodies that did not simulate have no new pose to write. The flags and velocity above are
        // restored first, so a move request ends with this step even for them.
        if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        rb->WritePose(parent);
        if (rb->underBody_) nested_.push_back(rb);
        if (!rb->below_.empty()) carriers_.push_back(rb);
    }
    // A body under another moved body was carried along by its parent's write: write it again.
    for (int pass = 0; pass < 8 && !nested_.empty(); pass++) {
        // Writing a body shifts the bodies below it and changes their pose versions, so a chain
        // listed child first can need a pass per level. The loop ends once a pass writes nothing,
        // or after eight.
        bool again = false;
        for (RigidBody* rb : nested_)
            if (rb->transform()->poseVersion() != rb->syncedVersion_) {
                rb->WritePose(parent);
                again = true;
            }
        if (!again) break;
    }
    // Colliders on child objects moved with their body.
    for (RigidBody* rb : carriers_)
        for (Collider* c : rb->below_) {
            // Marks the move as already seen; otherwise the next sync would take the simulation's
            // own write for a change made by the game. It follows the nested passes because those
            // change versions too.
            c->syncedVersion_ = c->transform()->poseVersion();
            Seen(c);
        }
}

void PhysicsWorld::FindUnreportedOverlaps() {
    // The simulation only makes contacts that involve a dynamic body; a trigger carried by a
    // kinematic (or fully frozen) body still has to notice what it passes.
    struct Query final : b2QueryCallback {
        PhysicsWorld* w;
        b2Fixture* mine;
        int child;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* ob = other->GetBody();
            // Box2D already makes contacts for pairs with a dynamic body, and shapes of one body
            // never count against each other.
            if (ob == mine->GetBody() || ob->GetType() == b2_dynamicBody) return true;
            if (const Collider* c = ColliderOf(other); c && c->parked_) return true;
            // At least one side must be a trigger; two solid shapes without a dynamic body report
            // nothing.
            if (!mine->IsSensor() && !other->IsSensor()) return true;
            if (!w->ShouldCollide(mine, other)) return true;
            for (int32 oc = 0; oc < other->GetShape()->GetChildCount(); oc++)
                if (b2TestOverlap(mine->GetShape(), child, other->GetShape(), oc, mine->GetBody()->GetTransform(),
                                  ob->GetTransform())) {
                    // Two kinematic bodies find each other from both sides, so the same pair can
                    // be reported more than once in a step.
                    w->contacts_.Overlapping(ColliderOf(mine), ColliderOf(other));
                    break;
                }
            return true;
        }
    } q;
    q.w = this;
    for (RigidBody* rb : bodies_) {
        b2Body* b = rb->body_;
        if (b->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            q.mine = f;
            for (int32 ch = 0; ch < f->GetShape()->GetChildCount(); ch++) {
                q.child = ch;
                b2AABB box;
                // Taken from the transform after the step, so overlaps are judged where the body
                // ended up.
                f->GetShape()->ComputeAABB(&box, b->GetTransform(), ch);
                world_->QueryAABB(&q, box);
                QueryLookup(&q, box);  // merged colliders, one by one
            }
        }
    }
}

void PhysicsWorld::CheckJointBreaks(float dt) {
    float invDt = 1.0f / dt;
    brokenThisStep_.clear();
    // Forces are compared squared, which saves a root: (3, 4) gives 25, and a limit of 5 also
    // gives 25, so it holds, as only more than the limit breaks. Too much force or too much torque
    // is enough by itself.
    for (const Breakable& b : breakable_)
        if (b.joint->GetReactionForce(invDt).LengthSquared() > b.force * b.force ||
            std::fabs(b.joint->GetReactionTorque(invDt)) > b.torque)
            brokenThisStep_.emplace_back(b.owner);
    // A loop of its own, so Break may change breakable_, which is no longer being walked.
    for (auto& j : brokenThisStep_) j->Break();
}

void PhysicsWorld::DispatchJointBreaks() {
    for (auto& ref : brokenThisStep_) {
        Joint* j = ref.Get();
        // A hook run earlier, for a contact or another joint, may have destroyed this one.
        if (!j) continue;
        SceneObject* o = j->gameObject();
        Ref<SceneObject> alive(o);
        const auto& comps = o->components();
        // The starting count leaves out components added by a hook, the live size guards against
        // removed ones, and alive ends the loop before comps is read if the object itself is gone.
        for (size_t i = 0, n = comps.size(); i < n && alive && i < comps.size(); i++) {
            Component* c = comps[i].get();
            if (c->isActiveAndEnabled()) c->OnJointBreak(j);
            if (!ref) break;
        }
        // The joint is destroyed only after the object's components have been told, since the
        // hooks receive a pointer to it.
        if (ref) Destroy(j);
    }
    brokenThisStep_.clear();
}
