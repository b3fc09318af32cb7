#pragma once
// A vehicle's switch and drive: the vehicle panel (and its activity) flips the switch and presses
// the drive buttons; the vehicle's parts listen to the event lists. While switched on, OnActive runs
// every frame. A drive value is held within ±MaxTimeHoldMove and reaches the wheels times
// OriginSpeed; a value of 0 stops them.
#include <string>
#include <vector>

#include "platform/scene/event_list.h"
#include "pools/pool_object.h"
#include "util/float_event.h"

class Collider;

class DrivingController : public Component, public IPoolObject {
public:
    std::string CodeName;
    float OriginSpeed = 1;                   // drive speed per unit of direction
    std::vector<Ref<Collider>> AllCollider;  // never touch each other; empty: every collider of the vehicle
    bool IsActive = false;                   // switched on
    float MaxTimeHoldMove = 3;               // bound of the drive value
    EventList<> OnActive;                    // every frame while switched on
    EventList<> OnUnActive;                  // switched off
    EventList<> OnForceActive;               // the panel's special button
    FloatEvent OnMoveHorizontal;             // direction × OriginSpeed
    EventList<> OnUnMoveHorizontal;          // driving stopped (and once when the vehicle is made)
    bool IsMoving = false;                   // driving

    void Setactive(bool isAvt);
    void MoveHorizontal(float Direction);
    void GetForceActive() { OnForceActive.Invoke(); }
    void Initialized() {}
    // The drive value a direction becomes: clamped to the bound, times OriginSpeed (0 for a value
    // that is not a number).
    float DriveValue(float Direction) const;

    // A vehicle taken back to its pool comes out again switched off and standing.
    void OnSpawn() override {}
    void OnDespawn() override;
    void OnCreated() override {}

    static constexpr float MaxAuthored = 100000;  // bound of OriginSpeed and MaxTimeHoldMove

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
