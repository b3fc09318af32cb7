#pragma once
// A rope bridge the player drags from one side of a gap to the other: planks hinged end to end
// along a shallow dip, the first and last hinged to whatever the drag started and ended on (a body,
// or the ground where it was touched). Every plank is also tethered to both ends at most its length
// along the deck away, so a long deck under a load does not stretch link by link. An end whose
// hold goes (the block blown away, the thing gone) lets go, and that side swings down.
#include <vector>

#include "items/ropes/rope_hold.h"
#include "platform/assets/template.h"
#include "pools/base_item_controller.h"
#include "pools/pool_object.h"

class DistanceJoint;
class HingeJoint;
class Joint;
class LineRenderer;
class RigidBody;

class RopeBridge : public BaseItemController, public IPoolObject {
public:
    TemplateRef plankPrefab;       // one plank, lying along x
    float plankLength = 0.5f;      // the plank template's length along x
    float sag = 0.06f;             // the dip in the middle, as a share of the span
    Ref<LineRenderer> lineRenderer;  // the rope along the deck (own when empty)

    static constexpr float MinSpan = 1, MaxSpan = 24;

    // Lays the bridge from one hold to the other; false (nothing built) without both, with one
    // thing at both ends, or a span out of [MinSpan, MaxSpan].
    bool Build(const RopeHold& from, const RopeHold& to);
    size_t PlankCount() const { return planks_.size(); }
    RigidBody* Plank(size_t i) const;
    bool built() const { return !planks_.empty(); }

    // The player's drag: from its first point to its last; anything else takes it back out of play.
    void OnInit(const std::vector<Vector3>& currentScreenPos) override;

    void OnSpawn() override {}
    void OnDespawn() override { TearDown(); }
    void OnCreated() override {}

protected:
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override { TearDown(); }

private:
    HingeJoint* Hinge(RigidBody* plank, Vector2 at, RigidBody* to);
    void Tether(RigidBody* plank, int end, float length);
    void LetGo(int end);
    void TearDown();

    RopeHold ends_[2];
    std::vector<Ref<Joint>> endJoints_[2];  // what holds the deck to each end
    std::vector<Ref<Joint>> joints_;
    std::vector<Ref<RigidBody>> planks_;
};
