#pragma once
// A body in the physics world. Colliders on its object and on child objects (down to the next
// body) shape it; after each step the body writes its pose back to its object, and an object
// moved by code teleports its body before the next step.
//
// Authored fields are read when the body enters the world; at run time change them through the
// setters, which apply at once. Angles are degrees, angular velocity degrees per second.
#include <cmath>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

class b2Body;
class b2Joint;

enum class RigidBodyType { Dynamic, Kinematic, Static };
REFLECT_ENUM(RigidBodyType, Dynamic, Kinematic, Static)

// Discrete bodies may tunnel through other moving bodies; continuous ones sweep against them too
// (every body sweeps against static colliders).
enum class CollisionDetectionMode { Discrete, Continuous };
REFLECT_ENUM(CollisionDetectionMode, Discrete, Continuous)

enum class ForceMode { Force, Impulse };
REFLECT_ENUM(ForceMode, Force, Impulse)

enum class SleepMode { NeverSleep, StartAwake, StartAsleep };
REFLECT_ENUM(SleepMode, NeverSleep, StartAwake, StartAsleep)

// Frozen axes do not move under forces, contacts or joints; combine with |.
enum class RigidBodyConstraints {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7
};
REFLECT_ENUM(RigidBodyConstraints, None, FreezePositionX, FreezePositionY, FreezePosition, FreezeRotation, FreezeAll)
inline RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return RigidBodyConstraints(int(a) | int(b));
}
inline bool HasAll(RigidBodyConstraints c, RigidBodyConstraints bits) { return (int(c) & int(bits)) == int(bits); }

class RigidBody final : public Component {
public:
    ~RigidBody() override;

    RigidBodyType bodyType() const { return bodyType_; }
    void SetBodyType(RigidBodyType t);
    bool isKinematic() const { return bodyType_ == RigidBodyType::Kinematic; }
    // Off: out of the simulation, its colliders inert and out of queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);

    // The mass. Unless automatic mass is on, this explicit mass overrides the colliders' densities
    // (which still place the centre of mass and shape the inertia).
    float mass() const;
    void SetMass(float m);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);
    float inertia() const;
    Vector2 worldCenterOfMass() const;

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    CollisionDetectionMode collisionDetection() const { return collisionDetection_; }
    void SetCollisionDetection(CollisionDetectionMode m);
    // Whether contacts this body already touches are swept too (on by default). The sweep guards an
    // approach; once touching, the step's solve holds the body off. Limbs and props that spend their
    // life resting or sliding on the map gain nothing from it, and in a crowd it is half the step.
    // Approaches are swept either way, and a continuous body or a bullet on the other side still is.
    bool sweepsResting() const { return sweepsResting_; }
    void SetSweepsResting(bool on) { sweepsResting_ = on; }
    RigidBodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidBodyConstraints c);
    SleepMode sleepMode() const { return sleepMode_; }
    void SetSleepMode(SleepMode m);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's pose; setting it teleports the body and its object at once.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const;
    void SetRotation(float degrees);
    // Moves through the next step (with the velocity that gets there), so contacts and joints
    // feel the move; the body's own velocity is back afterwards.
    void MovePosition(Vector2 p);
    // Turns through the next step with the spin that gets there. A dynamic body is at rest
    // afterwards, so a part its motor holds neither keeps a spin it does not have nor wakes when
    // it sleeps and is turned again to where it was last turned to; a kinematic one is back at
    // its own spin afterwards.
    void MoveRotation(float degrees);

    // Continuous forces act through the next step; impulses change velocity at once.
    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    // Velocity of the body's material at a world point.
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void Sleep();
    void WakeUp();

    int attachedColliderCount() const { return int(colliders_.size()); }
    const std::vector<Collider*>& attachedColliders() const { return colliders_; }

    // Reflection of the authored fields (names as in templates).
    static void Reflect(reflect::TypeBuilder<RigidBody>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Collider;
    friend class Joint;
    b2Body* EnsureBody();
    void ReleaseFromWorld();
    bool InWorld() const;
    void ApplyMass();
    void ApplyConstraints();
    void ReleaseLock();
    void SnapFrozenAxes();
    void PullFromTransform();
    void ApplyTurn(float dt);  // the pending MoveRotation, for the coming step
    void EndTurn();            // after that step
    // Colliders on the body's own object move, scale and change layer with it.
    void ResyncCarried();
    // Whether a body above carries this one when it moves.
    void FindBodyAbove();
    // The parent's pose as its children's write-backs need it, worked out once for all its bodies.
    struct ParentPose {
        const Transform* parent = nullptr;
        uint64_t version = 0;
        Affine2 toLocal;
        float rotation = 0;
        bool flip = false;
    };
    void WritePose(ParentPose& parent);
    void Adopt();
    void Attach(Collider* c);
    void Detach(Collider* c);

    // What every step reads comes first.
    b2Body* body_ = nullptr;
    b2Joint* lock_ = nullptr;           // holds frozen position axes
    uint64_t syncedVersion_ = 0;
    uint32_t stateSeen_ = ~0u;          // its object's stateVersion as its carried colliders last saw it
    int slot_ = -1;                     // in the world's list of bodies in the simulation
    bool moving_ = false, turning_ = false;
    bool dying_ = false;
    bool underBody_ = false;            // another body is above it: that one's write-back carries it
    std::vector<Collider*> below_;      // its colliders on child objects

    RigidBodyType bodyType_ = RigidBodyType::Dynamic;
    bool simulated_ = true;
    bool useAutoMass_ = false;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    bool sweepsResting_ = true;
    SleepMode sleepMode_ = SleepMode::StartAwake;
    RigidBodyConstraints constraints_ = RigidBodyConstraints::None;

    Vector2 frozenAt_;
    Vector2 moveTarget_;
    float turnTarget_ = 0;
    float turnedTo_ = NAN;  // the goal of the last turn that was carried out
    Vector2 savedVelocity_;
    float savedAngular_ = 0;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;        // joints holding this body (either end)
    // Walks a copy of colliders_ (what it calls may detach some).
    template <typename F> void ForEachAttached(F f);
};
