#pragma once
// The joint kinds. Angles are degrees, angular speeds degrees per second; a frequency of 0 means
// rigid where a joint can also be springy.
#include "platform/physics/joint.h"

// Lets the body turn about the anchor relative to the connected body, optionally within limits
// and driven by a motor. The joint angle is the body's turn relative to the connected body since
// the joint first entered the world.
class HingeJoint final : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    float lowerAngle() const { return lowerAngle_; }
    float upperAngle() const { return upperAngle_; }
    void SetLimits(float lower, float upper);
    void SetLowerAngle(float a) { SetLimits(a, upperAngle_); }
    void SetUpperAngle(float a) { SetLimits(lowerAngle_, a); }
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    float motorSpeed() const { return motorSpeed_; }
    void SetMotorSpeed(float degreesPerSecond);
    float maxMotorTorque() const { return maxMotorTorque_; }
    void SetMaxMotorTorque(float t);

    float jointAngle() const;
    float jointSpeed() const;
    float referenceAngle() const { return referenceAngle_; }
    static void Reflect(reflect::TypeBuilder<HingeJoint>& b);

protected:
    b2Joint* Create(b2World& world, const JointFrame& f) override;
    void ConnectionChanged() override;

private:
    void ApplyLimits();
    void ApplyMotor();
    bool useLimits_ = false;
    float lowerAngle_ = 0, upperAngle_ = 359;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
    bool hasReference_ = false;
    float referenceAngle_ = 0;
};

// Holds the body where it is relative to the connected body.
class FixedJoint final : public Joint {
public:
    float frequency() const { return frequency_; }
    void SetFrequency(float hz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float r);
    static void Reflect(reflect::TypeBuilder<FixedJoint>& b);

protected:
    b2Joint* Create(b2World& world, const JointFrame& f) override;

private:
    void ApplySpring();
    float frequency_ = 0;
    float dampingRatio_ = 0;
};

// Drives the body toward an offset from the connected body (in the connected body's frame) with
// bounded force and torque; anchors are not used.
class RelativeJoint final : public Joint {
public:
    Vector2 linearOffset() const { return linearOffset_; }
    void SetLinearOffset(Vector2 o);
    float angularOffset() const { return angularOffset_; }
    void SetAngularOffset(float degrees);
    float maxForce() const { return maxForce_; }
    void SetMaxForce(float f);
    float maxTorque() const { return maxTorque_; }
    void SetMaxTorque(float t);
    float correctionScale() const { return correctionScale_; }
    void SetCorrectionScale(float s);
    // On: the offsets are taken from the bodies' poses when the joint enters the world.
    bool autoConfigureOffset() const { return autoConfigureOffset_; }
    void SetAutoConfigureOffset(bool on);
    static void Reflect(reflect::TypeBuilder<RelativeJoint>& b);

protected:
    b2Joint* Create(b2World& world, const JointFrame& f) override;

private:
    Vector2 linearOffset_;
    float angularOffset_ = 0;
    float maxForce_ = 10000;
    float maxTorque_ = 10000;
    float correctionScale_ = 0.3f;
    bool autoConfigureOffset_ = true;
};

// Pulls the anchor toward a world target with a spring of bounded force.
class TargetJoint final : public Joint {
public:
    Vector2 target() const { return target_; }
    void SetTarget(Vector2 t);
    float maxForce() const { return maxForce_; }
    void SetMaxForce(float f);
    float frequency() const { return frequency_; }
    void SetFrequency(float hz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float r);
    // On: the target is where the anchor is when the joint enters the world.
    bool autoConfigureTarget() const { return autoConfigureTarget_; }
    void SetAutoConfigureTarget(bool on);
    static void Reflect(reflect::TypeBuilder<TargetJoint>& b);

protected:
    b2Joint* Create(b2World& world, const JointFrame& f) override;

private:
    void ApplySpring();
    Vector2 target_;
    float maxForce_ = 10000;
    float frequency_ = 5;
    float dampingRatio_ = 1;
    bool autoConfigureTarget_ = true;
};

// Keeps the anchors `distance` apart with a spring (rigid at frequency 0).
class SpringJoint final : public Joint {
public:
    SpringJoint() : Joint(false) {}
    float distance() const { return distance_; }
    void SetDistance(float d);
    // On: the distance is the anchors' distance when the joint enters the world.
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on);
    float frequency() const { return frequency_; }
    void SetFrequency(float hz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float r);
    static void Reflect(reflect::TypeBuilder<SpringJoint>& b);

protected:
    b2Joint* Create(b2World& world, const JointFrame& f) override;

private:
    float distance_ = 1;
    bool autoConfigureDistance_ = true;
    float frequency_ = 0;
    float dampingRatio_ = 0;
};

// Keeps the anchors exactly `distance` apart, or at most that far (a rope).
class DistanceJoint final : public Joint {
public:
    DistanceJoint() : Joint(false) {}
    float distance() const { return distance_; }
    void SetDistance(float d);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on);
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool on);
    static void Reflect(reflect::TypeBuilder<DistanceJoint>& b);

protected:
    b2Joint* Create(b2World& world, const JointFrame& f) override;

private:
    float distance_ = 1;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

// A wheel: the connected body (the wheel) turns freely about the anchor, which slides on a
// springy suspension along `suspensionAngle` (world degrees when the joint enters the world); the
// motor turns the wheel relative to this body.
class WheelJoint final : public Joint {
public:
    float suspensionFrequency() const { return suspensionFrequency_; }
    float suspensionDampingRatio() const { return suspensionDampingRatio_; }
    float suspensionAngle() const { return suspensionAngle_; }
    void SetSuspension(float frequency, float dampingRatio, float angleDegrees);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    float motorSpeed() const { return motorSpeed_; }
    void SetMotorSpeed(float degreesPerSecond);
    float maxMotorTorque() const { return maxMotorTorque_; }
    void SetMaxMotorTorque(float t);
    float jointTranslation() const;
    float jointSpeed() const;
    static void Reflect(reflect::TypeBuilder<WheelJoint>& b);

protected:
    b2Joint* Create(b2World& world, const JointFrame& f) override;

private:
    void ApplyMotor();
    float suspensionFrequency_ = 2;
    float suspensionDampingRatio_ = 0.7f;
    float suspensionAngle_ = 90;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
};
