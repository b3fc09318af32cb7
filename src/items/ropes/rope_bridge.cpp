/*
 * Lays a hanging deck of hinged planks between two holds and keeps it attached while those holds
 * last. A finished drag looks up a hold at each end and builds; a failed build despawns the
 * object. Every joint is kept in one list for tearing down, and those fixing the deck to an end
 * are listed a second time so that one side can be released alone. The physics step checks the
 * holds, and the late update redraws the rope from the planks' current places.
 */
#include "items/ropes/rope_bridge.h"

#include <algorithm>
#include <cmath>

#include "items/ropes/rope_script.h"
#include "platform/base/log.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "util/audio_manager.h"

void RopeBridge::Awake() {
    if (!lineRenderer) lineRenderer.Reset(GetComponent<LineRenderer>());
    if (!std::isfinite(plankLength) || plankLength < 0.1f || plankLength > 4 || !std::isfinite(sag) || sag < 0 ||
        sag > 0.5f) {
        Log::Error("RopeBridge '" + gameObject()->name() +
                   "': plankLength must be in [0.1, 4] and sag in [0, 0.5]; this bridge lays nothing");
        // Zero is the mark Build tests for, so a badly authored bridge refuses to lay. The
        // accepted ranges also bound the work: 24 * (1 + 2 * 0.5) / 0.1 gives at most about 480
        // planks.
        plankLength = 0;
    }
}

RigidBody* RopeBridge::Plank(size_t i) const { return i < planks_.size() ? planks_[i].Get() : nullptr; }

void RopeBridge::OnInit(const std::vector<Vector3>& currentScreenPos) {
    BaseItemController::OnInit(currentScreenPos);
    bool laid = false;
    if (WorldList.size() >= 2) {
        Vector3 a = WorldList.front(), b = WorldList.back();
        laid = Build(RopeHold::Find({a.x, a.y}, RopeScript::GripRadius, gameObject()),
                     RopeHold::Find({b.x, b.y}, RopeScript::GripRadius, gameObject()));
    }
    if (!laid) GameObjectExtension::Despawn(gameObject());
}

bool RopeBridge::Build(const RopeHold& from, const RopeHold& to) {
    std::shared_ptr<Template> t = plankPrefab.Get();
    if (built() || !t || plankLength <= 0 || !from || !to) return false;
    // Two colliders of one body count as one thing, but two separate colliders without a body are
    // accepted.
    if (from.collider == to.collider || (from.body() && from.body() == to.body())) return false;
    Vector2 a = from.point, b = to.point;
    float span = (b - a).Magnitude();
    if (span < MinSpan || span > MaxSpan) return false;
    ends_[0] = from;
    ends_[1] = to;
    // Planks laid along a shallow dip, a little longer in all than the span, so the deck hangs.
    int n = std::max(2, int(std::ceil(span * (1 + 2 * sag) / plankLength)));
    // A parabola through both ends: at s = 0.5 it lies sag * span below the straight line, so 0.6
    // for a span of 10 and a sag of 0.06. That same bridge gets ceil(10 * 1.12 / 0.5) = 23 planks.
    auto at = [&](int i) {
        float s = float(i) / float(n);
        return a + (b - a) * s + Vector2{0, -4 * sag * span * s * (1 - s)};
    };
    RigidBody* previous = from.body();
    std::vector<float> along{0};  // deck length from the start to each plank end
    // Summed before any plank is made, because the tether to the far end needs the total length.
    for (int i = 0; i < n; i++) along.push_back(along.back() + (at(i + 1) - at(i)).Magnitude());
    for (int i = 0; i < n; i++) {
        Vector2 p = at(i), q = at(i + 1), mid = (p + q) * 0.5f;
        float angle = std::atan2(q.y - p.y, q.x - p.x) * 180 / float(M_PI);
        SceneObject* o = t->Instantiate({mid.x, mid.y, 0}, angle, transform());
        Vector3 s = o->transform()->localScale();
        // Stretches the plank to its share of the curve. This must precede Hinge, which converts
        // the joint's place into the plank's scaled local space.
        o->transform()->SetLocalScale({s.x * (q - p).Magnitude() / plankLength, s.y, s.z});
        auto* plank = o->GetComponent<RigidBody>();
        if (!plank) {
            Log::Error("RopeBridge '" + gameObject()->name() + "': its plank has no RigidBody");
            ::Destroy(o);
            // The new object is not in planks_ yet, so it is destroyed separately; this removes
            // the planks already laid and returns the bridge to its unbuilt state.
            TearDown();
            return false;
        }
        planks_.emplace_back(plank);
        HingeJoint* h = Hinge(plank, p, previous);
        if (i == 0) endJoints_[0].emplace_back(h);
        float centre = (along[size_t(i)] + along[size_t(i) + 1]) / 2;
        // Both lengths run along the deck to the plank's centre: with three planks of 0.5, the
        // first gets 0.25 and 1.25. The deck is at least as long as the straight line, so no
        // tether starts out stretched.
        Tether(plank, 0, centre);
        Tether(plank, 1, along.back() - centre);
        previous = plank;
    }
    endJoints_[1].emplace_back(Hinge(planks_.back().Get(), b, to.body()));
    if (AudioManager::Instance) AudioManager::Instance->Play("BridgeCreak");
    // Draws the rope now instead of waiting for the next late update.
    LateUpdate();
    return true;
}

HingeJoint* RopeBridge::Hinge(RigidBody* plank, Vector2 at, RigidBody* to) {
    auto* h = plank->gameObject()->AddComponent<HingeJoint>();
    h->SetAnchor(plank->transform()->InverseTransformPoint(at));
    h->SetConnectedBody(to);  // none: the ground, where the plank's end is now
    joints_.emplace_back(h);
    return h;
}

void RopeBridge::Tether(RigidBody* plank, int end, float length) {
    const RopeHold& hold = ends_[end];
    RigidBody* body = hold.body();
    auto* d = plank->gameObject()->AddComponent<DistanceJoint>();
    // Automatic configuration would replace the given length with the current distance. Limiting
    // only the maximum lets the plank come closer freely, like a slack rope.
    d->SetAutoConfigureDistance(false);
    d->SetMaxDistanceOnly(true);
    d->SetDistance(length);
    d->SetConnectedBody(body);
    // The connected anchor is local to the body when there is one and a world point when the end
    // is on the ground.
    d->SetConnectedAnchor(body ? body->transform()->InverseTransformPoint(hold.point) : hold.point);
    joints_.emplace_back(d);
    endJoints_[end].emplace_back(d);
}

void RopeBridge::LetGo(int end) { Ropes::RemoveJoints(endJoints_[end]); }

void RopeBridge::FixedUpdate() {
    if (!built()) return;
    // An emptied list marks an end already released, so it is let go once and does not reattach.
    for (int e = 0; e < 2; e++)
        if (!endJoints_[e].empty() && !ends_[e].Holds()) LetGo(e);
}

void RopeBridge::LateUpdate() {
    LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    line->SetPositionCount(int(planks_.size()) + 1);
    // Ends in the plank's unscaled local space; TransformPoint applies the scale given in Build,
    // so they land on the real ends. Each plank supplies its left end and the last one its right
    // end too.
    Vector2 left{-plankLength / 2, 0}, right{plankLength / 2, 0};
    for (size_t i = 0; i < planks_.size(); i++)
        if (RigidBody* p = planks_[i].Get()) {
            Vector2 w = p->transform()->TransformPoint(left);
            line->SetPosition(int(i), {w.x, w.y, 0});
            if (i + 1 == planks_.size()) {
                Vector2 r = p->transform()->TransformPoint(right);
                line->SetPosition(int(i) + 1, {r.x, r.y, 0});
            }
        }
}

// Also serves a failed Build and may run twice, since the lists are empty after the first pass.
// With planks_ cleared, a pooled bridge can be built again.
void RopeBridge::TearDown() {
    // Hinges first, so no plank is left holding its neighbour's place in the world.
    Ropes::RemoveJoints(joints_);
    // These joints are in joints_ as well and were removed with it, so just the references go.
    endJoints_[0].clear();
    endJoints_[1].clear();
    for (const Ref<RigidBody>& p : planks_)
        if (p) ::Destroy(p->gameObject());
    planks_.clear();
    ends_[0] = ends_[1] = {};
    if (lineRenderer) lineRenderer->SetPositionCount(0);
}

REFLECT(RopeBridge, BaseItemController, FIELD(plankPrefab), FIELD(plankLength), FIELD(sag), FIELD(lineRenderer))
