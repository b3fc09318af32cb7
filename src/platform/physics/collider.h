#pragma once
// The base of every collider: a shape on an object that touches other colliders.
//
// A collider belongs to the nearest RigidBody on its object or above it; with none above it is
// static, fixed where its object is (moving the object moves it). Shapes follow the object's world
// scale, a negative scale mirroring them, and are rebuilt when the scale changes. A disabled
// collider, or one on an inactive object or a body out of the simulation, touches nothing and is
// out of queries.
#include <vector>

#include "platform/base/math.h"
#include "platform/physics/collision.h"
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

class b2Body;
class b2Fixture;
class RigidBody;
struct ShapeSink;

class Collider : public Component {
public:
    ~Collider() override;

    // Centre of the shape in the object's local space.
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);
    // Triggers report overlaps (OnTriggerBegin/Stay/End) and push nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    float friction() const { return friction_; }
    void SetFriction(float f);
    // Restitution: 0 stops dead, 1 bounces back at full speed.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);
    // Mass per unit area, for bodies with automatic mass (and the centre of mass of the others).
    float density() const { return density_; }
    void SetDensity(float d);

    RigidBody* attachedRigidbody() const { return body_; }
    // World box around the shape (at the object's position, zero size, while it is out of the world).
    Bounds bounds() const;
    // The point of the shape nearest to a world point (the point itself when inside).
    Vector2 ClosestPoint(Vector2 worldPoint) const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // True while the shape is in the simulation (and in queries).
    bool InWorld() const;
    // A static collider that asks to share its chunk's body with its neighbours (static_chunks.h):
    // many touching boxes then cost the simulation a few merged ones. Taken up when it next enters.
    bool mergeStatic() const { return mergeStatic_; }
    void SetMergeStatic(bool on);
    // Whether it is merged now (or joins its chunk before the next step).
    bool merged() const { return chunkSlot_ >= 0 || joinSlot_ >= 0; }
    // Its own shapes, in its body (or, merged, in the lookup world queries see).
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Appends the shape, given the map from the object's local space to its body's frame.
    virtual void BuildShapes(const Affine2& toBody, ShapeSink& out) const = 0;
    // The shape's fields changed: rebuild it.
    void ShapeChanged();

public:
    // Reflection of the fields every collider has (names as in templates).
    static void Reflect(reflect::TypeBuilder<Collider>& b);

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class ContactTracker;
    friend class StaticChunks;
    RigidBody* FindBody() const;
    Affine2 ObjectToBody(const RigidBody* rb) const;
    // Whether the map from the object to the body rb is still the one the shapes were built with.
    bool MapStillFits(const RigidBody* rb);
    void Rebuild();
    // Back from a park: true when the shapes kept on the body still fit (same body, state and map
    // from the object to its body; an own static body is moved to where the object is now).
    bool Unpark();
    // Whether the collider will be active once its body's object is (its own chain switched on).
    bool ActiveWithBody() const;
    void DestroyFixtures();
    void Resync();
    // Its own static body, and its shapes in the query tree, to where its object is now.
    void MoveStatic();
    void ApplyMaterial();

    // What contact dispatch reads every step comes first.
    RigidBody* body_ = nullptr;
    bool isTrigger_ = false;
    bool rebuilding_ = false;
    // Switched off together with its body (a pooled thing parked), or with its own static body
    // switched off (merged: left in the query tree, where queries skip it): the shapes stay on
    // the body, out of the simulation, to come back without being built again.
    bool parked_ = false;
    int watchSlot_ = -1;  // in the world's list of colliders it checks each step (the others ride on their body's object)
    uint32_t hearState_ = ~0u;        // stateVersion of the object when hearers_ was read
    // Its object's components that are not physics components, each with the hooks (a bit per
    // contact kind and phase) it turned out not to listen to.
    struct Hearer {
        Component* component;
        uint8_t deaf;
    };
    std::vector<Hearer> hearers_;
    uint8_t deafAll_ = 0;  // the hooks none of them listens to, so a step's contacts skip the list
    uint64_t syncedVersion_ = 0;
    uint32_t stateSeen_ = ~0u;
    int layer_ = 0;
    int slot_ = -1;  // in the world's list of colliders in the world

    Vector2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;

    b2Body* static_ = nullptr;  // own static body when no RigidBody is above
    bool mergeStatic_ = false;
    int chunkSlot_ = -1;  // among its chunk's members while merged
    int joinSlot_ = -1;   // among the colliders that join their chunks before the next step
    int64_t chunkId_ = 0;
    std::vector<b2Fixture*> fixtures_;
    std::vector<int> lookupEntries_;  // of fixtures_ in the query tree, while merged
    Affine2 toBody_;
    // The object's world map and turn when toBody_ was last found to fit.
    Affine2 fitWorld_;
    float fitTurn_ = 0;
    std::vector<Collider*> ignored_;  // partners of ignored pairs
};
