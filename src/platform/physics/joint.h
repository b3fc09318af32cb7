#pragma once
// The base of every joint: ties the RigidBody on its object to a connected body, or to the world
// when there is none.
//
// Anchors are in the local space of their objects (so they follow scale and mirroring); the
// connected anchor is in world space when the joint holds to the world. With automatic
// configuration the connected anchor is placed where the anchor is when the joint enters the
// world. A disabled joint is out of the world. After every step a joint whose reaction exceeds its
// break force or torque breaks: it leaves the world, its object's components hear OnJointBreak
// once, and the joint component is destroyed at the end of the frame.
#include <limits>

#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

class b2Body;
class b2Joint;
class b2World;
class RigidBody;

// What a joint is built from: both Box2D bodies with the anchors in their frames and in the world.
struct JointFrame {
    b2Body* own = nullptr;
    b2Body* other = nullptr;  // the connected body, or the world's anchor body
    Vector2 ownLocal, otherLocal;
    Vector2 anchorWorld, connectedWorld;
};

class Joint : public Component {
public:
    // Joints that hold a length (distance, spring) start with the connected anchor at the
    // connected body's origin; the others place it where the anchor is.
    explicit Joint(bool autoConfigureConnectedAnchor = true)
        : autoConfigureConnectedAnchor_(autoConfigureConnectedAnchor) {}
    ~Joint() override;

    RigidBody* attachedRigidbody() const;
    RigidBody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(RigidBody* rb);
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 a);
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 a);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float f);
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float t);

    bool broken() const { return broken_; }
    bool InWorld() const { return joint_ != nullptr; }
    // The force and torque the joint applied in the last step (0 out of the world).
    Vector2 reactionForce() const;
    float reactionTorque() const;

    static void Reflect(reflect::TypeBuilder<Joint>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Builds the Box2D joint of the concrete kind.
    virtual b2Joint* Create(b2World& world, const JointFrame& f) = 0;
    // The connected body was changed by code.
    virtual void ConnectionChanged() {}
    // A field that needs a new Box2D joint changed.
    void Recreate();
    b2Joint* joint_ = nullptr;

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    bool TryCreate();
    void Release();
    // The connected body leaves: hold to the world where its anchor was.
    void LoseConnected();
    void CheckAnchors();
    void Break();
    // Puts the joint on (or off) the world's lists of waiting and breakable joints.
    void Enlist();

    Ref<RigidBody> connectedBody_;
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_;
    bool enableCollision_ = false;
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();

    bool broken_ = false;
    bool wanted_ = false;            // enabled and waiting for (or in) the world
    RigidBody* ownBody_ = nullptr;   // bodies it is registered with while in the world
    RigidBody* otherBody_ = nullptr;
    Affine2 ownKey_, otherKey_;      // object-to-body maps the anchors were placed with
    int pendingSlot_ = -1;           // in the world's list of joints waiting to enter it
    int breakSlot_ = -1;             // in its list of joints in it that can break
};
