/*
 * Turns the fields of each joint kind into a Box2D joint definition and keeps the live joint in
 * step with later changes. Create runs whenever the base class puts the joint into the world; the
 * automatic options make it measure the current poses and store the result back in the fields.
 * Setters store their value first, then either push it into the live joint or call Recreate where
 * the definition has to be built again. Degrees are converted to radians on the way into Box2D and
 * back on the way out. Body order differs by kind and decides the sign of angles and speeds and
 * whose frame an offset or axis is in.
 */
#include "platform/physics/joints.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"

namespace {
constexpr float D2R = Mathf::Deg2Rad;
constexpr float R2D = Mathf::Rad2Deg;
// Frequency used where 0 asks for a stiff pull but the joint needs a spring to work.
constexpr float kStiffHz = 60;

// The cast is unchecked. It holds because joint_ comes from the same class's Create, so each class
// must ask for the type it builds there.
template <typename J> J* As(b2Joint* j) { return static_cast<J*>(j); }

// Both outputs are zeroed first, so callers may pass uninitialized variables and a frequency of 0
// gives no spring. Otherwise the values depend on the bodies' masses at the time of the call: for
// a body of mass 2 against a static one, 1 Hz at ratio 1 gives a stiffness of about 79 and a
// damping of about 25.1. A later change of mass does not update them.
void SpringOf(float hz, float ratio, b2Body* a, b2Body* b, float& stiffness, float& damping) {
    stiffness = damping = 0;
    if (hz > 0) b2LinearStiffness(stiffness, damping, hz, ratio, a, b);
}
}  // namespace

// ---- hinge ----

void HingeJoint::Reflect(reflect::TypeBuilder<HingeJoint>& b) {
    b.Field("useLimits", &HingeJoint::useLimits_);
    b.Field("lowerAngle", &HingeJoint::lowerAngle_);
    b.Field("upperAngle", &HingeJoint::upperAngle_);
    b.Field("useMotor", &HingeJoint::useMotor_);
    b.Field("motorSpeed", &HingeJoint::motorSpeed_);
    b.Field("maxMotorTorque", &HingeJoint::maxMotorTorque_);
    b.Method("SetUseLimits", &HingeJoint::SetUseLimits);
    b.Method("SetUseMotor", &HingeJoint::SetUseMotor);
    b.Method("SetMotorSpeed", &HingeJoint::SetMotorSpeed);
}
REFLECT(HingeJoint, Joint, HingeJoint::Reflect(reflect_b))

b2Joint* HingeJoint::Create(b2World& world, const JointFrame& f) {
    // The reference is measured once and survives rebuilds, so the limits keep their zero. With
    // the body at 90 degrees and the connected one at 30 it is 60; if the body has turned to 100
    // when the joint is rebuilt, the joint angle reads 10 rather than starting again at 0.
    if (!hasReference_) {
        referenceAngle_ = (f.own->GetAngle() - f.other->GetAngle()) * R2D;
        hasReference_ = true;
    }
    b2RevoluteJointDef d;
    // The connected body is A, so the angle, limits and motor speed describe this body's turn
    // relative to it.
    d.bodyA = f.other;
    d.bodyB = f.own;
    d.localAnchorA = ToB2(f.otherLocal);
    d.localAnchorB = ToB2(f.ownLocal);
    d.referenceAngle = referenceAngle_ * D2R;
    d.collideConnected = enableCollision();
    d.enableLimit = useLimits_;
    // Box2D needs lower <= upper, so swapped limits are put in order here and in ApplyLimits while
    // the fields stay as given: 45 and -45 give the range -45 to 45.
    d.lowerAngle = std::min(lowerAngle_, upperAngle_) * D2R;
    d.upperAngle = std::max(lowerAngle_, upperAngle_) * D2R;
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_ * D2R;
    d.maxMotorTorque = maxMotorTorque_;
    return world.CreateJoint(&d);
}

// The old reference was relative to the previous body, so the next Create must measure again.
void HingeJoint::ConnectionChanged() { hasReference_ = false; }

void HingeJoint::ApplyLimits() {
    // Out of the world the fields are enough, since Create reads them.
    if (!joint_) return;
    auto* j = As<b2RevoluteJoint>(joint_);
    j->SetLimits(std::min(lowerAngle_, upperAngle_) * D2R, std::max(lowerAngle_, upperAngle_) * D2R);
    j->EnableLimit(useLimits_);
}

void HingeJoint::ApplyMotor() {
    if (!joint_) return;
    auto* j = As<b2RevoluteJoint>(joint_);
    // All three values are sent whichever setter ran, so the live motor matches the fields.
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motorSpeed_ * D2R);
    j->SetMaxMotorTorque(maxMotorTorque_);
}

void HingeJoint::SetUseLimits(bool on) {
    useLimits_ = on;
    ApplyLimits();
}

void HingeJoint::SetLimits(float lower, float upper) {
    lowerAngle_ = lower;
    upperAngle_ = upper;
    ApplyLimits();
}

void HingeJoint::SetUseMotor(bool on) {
    useMotor_ = on;
    ApplyMotor();
}

void HingeJoint::SetMotorSpeed(float s) {
    motorSpeed_ = s;
    ApplyMotor();
}

void HingeJoint::SetMaxMotorTorque(float t) {
    maxMotorTorque_ = t;
    ApplyMotor();
}

// Also 0 while the joint is out of the world; InWorld tells that apart from a real zero angle.
float HingeJoint::jointAngle() const { return joint_ ? As<b2RevoluteJoint>(joint_)->GetJointAngle() * R2D : 0; }
float HingeJoint::jointSpeed() const { return joint_ ? As<b2RevoluteJoint>(joint_)->GetJointSpeed() * R2D : 0; }

// ---- fixed ----

void FixedJoint::Reflect(reflect::TypeBuilder<FixedJoint>& b) {
    b.Field("frequency", &FixedJoint::frequency_);
    b.Field("dampingRatio", &FixedJoint::dampingRatio_);
}
REFLECT(FixedJoint, Joint, FixedJoint::Reflect(reflect_b))

b2Joint* FixedJoint::Create(b2World& world, const JointFrame& f) {
    b2WeldJointDef d;
    d.bodyA = f.other;
    d.bodyB = f.own;
    d.localAnchorA = ToB2(f.otherLocal);
    d.localAnchorB = ToB2(f.ownLocal);
    // Unlike the hinge's, this reference is measured at every build, so a rebuild holds the body
    // at the angle it has by then.
    d.referenceAngle = f.own->GetAngle() - f.other->GetAngle();
    d.collideConnected = enableCollision();
    // With no frequency the definition keeps zero stiffness, which Box2D treats as a rigid weld. A
    // spring softens only the angle; the anchors are still held together rigidly.
    if (frequency_ > 0) b2AngularStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, d.bodyA, d.bodyB);
    return world.CreateJoint(&d);
}

void FixedJoint::ApplySpring() {
    if (!joint_) return;
    auto* j = As<b2WeldJoint>(joint_);
    float k = 0, c = 0;
    // Going back to frequency 0 sends zeros, which makes the weld rigid again.
    if (frequency_ > 0) b2AngularStiffness(k, c, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(k);
    j->SetDamping(c);
}

void FixedJoint::SetFrequency(float hz) {
    frequency_ = hz;
    ApplySpring();
}

void FixedJoint::SetDampingRatio(float r) {
    dampingRatio_ = r;
    ApplySpring();
}

// ---- relative ----

void RelativeJoint::Reflect(reflect::TypeBuilder<RelativeJoint>& b) {
    b.Field("linearOffset", &RelativeJoint::linearOffset_);
    b.Field("angularOffset", &RelativeJoint::angularOffset_);
    b.Field("maxForce", &RelativeJoint::maxForce_);
    b.Field("maxTorque", &RelativeJoint::maxTorque_);
    b.Field("correctionScale", &RelativeJoint::correctionScale_);
    b.Field("autoConfigureOffset", &RelativeJoint::autoConfigureOffset_);
}
REFLECT(RelativeJoint, Joint, RelativeJoint::Reflect(reflect_b))

b2Joint* RelativeJoint::Create(b2World& world, const JointFrame& f) {
    if (autoConfigureOffset_) {
        // The offset is this body's origin in the connected body's frame. With the connected body
        // at (2, 1) turned 90 degrees and this one at (2, 4) turned 120, the offsets become (3, 0)
        // and 30 degrees.
        linearOffset_ = FromB2(f.other->GetLocalPoint(f.own->GetPosition()));
        angularOffset_ = (f.own->GetAngle() - f.other->GetAngle()) * R2D;
    }
    b2MotorJointDef d;
    d.bodyA = f.other;
    d.bodyB = f.own;
    d.linearOffset = ToB2(linearOffset_);
    d.angularOffset = angularOffset_ * D2R;
    d.maxForce = maxForce_;
    d.maxTorque = maxTorque_;
    // Box2D accepts only 0 to 1. The field keeps the raw value, so 1.5 is used as 1 but still read
    // back as 1.5.
    d.correctionFactor = Mathf::Clamp01(correctionScale_);
    d.collideConnected = enableCollision();
    return world.CreateJoint(&d);
}

void RelativeJoint::SetLinearOffset(Vector2 o) {
    linearOffset_ = o;
    // Otherwise the next Create would measure over the value. The flag covers both offsets, so
    // setting one also keeps the other at its present value.
    autoConfigureOffset_ = false;
    if (joint_) As<b2MotorJoint>(joint_)->SetLinearOffset(ToB2(o));
}

void RelativeJoint::SetAngularOffset(float degrees) {
    angularOffset_ = degrees;
    autoConfigureOffset_ = false;
    if (joint_) As<b2MotorJoint>(joint_)->SetAngularOffset(degrees * D2R);
}

void RelativeJoint::SetMaxForce(float f) {
    maxForce_ = f;
    if (joint_) As<b2MotorJoint>(joint_)->SetMaxForce(f);
}

void RelativeJoint::SetMaxTorque(float t) {
    maxTorque_ = t;
    if (joint_) As<b2MotorJoint>(joint_)->SetMaxTorque(t);
}

void RelativeJoint::SetCorrectionScale(float s) {
    correctionScale_ = s;
    if (joint_) As<b2MotorJoint>(joint_)->SetCorrectionFactor(Mathf::Clamp01(s));
}

void RelativeJoint::SetAutoConfigureOffset(bool on) {
    autoConfigureOffset_ = on;
    // Turning it on measures the offsets from the current poses at once if the joint is in the
    // world; turning it off rebuilds with the stored ones.
    Recreate();
}

// ---- target ----

void TargetJoint::Reflect(reflect::TypeBuilder<TargetJoint>& b) {
    b.Field("target", &TargetJoint::target_);
    b.Field("maxForce", &TargetJoint::maxForce_);
    b.Field("frequency", &TargetJoint::frequency_);
    b.Field("dampingRatio", &TargetJoint::dampingRatio_);
    b.Field("autoConfigureTarget", &TargetJoint::autoConfigureTarget_);
}
REFLECT(TargetJoint, Joint, TargetJoint::Reflect(reflect_b))

b2Joint* TargetJoint::Create(b2World& world, const JointFrame& f) {
    if (autoConfigureTarget_) target_ = f.anchorWorld;
    b2MouseJointDef d;
    // This joint pulls toward a world point, so the connected body in the frame is not used.
    d.bodyA = PhysicsWorld::Get().anchorBody();
    d.bodyB = f.own;
    d.target = ToB2(f.anchorWorld);  // fixes where on the body the joint pulls
    d.maxForce = maxForce_;
    d.collideConnected = enableCollision();
    // A spring of zero stiffness would not pull toward the target at all, so 0 is replaced by
    // kStiffHz.
    SpringOf(frequency_ > 0 ? frequency_ : kStiffHz, dampingRatio_, d.bodyA, d.bodyB, d.stiffness, d.damping);
    b2Joint* j = world.CreateJoint(&d);
    // Set only after creation, because Box2D takes the grabbed point of the body from the
    // definition's target. With the anchor at (0, 0) and the target at (5, 0), the body is held at
    // its anchor and drawn 5 units; a definition target of (5, 0) would grab the point already
    // there and pull nothing.
    As<b2MouseJoint>(j)->SetTarget(ToB2(target_));
    return j;
}

void TargetJoint::ApplySpring() {
    if (!joint_) return;
    auto* j = As<b2MouseJoint>(joint_);
    float k, c;
    SpringOf(frequency_ > 0 ? frequency_ : kStiffHz, dampingRatio_, j->GetBodyA(), j->GetBodyB(), k, c);
    j->SetStiffness(k);
    j->SetDamping(c);
}

void TargetJoint::SetTarget(Vector2 t) {
    target_ = t;
    // Keeps a later rebuild from moving the target back to the anchor.
    autoConfigureTarget_ = false;
    if (joint_) As<b2MouseJoint>(joint_)->SetTarget(ToB2(t));
}

void TargetJoint::SetMaxForce(float f) {
    maxForce_ = f;
    if (joint_) As<b2MouseJoint>(joint_)->SetMaxForce(f);
}

void TargetJoint::SetFrequency(float hz) {
    frequency_ = hz;
    ApplySpring();
}

void TargetJoint::SetDampingRatio(float r) {
    dampingRatio_ = r;
    ApplySpring();
}

void TargetJoint::SetAutoConfigureTarget(bool on) {
    autoConfigureTarget_ = on;
    Recreate();
}

// ---- spring and distance ----

namespace {
// Upper length for springs, large enough to act as no limit.
constexpr float kFarApart = 1e6f;

b2DistanceJointDef DistanceDef(const JointFrame& f, float length, bool collide) {
    b2DistanceJointDef d;
    d.bodyA = f.own;
    d.bodyB = f.other;
    d.localAnchorA = ToB2(f.ownLocal);
    d.localAnchorB = ToB2(f.otherLocal);
    // A zero or negative length is raised to Box2D's slop, since anchors at the same point give no
    // direction to push along.
    d.length = std::max(length, b2_linearSlop);
    // Equal bounds make the joint rigid; the callers widen them for a spring or a rope.
    d.minLength = d.maxLength = d.length;
    d.collideConnected = collide;
    return d;
}
}  // namespace

void SpringJoint::Reflect(reflect::TypeBuilder<SpringJoint>& b) {
    b.Field("distance", &SpringJoint::distance_);
    b.Field("autoConfigureDistance", &SpringJoint::autoConfigureDistance_);
    b.Field("frequency", &SpringJoint::frequency_);
    b.Field("dampingRatio", &SpringJoint::dampingRatio_);
}
REFLECT(SpringJoint, Joint, SpringJoint::Reflect(reflect_b))

b2Joint* SpringJoint::Create(b2World& world, const JointFrame& f) {
    // Anchors at (0, 0) and (3, 4) give a distance of 5.
    if (autoConfigureDistance_) distance_ = Vector2::Distance(f.anchorWorld, f.connectedWorld);
    b2DistanceJointDef d = DistanceDef(f, distance_, enableCollision());
    if (frequency_ > 0) {
        // Box2D applies the spring only when the length may vary, so the range is opened and the
        // stiffness alone pulls toward d.length.
        d.minLength = 0;
        d.maxLength = kFarApart;
        SpringOf(frequency_, dampingRatio_, d.bodyA, d.bodyB, d.stiffness, d.damping);
    }
    return world.CreateJoint(&d);
}

void SpringJoint::SetDistance(float dist) {
    distance_ = dist;
    // Must be off before Recreate, or Create would replace the given distance with the measured
    // one.
    autoConfigureDistance_ = false;
    Recreate();
}

void SpringJoint::SetAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
    Recreate();
}

void SpringJoint::SetFrequency(float hz) {
    frequency_ = hz;
    // Rebuilt rather than adjusted, because switching between 0 and a positive frequency also
    // changes the length range. With automatic distance on, the rebuild measures the distance
    // anew.
    Recreate();
}

void SpringJoint::SetDampingRatio(float r) {
    dampingRatio_ = r;
    Recreate();
}

void DistanceJoint::Reflect(reflect::TypeBuilder<DistanceJoint>& b) {
    b.Field("distance", &DistanceJoint::distance_);
    b.Field("autoConfigureDistance", &DistanceJoint::autoConfigureDistance_);
    b.Field("maxDistanceOnly", &DistanceJoint::maxDistanceOnly_);
}
REFLECT(DistanceJoint, Joint, DistanceJoint::Reflect(reflect_b))

b2Joint* DistanceJoint::Create(b2World& world, const JointFrame& f) {
    if (autoConfigureDistance_) distance_ = Vector2::Distance(f.anchorWorld, f.connectedWorld);
    b2DistanceJointDef d = DistanceDef(f, distance_, enableCollision());
    // Only the upper bound stays: with a distance of 5 the anchors move freely from 0 to 5 apart
    // and are stopped beyond that.
    if (maxDistanceOnly_) d.minLength = 0;
    return world.CreateJoint(&d);
}

void DistanceJoint::SetDistance(float dist) {
    distance_ = dist;
    autoConfigureDistance_ = false;
    Recreate();
}

void DistanceJoint::SetAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
    Recreate();
}

void DistanceJoint::SetMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    Recreate();
}

// ---- wheel ----

void WheelJoint::Reflect(reflect::TypeBuilder<WheelJoint>& b) {
    b.Field("suspensionFrequency", &WheelJoint::suspensionFrequency_);
    b.Field("suspensionDampingRatio", &WheelJoint::suspensionDampingRatio_);
    b.Field("suspensionAngle", &WheelJoint::suspensionAngle_);
    b.Field("useMotor", &WheelJoint::useMotor_);
    b.Field("motorSpeed", &WheelJoint::motorSpeed_);
    b.Field("maxMotorTorque", &WheelJoint::maxMotorTorque_);
    b.Method("SetUseMotor", &WheelJoint::SetUseMotor);
    b.Method("SetMotorSpeed", &WheelJoint::SetMotorSpeed);
}
REFLECT(WheelJoint, Joint, WheelJoint::Reflect(reflect_b))

b2Joint* WheelJoint::Create(b2World& world, const JointFrame& f) {
    b2WheelJointDef d;
    // This body is A because the axis is stored in A's frame; the wheel is B, so the motor speed
    // is the wheel's turn relative to this body.
    d.bodyA = f.own;
    d.bodyB = f.other;
    d.localAnchorA = ToB2(f.ownLocal);
    d.localAnchorB = ToB2(f.otherLocal);
    float a = suspensionAngle_ * D2R;
    // The angle is a world direction at build time; afterwards the axis turns with the body. At 90
    // degrees on a body turned 30, the stored axis points 60 degrees in the body's own frame.
    d.localAxisA = f.own->GetLocalVector(b2Vec2(std::cos(a), std::sin(a)));
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_ * D2R;
    d.maxMotorTorque = maxMotorTorque_;
    d.collideConnected = enableCollision();
    SpringOf(suspensionFrequency_, suspensionDampingRatio_, d.bodyA, d.bodyB, d.stiffness, d.damping);
    return world.CreateJoint(&d);
}

void WheelJoint::ApplyMotor() {
    if (!joint_) return;
    auto* j = As<b2WheelJoint>(joint_);
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motorSpeed_ * D2R);
    j->SetMaxMotorTorque(maxMotorTorque_);
}

void WheelJoint::SetSuspension(float frequency, float dampingRatio, float angleDegrees) {
    suspensionFrequency_ = frequency;
    suspensionDampingRatio_ = dampingRatio;
    suspensionAngle_ = angleDegrees;
    // Box2D cannot change the axis of a live joint, so all three values are stored first and one
    // rebuild applies them.
    Recreate();
}

void WheelJoint::SetUseMotor(bool on) {
    useMotor_ = on;
    ApplyMotor();
}

void WheelJoint::SetMotorSpeed(float s) {
    motorSpeed_ = s;
    ApplyMotor();
}

void WheelJoint::SetMaxMotorTorque(float t) {
    maxMotorTorque_ = t;
    ApplyMotor();
}

// Measured along the suspension axis between the two anchors, in world length units.
float WheelJoint::jointTranslation() const { return joint_ ? As<b2WheelJoint>(joint_)->GetJointTranslation() : 0; }
float WheelJoint::jointSpeed() const { return joint_ ? As<b2WheelJoint>(joint_)->GetJointAngularSpeed() * R2D : 0; }
