/*
 * Ties two holds together with a chain of bodies and joints, laid from the end hold toward the
 * begin hold. Init checks everything first, then records the holds, subscribes to their tear-down
 * triggers and lets Ropping fill the chain. The lists node, anchors_ and ground_ share one index
 * and grow together in AddEntry, which Link, EntryPoint and FollowLine rely on. FixedUpdate
 * watches the holds and joints, and a single loss takes the whole rope down. TearDown is reached
 * from DestroyRope, despawning and destruction, so it has to cope with a rope that is already
 * empty.
 */
#include "items/ropes/rope_script.h"

#include <cmath>

#include "items/ropes/destroy_rope.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "util/audio_manager.h"

// The result counts both hooks, so callers subtract 2 to get the nodes between them. A length of
// 1.25 at spacing 0.5 gives 2.5 and rounds to 2, while 1.75 gives 3.5 and rounds to 4.
int RopeScript::NodeCount(float length, float spacing) {
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    return int(std::nearbyint(length / spacing));
}

void RopeScript::Awake() {
    if (!lineRenderer) lineRenderer.Reset(GetComponent<LineRenderer>());
    if (!std::isfinite(distance) || distance < MinDistance || distance > MaxDistance) {
        Log::Error("RopeScript '" + gameObject()->name() + "': distance must be between " + std::to_string(MinDistance) +
                   " and " + std::to_string(MaxDistance) + "; this rope ties nothing");
        // Zero is the mark Init tests for: this rope then refuses every tie, even one passed a
        // valid Distance of its own.
        distance = 0;
    }
}

void RopeScript::OnInit(const std::vector<Vector3>& currentScreenPos) {
    BaseItemController::OnInit(currentScreenPos);
    bool tied = false;
    // Only the first and last points of the drag count. With fewer than two points nothing is tied
    // and the rope is despawned below.
    if (WorldList.size() >= 2) {
        Vector3 a = WorldList.front(), b = WorldList.back();
        tied = Init(RopeHold::Find({a.x, a.y}, GripRadius), RopeHold::Find({b.x, b.y}, GripRadius), distance);
    }
    if (!tied) GameObjectExtension::Despawn(gameObject());
    else if (AudioManager::Instance) AudioManager::Instance->Play("RopeTie");
}

bool RopeScript::Init(const RopeHold& begin, const RopeHold& end, float Distance) {
    // The field distance is tested here and the parameter Distance on the next line; they are
    // separate values until the parameter is stored in the field further down. All refusals come
    // before the first change, so a refused call leaves the rope as it was.
    if (built_ || !begin || !end || distance <= 0) return false;
    if (!std::isfinite(Distance) || Distance < MinDistance || Distance > MaxDistance) return false;
    RigidBody* b = begin.body();
    // Two colliders of one body count as one thing too. Ground has no body, so two ground holds
    // are told apart by their colliders alone.
    if (begin.collider == end.collider || (b && b == end.body())) return false;  // never a thing to itself
    int n = NodeCount((begin.point - end.point).Magnitude(), Distance);
    if (n - 2 > MaxNodes) return false;
    if (!b && !end.body() && n <= 2) return false;  // ground to ground with nothing between: nothing to hold
    // Ropping and CreateNode read the spacing from the field, so it must be stored before they
    // run.
    distance = Distance;
    ends_[0] = begin;
    ends_[1] = end;
    Listen(action1, listen1_, begin);
    Listen(action2, listen2_, end);
    built_ = true;
    Begin.Reset(CreateHook(begin));
    lastNode.Reset(CreateHook(end));
    // The end becomes entry 0 before Ropping runs, because each new node is placed and linked from
    // the last entry.
    AddEntry(lastNode.Get(), end.point);
    Ropping();
    FollowLine();
    return true;
}

// The leading :: picks the class, since the method DestroyRope hides that name in here. Without
// such a component above the collider, action stays empty and this end has no trigger.
void RopeScript::Listen(Ref<::DestroyRope>& action, int& id, const RopeHold& hold) {
    action.Reset(hold.collider->GetComponentInParent<::DestroyRope>());
    if (action) id = action->OnDesTroy.AddListener([this] { DestroyRope(); });
}

RigidBody* RopeScript::CreateHook(const RopeHold& hit) { return hit.body(); }

void RopeScript::AddEntry(RigidBody* body, Vector2 worldPoint) {
    node.emplace_back(body);
    // Noted apart from the body, so that a body lost later is not mistaken for ground, whose entry
    // is null from the start.
    ground_.push_back(body == nullptr);
    anchors_.push_back(body ? body->transform()->InverseTransformPoint(worldPoint) : worldPoint);
}

Vector2 RopeScript::EntryPoint(size_t i) const {
    if (ground_[i]) return anchors_[i];
    RigidBody* b = node[i].Get();
    return b ? b->transform()->TransformPoint(anchors_[i]) : Vector2{};
}

// Lays the nodes, then the start, then the closing link. A span of 3 at spacing 0.5 gives a count
// of 6: four nodes at 0.5, 1, 1.5 and 2 from the end, and a closing link of 1.
void RopeScript::Ropping() {
    Vector2 from = ends_[1].point, to = ends_[0].point;
    int n = NodeCount((to - from).Magnitude(), distance);
    for (int i = 0; i < n - 2; i++) CreateNode();
    AddEntry(Begin.Get(), to);
    // The closing link spans what is left, so a new rope neither pulls its ends together nor sags.
    size_t last = node.size() - 1;
    Link(last - 1, last, (EntryPoint(last) - EntryPoint(last - 1)).Magnitude());
}

void RopeScript::CreateNode() {
    std::shared_ptr<Template> t = nodePrefab.Get();
    if (!t) return;
    Vector2 from = EntryPoint(node.size() - 1), to = ends_[0].point;
    Vector2 dir = (to - from).Normalized();
    Vector2 at = from + dir * distance;
    SceneObject* o = t->Instantiate({at.x, at.y, 0}, 0, transform());
    // Recorded before the body check, so TearDown also removes a node that turns out to have no
    // RigidBody.
    made_.emplace_back(o);
    auto* body = o->GetComponent<RigidBody>();
    if (!body) {
        Log::Error("RopeScript '" + gameObject()->name() + "': its node has no RigidBody");
        return;
    }
    AddEntry(body, at);
    Link(node.size() - 2, node.size() - 1, distance);
    lastNode.Reset(body);
}

// Anchors must match what AddEntry stored: local to a body, world for the ground. They are swapped
// together with the bodies for that reason. Two ground entries give no joint and a null result.
SpringJoint* RopeScript::Link(size_t from, size_t to, float length, float frequency, float damping) {
    RigidBody* own = node[from].Get();
    RigidBody* other = node[to].Get();
    Vector2 ownAnchor = anchors_[from], otherAnchor = anchors_[to];
    // The joint sits on a body; toward the ground it holds to the world.
    if (!own) {
        std::swap(own, other);
        std::swap(ownAnchor, otherAnchor);
    }
    if (!own) return nullptr;
    auto* j = own->gameObject()->AddComponent<SpringJoint>();
    j->SetAutoConfigureDistance(false);
    j->SetDistance(length);
    j->SetFrequency(frequency);
    j->SetDampingRatio(damping);
    j->SetAnchor(ownAnchor);
    j->SetConnectedBody(other);
    j->SetConnectedAnchor(otherAnchor);
    joint2DAddeds.emplace_back(j);
    return j;
}

void RopeScript::FollowLine() {
    LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    if (line->positionCount() != int(node.size())) line->SetPositionCount(int(node.size()));
    for (size_t i = 0; i < node.size(); i++) {
        if (!ground_[i] && !node[i]) continue;  // a missing node leaves its point
        Vector2 p = EntryPoint(i);
        line->SetPosition(int(i), {p.x, p.y, 0});
    }
}

void RopeScript::FixedUpdate() {
    if (!built_) return;
    bool whole = ends_[0].Holds() && ends_[1].Holds();
    // A joint that no longer exists counts as a loss just like a broken one.
    for (const Ref<Joint>& j : joint2DAddeds) whole = whole && j && !j->broken();
    if (!whole) DestroyRope();
}

void RopeScript::DestroyRope() {
    TearDown();
    GameObjectExtension::Despawn(gameObject());
}

void RopeScript::TearDown() {
    // Joints go before the nodes they hold: a joint whose body vanished first would hold its
    // other end to the world where it was.
    Ropes::RemoveJoints(joint2DAddeds);
    // The listeners capture this rope, so they must be gone before it is pooled or destroyed;
    // otherwise a later event would call into a rope that no longer holds that thing.
    if (action1) action1->OnDesTroy.RemoveListener(listen1_);
    if (action2) action2->OnDesTroy.RemoveListener(listen2_);
    action1.Reset();
    action2.Reset();
    listen1_ = listen2_ = 0;
    for (const Ref<SceneObject>& o : made_)
        if (o) ::Destroy(o.Get());
    made_.clear();
    node.clear();
    anchors_.clear();
    ground_.clear();
    ends_[0] = ends_[1] = {};
    Begin.Reset();
    lastNode.Reset();
    // From here Init accepts the object again, which lets a pooled rope be tied anew.
    built_ = false;
    if (lineRenderer) lineRenderer->SetPositionCount(0);
}

void SolidsLink::Awake() {
    RopeScript::Awake();
    if (!std::isfinite(Frequency) || Frequency < 0 || !std::isfinite(Damping) || Damping < 0) {
        Log::Error("SolidsLink '" + gameObject()->name() + "': Frequency and Damping must be finite and not negative; the link is rigid");
        // One bad value clears both, as a frequency of 0 is what makes the link rigid.
        Frequency = Damping = 0;
    }
}

// Replaces the chain with one link. Init has already put the end at entry 0, so the start added
// here is entry 1.
void SolidsLink::Ropping() {
    AddEntry(Begin.Get(), ends_[0].point);
    Link(0, 1, (ends_[0].point - ends_[1].point).Magnitude(), Frequency, Damping);
}

REFLECT(RopeScript, BaseItemController, FIELD(distance), FIELD(nodePrefab), FIELD(Begin), FIELD(lastNode),
        FIELD(lineRenderer), FIELD(node), FIELD(joint2DAddeds), FIELD(action1), FIELD(action2),
        METHOD(DestroyRope))
REFLECT(SolidsLink, RopeScript, FIELD(Frequency), FIELD(Damping))
