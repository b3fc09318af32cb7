#pragma once
// A flying vehicle, run every frame while it is on. Below its hover height (DurationWithGround
// above the ground under it) it climbs, its bodies falling upward at SpeedUp times gravity; at the
// height it drops its gravity and damps its speed to a standstill again and again, turning
// upright, so it hangs there and climbs again when it sinks. In chase mode it flies toward the
// point DurationWithGround above the nearest living unit until it is within RangeHold of it; with a
// beam, units caught in the beam are not hunted, and with nobody else about it keeps its beam's
// catch of ground DurationWithGround below its first child.
// Outside chase mode the drive buttons fly it sideways at the drive value, in units a second.
#include <cmath>
#include <vector>

#include "platform/scene/object.h"
#include "util/float_event.h"

class Balance;
class Collider;
class RigidBody;
class UFOAction;
class Unit;

class AirVehicle : public Component {
public:
    std::vector<Ref<RigidBody>> rgs;
    int isGround = 0;              // layers the hover height is measured from
    float DurationWithGround = 5;  // hover height above the ground
    float SpeedUp = 2;             // climb strength, as negative gravity
    Ref<RigidBody> main;
    Ref<Balance> balance;
    bool FirstHolding = true;
    bool afterHolding = false;
    bool isTarget = false;  // chase mode
    float RangeHold = 3;    // chasing stops this near
    float Speed = 0.5f;     // chasing speed
    Ref<::UFOAction> UFOAction;  // its beam, in chase mode; optional

    static constexpr float DampSeconds = 0.6f;
    static constexpr float MaxAuthored = 1000;  // bound of the heights, ranges, climb and speed
    static constexpr float UprightRate = 1500;

    void OnMoveUp();
    void UnMove();
    void SetMove(const DataFloatEvent& e) { sideways_ = std::isfinite(e.data) ? e.data : 0; }
    void StopMove() { sideways_ = 0; }
    // Whether the vehicle is below its hover height over the ground (normal mode's test).
    bool TooLowOverGround() const;
    // Chase mode's test: the unit to hunt (null when there is none outside the beam) and whether
    // the vehicle is too low, that is, the unit is farther than RangeHold, or with no unit the
    // beam holds ground nearer than DurationWithGround to the first child.
    bool TooLowChasing(Unit*& target, float& dis);

protected:
    void Awake() override;

private:
    void Climb();
    void Hold();
    void Chase(Unit* target);
    void SetGravity(float scale);
    void SetBalance(bool on);
    std::vector<Collider*> Beamed();
    bool BeamNearGround(const std::vector<Collider*>& beamed) const;
    float sideways_ = 0;
};
