// Vehicles: the driving switch and drive values, the vehicle activity's buttons on it, and the
// shipped vehicles' parts: wheels, seats, turrets, hovering and chasing flight, volleys, the
// missile rail, the mech and the rotor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "core/game_manager.h"
#include "fight_world.h"
#include "items/activity_driving.h"
#include "items/firearms/shooter.h"
#include "items/machines/machine_rocket.h"
#include "items/vehicles/air_vehicle.h"
#include "items/vehicles/driving_controller.h"
#include "items/vehicles/hwacha.h"
#include "items/vehicles/hwasong.h"
#include "items/vehicles/land_vehicle.h"
#include "items/vehicles/rotate_fan_helicopter.h"
#include "items/vehicles/seat_drive.h"
#include "items/vehicles/stationary.h"
#include "items/vehicles/tesla_mech.h"
#include "items/vehicles/ufo_action.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/time/animator.h"
#include "support/read_file.h"
#include "support/temp_dir.h"

namespace {
// Fixture for the vehicle tests. A DrivingController takes the drive value and the switch and
// passes them on as events; the parts, such as wheels, flight, rack or rail, act on those events.
// Tests therefore either call the controller and look at the parts, or call a part's own methods
// directly to see it alone. Vehicle finds a part on a spawned template, Driving goes from a part
// back to its controller, and frames have to run wherever a part acts over time.
class Vehicles : public FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        SceneObject::Create("GameManager")->AddComponent<GameManager>();
        Frames(1);
    }
    // A shipped vehicle spawned as the player spawns it, and its first component of type T.
    template <typename T = DrivingController> T* Vehicle(const std::string& code, Vector2 at) {
        // A failed spawn leaves `part` null, which is recorded here and handed back, so callers
        // assert the pointer. Children are searched too, because a part may sit below the root.
        ItemController* it = SpawnItem(code, at);
        T* part = it ? it->gameObject()->GetComponentInChildren<T>() : nullptr;
        EXPECT_TRUE(part) << code;
        return part;
    }
    static DrivingController* Driving(const Component* part) {
        return part->gameObject()->GetComponentInParent<DrivingController>();
    }
    // Height of a body above the floor's top (the floor's top is at y = -1).
    static float AboveFloor(const RigidBody* rb) { return rb->position().y + 1; }
};

// A bare vehicle that writes down what its driving controller tells its parts.
struct DriveLog {
    std::vector<float> moves;
    int stops = 0, activeFrames = 0, offs = 0, force = 0;
    // The lambdas keep this object's address, so a DriveLog must stay where it is once it listens.
    // Listening before the first frame matters where the stop sent at creation is to be counted.
    void Listen(DrivingController* d) {
        d->OnMoveHorizontal.AddListener([this](const DataFloatEvent& e) { moves.push_back(e.data); });
        d->OnUnMoveHorizontal.AddListener([this] { stops++; });
        d->OnActive.AddListener([this] { activeFrames++; });
        d->OnUnActive.AddListener([this] { offs++; });
        d->OnForceActive.AddListener([this] { force++; });
    }
};

TEST_F(Vehicles, DriveValuesAreClampedToTheBoundThenScaledAndZeroStops) {
    struct Case {
        float direction, expected;
        bool moving;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The bound is 3, the controller's default, and OriginSpeed is 2.5: 5 is cut to 3 and sent as
    // 7.5, -0.5 goes out as -1.25, infinity is cut like 5, and NaN counts as 0.
    const Case cases[] = {{5, 3 * 2.5f, true},   {-5, -3 * 2.5f, true}, {1.5f, 1.5f * 2.5f, true},
                          {-0.5f, -1.25f, true}, {inf, 3 * 2.5f, true}, {0, 0, false},
                          {nan, 0, false}};
    for (const Case& c : cases) {
        SceneObject* car = SceneObject::Create("Car");
        auto* d = car->AddComponent<DrivingController>();
        d->OriginSpeed = 2.5f;
        DriveLog log;
        log.Listen(d);
        // No frame runs here, so the stop a new vehicle sends has not come, and the one stop
        // counted below is the answer to 0 or NaN.
        d->MoveHorizontal(c.direction);
        EXPECT_EQ(d->IsMoving, c.moving) << c.direction;
        if (c.moving) {
            ASSERT_EQ(log.moves.size(), 1u) << c.direction;
            EXPECT_FLOAT_EQ(log.moves[0], c.expected) << c.direction;
            EXPECT_EQ(log.stops, 0) << c.direction;
        } else {
            EXPECT_TRUE(log.moves.empty()) << c.direction;
            EXPECT_EQ(log.stops, 1) << c.direction;
        }
        Destroy(car);
    }
}

TEST_F(Vehicles, TheSwitchRunsOnActiveEveryFrameOnlyWhileOnAndCreationStopsTheWheelsOnce) {
    SceneObject* car = SceneObject::Create("Car");
    auto* d = car->AddComponent<DrivingController>();
    DriveLog log;
    log.Listen(d);
    // The single stop after three frames belongs to the start of the controller, not to its
    // update.
    Frames(3);
    EXPECT_EQ(log.stops, 1) << "the wheels are told to stand once when the vehicle is made";
    EXPECT_EQ(log.activeFrames, 0);
    d->Setactive(true);
    Frames(4);
    // One OnActive for each frame while on; the switch-off is one event, however many frames
    // follow.
    EXPECT_EQ(log.activeFrames, 4);
    EXPECT_EQ(log.offs, 0);
    d->Setactive(false);
    Frames(4);
    EXPECT_EQ(log.activeFrames, 4);
    EXPECT_EQ(log.offs, 1);
    d->GetForceActive();
    EXPECT_EQ(log.force, 1);
}

TEST_F(Vehicles, TheVehiclesOwnCollidersIgnoreEachOtherButNotTheWorld) {
    SceneObject* car = SceneObject::Create("Car");
    auto* d = car->AddComponent<DrivingController>();
    std::vector<Collider*> own;
    for (int i = 0; i < 3; i++) {
        SceneObject* part = SceneObject::Create("Part");
        part->transform()->SetParent(car->transform());
        own.push_back(part->AddComponent<BoxCollider>());
        d->AllCollider.emplace_back(own.back());
    }
    d->AllCollider.emplace_back(own[0]);  // listed twice: still one collider
    d->AllCollider.emplace_back();        // an empty entry is passed over
    SceneObject* rock = SceneObject::Create("Rock");
    Collider* other = rock->AddComponent<BoxCollider>();
    // The ignored pairs are set up by the controller itself, so it needs this frame before they
    // can be asked for.
    Frames(1);
    for (size_t i = 0; i < own.size(); i++) {
        for (size_t j = i + 1; j < own.size(); j++) EXPECT_TRUE(Physics::GetIgnoreCollision(own[i], own[j]));
        EXPECT_FALSE(Physics::GetIgnoreCollision(own[i], other));
    }
    // Left empty, the list is every collider of the vehicle: a shipped car's wheels never rub its body.
    DrivingController* shipped = Vehicle("Car", {0, 0.5f});
    ASSERT_TRUE(shipped);
    Frames(1);
    std::vector<Collider*> parts = shipped->gameObject()->GetComponentsInChildren<Collider>(true);
    // Guards the pair loop below, which would pass without checking anything on an empty list.
    ASSERT_GE(parts.size(), 4u);
    EXPECT_EQ(shipped->AllCollider.size(), parts.size());
    for (size_t i = 0; i < parts.size(); i++)
        for (size_t j = i + 1; j < parts.size(); j++) EXPECT_TRUE(Physics::GetIgnoreCollision(parts[i], parts[j]));
}

TEST_F(Vehicles, TheActivityDriveButtonTogglesBetweenDrivingAndStoppingAndItsSwitchFlips) {
    SceneObject* car = SceneObject::Create("Car");
    auto* d = car->AddComponent<DrivingController>();
    d->OriginSpeed = 10;
    auto* a = car->AddComponent<ActivityDriving>();
    a->DirectionActive = -1;
    DriveLog log;
    log.Listen(d);
    a->ActiveDriving();
    ASSERT_EQ(log.moves.size(), 1u);
    EXPECT_FLOAT_EQ(log.moves[0], -10);
    EXPECT_TRUE(d->IsMoving);
    a->ActiveDriving();
    EXPECT_FALSE(d->IsMoving);
    EXPECT_EQ(log.stops, 1);
    a->SetActive();
    EXPECT_TRUE(d->IsActive);
    a->SetActive();
    EXPECT_FALSE(d->IsActive);
    EXPECT_EQ(log.offs, 1);
}

TEST_F(Vehicles, AVehicleTakenBackToItsPoolIsSwitchedOffAndStopped) {
    SceneObject* car = SceneObject::Create("Car");
    auto* d = car->AddComponent<DrivingController>();
    DriveLog log;
    log.Listen(d);
    d->Setactive(true);
    d->MoveHorizontal(1);
    // Called directly, with no frame and no pool, so the one off and one stop come from OnDespawn
    // alone.
    d->OnDespawn();
    EXPECT_FALSE(d->IsActive);
    EXPECT_FALSE(d->IsMoving);
    EXPECT_EQ(log.offs, 1);
    EXPECT_EQ(log.stops, 1);
}

TEST_F(Vehicles, ACarsWheelsTurnAgainstTheDriveValueAndTheLogHearsOnlyChanges) {
    // The log file is opened before the car exists, so no drive line is lost, and in a directory
    // of this test's own.
    TempDir dir;
    Log::OpenFile(dir.File("log.txt"));
    DrivingController* car = Vehicle("Car", {0, 0.5f});
    ASSERT_TRUE(car);
    auto* land = car->GetComponent<LandVehicle>();
    ASSERT_TRUE(land);
    ASSERT_EQ(land->wheelJoint2s.size(), 2u) << "an empty list takes the car's own wheel joints";
    Frames(2);
    const float full = car->MaxTimeHoldMove * car->OriginSpeed;
    for (int i = 0; i < 10; i++) {  // a held button drives every frame
        car->MoveHorizontal(5);
        Frames(1);
    }
    for (const Ref<WheelJoint>& w : land->wheelJoint2s) {
        EXPECT_TRUE(w->useMotor());
        EXPECT_FLOAT_EQ(w->motorSpeed(), -full) << "5 is held to the bound and the wheels turn the other way";
        EXPECT_FLOAT_EQ(w->maxMotorTorque(), LandVehicle::MotorTorque);
    }
    car->MoveHorizontal(-1);
    // The motor takes the drive value with its sign turned: -1 becomes plus OriginSpeed.
    EXPECT_FLOAT_EQ(land->wheelJoint2s[0]->motorSpeed(), car->OriginSpeed);
    car->MoveHorizontal(0);
    for (const Ref<WheelJoint>& w : land->wheelJoint2s) EXPECT_FALSE(w->useMotor()) << "0 lets the wheels run free";
    car->MoveHorizontal(-1);
    Log::OpenFile("");
    car->GetForceActive();  // the car's special button: flat out forward
    for (const Ref<WheelJoint>& w : land->wheelJoint2s) {
        EXPECT_TRUE(w->useMotor());
        // The special action uses its own speed, not the clamped drive value; negative is forward,
        // as with a positive drive.
        EXPECT_FLOAT_EQ(w->motorSpeed(), -land->SpeedActive);
    }
    std::string log = ReadAll(dir.File("log.txt"));
    auto lines = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) n++;
        return n;
    };
    // The three: the held 5, logged once over its ten frames, then -1, then -1 again after the
    // stop, which counts as a change although the value is the same.
    EXPECT_EQ(lines("ControllMove: "), 3u) << "one line per change of speed, and one after a stop:\n" << log;
    EXPECT_EQ(lines("ControllMove: -900"), 1u) << log;

    // A wheel that is gone is dropped before the next drive, the others still turn.
    Destroy(land->wheelJoint2s[0].Get());
    // Lets the destroy take effect, so that the reference has gone empty before the next drive
    // walks the list.
    Frames(1);
    car->MoveHorizontal(2);
    // The assert also covers the index below: entry 0 is now the wheel that used to be second.
    ASSERT_EQ(land->wheelJoint2s.size(), 1u);
    EXPECT_FLOAT_EQ(land->wheelJoint2s[0]->motorSpeed(), -2 * car->OriginSpeed);
}

TEST_F(Vehicles, ADrivenCarMovesTheWayOfItsDriveValue) {
    DrivingController* car = Vehicle("Car", {0, 0.5f});
    ASSERT_TRUE(car);
    // A second to drop and settle, so that x0 measures the drive and not the landing.
    Seconds(1);
    float x0 = car->transform()->position().x;
    car->MoveHorizontal(3);
    Seconds(1.5f);
    float x1 = car->transform()->position().x;
    EXPECT_GT(x1, x0 + 2) << "a positive value drives to the right";
    car->MoveHorizontal(-3);
    // Longer than the first leg because the car has to lose its speed to the right before it can
    // get back past x1 by 2.
    Seconds(2.5f);
    EXPECT_LT(car->transform()->position().x, x1 - 2);
}

// The seat: only a living unit that can sit takes it; death, removal and the pool free it again.
TEST_F(Vehicles, ASeatTakesOnlyALivingUnitThatCanSitAndIsFreedWhenItsUnitGoes) {
    SeatDrive* seat = Vehicle<SeatDrive>("Car", {0, 0.5f});
    ASSERT_TRUE(seat);
    Frames(1);
    Vector2 at(seat->transform()->position());

    // Spawned 0.3 above the seat, so that its body touches the trigger by itself.
    Unit* stiff = SpawnUnit("Human", at + Vector2{0, 0.3f});
    ASSERT_TRUE(stiff);
    // Set before any frame runs; a frame later the unit could already be seated.
    stiff->IsSeat = false;
    Seconds(1);
    EXPECT_FALSE(seat->Seated()) << "a unit that cannot sit does not block the seat";
    EXPECT_TRUE(seat->triggerCol->enabled());
    stiff->UpdateHp(-1000);
    Seconds(0.2f);

    Unit* driver = SpawnUnit("Human", at + Vector2{0, 0.3f});
    ASSERT_TRUE(driver);
    Seconds(1);
    ASSERT_EQ(seat->Seated(), driver) << "the next unit to touch the seat sits down";
    // With the trigger off, later touches cannot reach an occupied seat; freeing the seat must
    // turn it on again.
    EXPECT_FALSE(seat->triggerCol->enabled());
    EXPECT_NEAR(Vector2::Distance(driver->PosMain(), Vector2(seat->transform()->position())), 0, 0.15f)
        << "fastened at the seat";
    // The driver sits among the vehicle's colliders, so the pair must not push each other apart;
    // the same pair collides again once the unit has left.
    EXPECT_TRUE(
        Physics::GetIgnoreCollision(driver->bodyParts[0]->polygonCollider.Get(), seat->IgnoreColliders[0].Get()));
    Unit* other = SpawnUnit("Human", at + Vector2{6, 0});
    ASSERT_TRUE(other);
    // TakeSeat called directly skips the trigger, so the refusal comes from the method's own
    // check.
    EXPECT_FALSE(seat->TakeSeat(other)) << "one unit at a time";

    driver->UpdateHp(-1000);
    Frames(2);
    EXPECT_FALSE(seat->Seated()) << "a dead unit leaves the seat";
    EXPECT_TRUE(seat->triggerCol->enabled());
    EXPECT_FALSE(driver->rgMainMovement->GetComponent<FixedJoint>()) << "its fastening is gone";
    EXPECT_FALSE(
        Physics::GetIgnoreCollision(driver->bodyParts[0]->polygonCollider.Get(), seat->IgnoreColliders[0].Get()));
    EXPECT_FALSE(seat->TakeSeat(driver)) << "nor can a dead unit sit down";

    ASSERT_TRUE(seat->TakeSeat(other));
    Destroy(other->gameObject());
    Frames(2);
    EXPECT_FALSE(seat->Seated()) << "a unit taken out of the battle frees the seat";
    EXPECT_TRUE(seat->triggerCol->enabled());

    Unit* last = SpawnUnit("Human", {-8, 0});
    ASSERT_TRUE(seat->TakeSeat(last));
    seat->OnDespawn();
    Frames(1);
    EXPECT_FALSE(seat->Seated()) << "a vehicle back in its pool comes out with a free seat";
    EXPECT_FALSE(last->rgMainMovement->GetComponent<FixedJoint>());

    ASSERT_TRUE(seat->TakeSeat(last));
    // The whole vehicle goes, from its root, so only the unit can be asked afterwards; `seat` is
    // no longer usable.
    Destroy(seat->gameObject()->transform()->root()->gameObject());
    Frames(1);
    EXPECT_FALSE(last->rgMainMovement->GetComponent<FixedJoint>()) << "a vehicle destroyed lets its unit go";
}

TEST_F(Vehicles, TheTurretsClampedAimNeverLeavesItsLimits) {
    Stationary* turret = Vehicle<Stationary>("FixedTurret", {0, 0});
    ASSERT_TRUE(turret);
    struct Case {
        Vector2 target;
        float angle;
    };
    // From a gun at the origin; MinAngle -5 and MaxAngle 170.
    const Case cases[] = {{{5, 0}, 0},       {{0, 5}, 90},      {{-5, 5}, 135}, {{5, -5}, -5},
                          {{-5, 0.1f}, 170}, {{-5, -0.1f}, -5}, {{-1, -5}, -5}, {{5, 5}, 45}};
    // Angles are signed, from -180 to 180, before they are clamped to -5 and 170. Behind the gun a
    // small step decides: {-5, 0.1} lies at about 178.9 and is held to 170, {-5, -0.1} at about
    // -178.9 and is held to -5.
    for (const Case& c : cases) {
        float a = turret->ClampedAngle({0, 0}, c.target);
        EXPECT_NEAR(a, c.angle, 0.2f) << c.target.x << "," << c.target.y;
        EXPECT_GE(a, turret->MinAngle);
        EXPECT_LE(a, turret->MaxAngle);
    }
}

TEST_F(Vehicles, TheTurretAimsAtTheNearestUnitButItsCrewAndFiresAtItsReloadPace) {
    Stationary* turret = Vehicle<Stationary>("FixedTurret", {0, 0});
    ASSERT_TRUE(turret && turret->shooter && turret->Gun);
    std::vector<double> shots;
    turret->shooter->OnShooted.AddListener([&] { shots.push_back(Time::time); });
    Seconds(0.5f);
    EXPECT_TRUE(shots.empty()) << "no unit, no shot";
    float rest = turret->Gun->transform()->eulerAngles().z;

    // The gunner and the friendly are both much nearer than the far unit, so aiming at the far one
    // shows that the other two were passed over.
    Unit* gunner = SpawnUnit("Human", {-1, 0});
    Unit* friendly = SpawnUnit("Human", {2, 0});
    Unit* far = SpawnUnit("Human", {-9, 4});
    ASSERT_TRUE(gunner && friendly && far);
    ASSERT_TRUE(turret->seatDrive->TakeSeat(gunner));
    turret->unitsMain.emplace_back(friendly);
    // Kinematic bodies stay put, so the expected angle worked out after two seconds is the one the
    // turret saw.
    for (Unit* u : {gunner, friendly, far}) u->rgMainMovement->SetBodyType(RigidBodyType::Kinematic);
    Seconds(2);
    Vector2 gun(turret->Gun->transform()->position());
    float expected = turret->ClampedAngle(gun, far->PosMain());
    EXPECT_NEAR(Mathf::DeltaAngle(turret->Gun->transform()->eulerAngles().z, expected), 0, 1)
        << "at the far unit: the gunner and the listed unit are never targets";
    EXPECT_NE(expected, rest);
    ASSERT_GE(shots.size(), 4u);
    const float reload = turret->shooter->ReloadTime;
    for (size_t i = 1; i < shots.size(); i++) {
        EXPECT_GE(shots[i] - shots[i - 1], reload - 1e-4) << "paced";
        // Shots fall on frames, so a reload that ends between two frames shows late by up to the
        // slack given here.
        EXPECT_LE(shots[i] - shots[i - 1], reload + 2 * kFrame + 1e-4) << "and never slower than the pace";
    }

    // Aiming only when told: no frame of its own moves the gun.
    turret->OnParentActive = true;
    // An angle well away from the expected one, so any aiming the turret did by itself would show.
    turret->Gun->transform()->SetLocalEulerAngles({0, 0, 33});
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(turret->Gun->transform()->localEulerAngles().z, 33);
    turret->FindTarget();
    EXPECT_NEAR(Mathf::DeltaAngle(turret->Gun->transform()->eulerAngles().z, expected), 0, 1);

    // Free aim: straight at the target from the turret's parent, whatever the limits.
    turret->IsLookAt = true;
    // Seen from near the origin this lies about 27 degrees below the horizontal, beyond the
    // clamped aim's -5.
    far->rgMainMovement->SetPosition({6, -3});
    Frames(1);
    turret->FindTarget();
    Transform* parent = turret->transform()->parent() ? turret->transform()->parent() : turret->transform();
    Vector2 p(parent->position());
    float free = TransformRotateGun::FacingAngle(p, far->PosMain(), p.x);
    EXPECT_LT(free, turret->MinAngle) << "below the clamped aim's floor";
    EXPECT_NEAR(Mathf::DeltaAngle(turret->Gun->transform()->eulerAngles().z, free), 0, 1);
}

TEST_F(Vehicles, AHelicopterClimbsToItsHoverHeightHoldsItAndFallsWhenSwitchedOff) {
    AirVehicle* heli = Vehicle<AirVehicle>("Helicopter", {0, 0});
    ASSERT_TRUE(heli && heli->main);
    DrivingController* d = Driving(heli);
    Seconds(1);
    EXPECT_LT(AboveFloor(heli->main.Get()), 1.5f) << "parked on the floor";
    d->Setactive(true);
    // Time for the climb, so the band below is measured in the hover only.
    Seconds(4);
    float low = 1e9f, high = -1e9f;
    // 150 single frames catch the lowest and highest point, which one look at the end would miss.
    for (int i = 0; i < 150; i++) {
        Frames(1);
        float h = AboveFloor(heli->main.Get());
        low = std::min(low, h);
        high = std::max(high, h);
    }
    EXPECT_GE(low, heli->DurationWithGround - 0.3f) << "never sinks far below its hover height";
    EXPECT_LE(high, heli->DurationWithGround + 3) << "and does not float away";
    EXPECT_LT(high - low, 1.5f) << "holding, not bobbing up and down";
    // DeltaAngle wraps, so a rotation of 359 counts as 1 degree off.
    EXPECT_NEAR(Mathf::DeltaAngle(0, heli->main->rotation()), 0, 5) << "upright";
    float x0 = heli->main->position().x;
    d->MoveHorizontal(3);
    Seconds(1);
    float x1 = heli->main->position().x;
    // At a steady 3 times OriginSpeed for one second the distance equals the speed.
    EXPECT_NEAR(x1 - x0, 3 * d->OriginSpeed, 0.5f) << "the drive buttons fly it sideways";
    EXPECT_GE(AboveFloor(heli->main.Get()), heli->DurationWithGround - 0.3f) << "at its height";
    d->MoveHorizontal(0);
    Seconds(1);
    EXPECT_NEAR(heli->main->position().x, x1, 0.3f) << "and it stops where it was let go";
    d->Setactive(false);
    EXPECT_FLOAT_EQ(heli->main->gravityScale(), 1);
    Seconds(3);
    EXPECT_LT(AboveFloor(heli->main.Get()), 1.5f) << "switched off it comes down";
}

TEST_F(Vehicles, AFighterChasesTheNearestUnitUntilItIsWithinRange) {
    AirVehicle* jet = Vehicle<AirVehicle>("Fighter", {-15, 3});
    ASSERT_TRUE(jet && jet->isTarget);
    Unit* target = SpawnUnit("Human", {10, 0});
    ASSERT_TRUE(target);
    target->rgMainMovement->SetBodyType(RigidBodyType::Kinematic);
    jet->GetComponent<Stationary>()->shooter.Reset(nullptr);  // the chase alone, the target kept alive
    Frames(1);
    float start = Vector2::Distance(jet->main->position(), target->PosMain());
    Driving(jet)->Setactive(true);
    Seconds(12);
    float end = Vector2::Distance(jet->main->position(), target->PosMain());
    EXPECT_GT(start, 20);
    EXPECT_LE(end, jet->RangeHold + 0.5f) << "closed in and stopped within its range";
    EXPECT_GT(jet->main->position().y, target->PosMain().y + 2) << "from above";
}

// A bare chasing saucer with a beam list, switched on: no gravity, so every move it makes is its own.
struct Chaser {
    SceneObject* obj;
    RigidBody* rb;
    AirVehicle* air;
    UFOAction* beam;
    // Everything is wired by hand: OnActive calls OnMoveUp every frame while on, and the air part
    // is given the body it moves and the beam list whose units it passes over. The listener keeps
    // this object's address, so a Chaser must not be copied or moved.
    Chaser(Vector2 at, float speed, float rangeHold, float height) {
        obj = SceneObject::Create("Saucer");
        obj->transform()->SetPosition({at.x, at.y, 0});
        // Parenting without keeping the world position puts the hatch right on the saucer; as
        // first child it is the point whose height over the ground counts in the last saucer test.
        SceneObject::Create("Hatch")->transform()->SetParent(obj->transform(), false);
        rb = obj->AddComponent<RigidBody>();
        rb->SetGravityScale(0);
        beam = obj->AddComponent<UFOAction>();
        air = obj->AddComponent<AirVehicle>();
        air->isTarget = true;
        air->Speed = speed;
        air->RangeHold = rangeHold;
        air->DurationWithGround = height;
        air->isGround = 1 << Layers::NameToLayer("Ground");
        air->main.Reset(rb);
        air->rgs = {Ref<RigidBody>(rb)};
        air->UFOAction.Reset(beam);
        auto* d = obj->AddComponent<DrivingController>();
        d->OnActive.AddListener([this] { air->OnMoveUp(); });
        d->Setactive(true);
    }
    Vector2 at() const { return rb->position(); }
    // Puts the unit's part colliders into the list by hand, with no beam having to touch them.
    void Beam(Unit* u) const {
        for (const Ref<BodyParts>& bp : u->bodyParts)
            if (bp && bp->polygonCollider) beam->Catch(bp->polygonCollider.Get());
    }
};

TEST_F(Vehicles, ChasingStepsAtMostSpeedTimesTheFrameTowardAboveTheUnitAndHoldsWithinRange) {
    Unit* target = SpawnUnit("Human", {6, 0});
    ASSERT_TRUE(target);
    target->rgMainMovement->SetBodyType(RigidBodyType::Kinematic);
    Chaser ufo({-6, 2}, 2.5f, 3.5f, 3);
    Frames(1);  // switched on: its first move lands with the next step
    // The saucer steers for a point 3 above the unit but measures its range to the unit itself, so
    // goal and stopping distance are checked apart.
    auto goal = [&] { return target->rgMainMovement->position() + Vector2{0, 3}; };
    float most = ufo.air->Speed * kFrame, longest = 0;
    int frames = 0;
    // The frame limit ends the loop if the saucer never arrives; the range check after it then
    // fails.
    while (Vector2::Distance(ufo.at(), target->PosMain()) > ufo.air->RangeHold && frames < 500) {
        Vector2 before = ufo.at();
        float toGoal = Vector2::Distance(before, goal());
        Frames(1);
        longest = std::max(longest, Vector2::Distance(before, ufo.at()));
        EXPECT_LT(Vector2::Distance(ufo.at(), goal()), toGoal) << "frame " << frames;
        frames++;
    }
    EXPECT_LE(longest, most * 1.01f) << "never faster than its speed";
    EXPECT_GT(longest, most * 0.9f) << "and at its speed while far";
    float d = Vector2::Distance(ufo.at(), target->PosMain());
    EXPECT_LE(d, ufo.air->RangeHold + 1e-3f);
    // It may cross the range by no more than its last step: with a range of 3.5, d lies above 3.5
    // less one step of 2.5 times the frame.
    EXPECT_GT(d, ufo.air->RangeHold - most * 1.01f) << "stopped as soon as it came within range";
    Vector2 held = ufo.at();
    Seconds(1);
    EXPECT_LT(Vector2::Distance(held, ufo.at()), 0.05f) << "holding where it came within range";
    EXPECT_FLOAT_EQ(ufo.rb->gravityScale(), 0);
}

TEST_F(Vehicles, ABeamedUnitIsNotChasedWhileInTheBeamList) {
    Unit* nearUnit = SpawnUnit("Human", {-2, 0});
    Unit* farUnit = SpawnUnit("Human", {8, 0});
    ASSERT_TRUE(nearUnit && farUnit);
    for (Unit* u : {nearUnit, farUnit}) u->rgMainMovement->SetBodyType(RigidBodyType::Kinematic);
    // Right above the near unit, which it would pick if the beam list did not rule that out.
    Chaser ufo({-2, 4}, 3, 1, 3);
    ufo.Beam(nearUnit);
    // An entry whose collider is gone is dropped, not counted.
    SceneObject* gone = SceneObject::Create("Gone");
    ufo.beam->Catch(gone->AddComponent<BoxCollider>());
    // Counts the near unit's parts and the collider about to go; one less afterwards means the
    // unit's own entries stayed.
    size_t listed = ufo.beam->collidersStay.size();
    Destroy(gone);
    Seconds(1);
    EXPECT_EQ(ufo.beam->collidersStay.size(), listed - 1);
    EXPECT_GT(ufo.at().x, -2 + 2.5f) << "off toward the unit outside the beam";
    // Let go of the near unit: it is the nearest again and the saucer turns back to it.
    for (const Ref<Collider>& c : std::vector<Ref<Collider>>(ufo.beam->collidersStay)) ufo.beam->Release(c.Get());
    float x = ufo.at().x;
    Frames(5);
    EXPECT_LT(ufo.at().x, x) << "back toward the unit let go";
}

TEST_F(Vehicles, WithEveryUnitBeamedTheSaucerClimbsOnlyWhenItsBeamHoldsGroundWithinItsHeight) {
    // The floor's top is at y = -1; the saucer's first child sits at the saucer, 3 above it.
    struct Case {
        float height;
        bool groundBeamed, climbs;
    };
    // The saucer hangs 3 above the floor: height 4 reaches the ground and 2 does not; in the last
    // case the reach is enough but the beam holds no ground.
    const Case cases[] = {{4, true, true}, {2, true, false}, {4, false, false}};
    for (const Case& c : cases) {
        Unit* u = SpawnUnit("Human", {0, 0});
        ASSERT_TRUE(u);
        u->rgMainMovement->SetBodyType(RigidBodyType::Kinematic);
        Chaser ufo({0, 2}, 3, 1, c.height);
        ufo.Beam(u);  // a unit's part is beamed and near, but it is not ground
        // The point lies 0.2 below the floor's top, inside the floor's collider.
        if (c.groundBeamed)
            for (Collider* col : Physics::OverlapPointAll({0, -1.2f}, 1 << Layers::NameToLayer("Ground")))
                ufo.beam->Catch(col);
        Frames(2);
        EXPECT_EQ(ufo.rb->gravityScale() < 0, c.climbs) << "height " << c.height << " ground " << c.groundBeamed;
        // The unit goes too: left behind, it would be an unbeamed target for the next saucer.
        Destroy(ufo.obj);
        Destroy(u->gameObject());
        Frames(1);
    }
}

// A rack that counts the arrows it is told to loose.
class CountingShooter : public Shooter {
public:
    int shots = 0;
    // Replaces the firing, so the volley's orders can be counted with no arrow in the world.
    void EnforceActive() override { shots++; }
};

TEST_F(Vehicles, AVolleyFiresZeroToTwoArrowsPerReloadStepAndStopsAfterItsTime) {
    SceneObject* cart = SceneObject::Create("Cart");
    auto* d = cart->AddComponent<DrivingController>();
    auto* a = cart->AddComponent<ActivityDriving>();
    auto* rack = cart->AddComponent<CountingShooter>();
    auto* h = cart->AddComponent<Hwacha>();
    h->shooter.Reset(rack);
    h->activityDriving.Reset(a);
    h->TimeShoot = 3;
    h->RateLoadShoot = 0.1f;
    d->OnActive.AddListener([h] { h->OnActive(); });
    // A fixed seed makes the mix of 0, 1 and 2 shots the same in each run, so the later counts
    // cannot fail by chance.
    Random::InitState(7);
    Frames(1);
    d->Setactive(true);
    Frames(1);
    EXPECT_FALSE(d->IsActive) << "one press, one volley: the cart switches itself off";
    int counts[Hwacha::MaxShotsPerStep + 1] = {}, after = 0;
    // Four seconds of frames for a volley of three, which leaves a second to see that nothing more
    // is fired.
    for (int i = 0; i < int(4 / kFrame); i++) {
        // Read before the frame runs: once the load has reached the reload time, the coming frame
        // is a step.
        bool step = h->m_LoadShoot >= h->RateLoadShoot;  // this frame looses what it looses
        int before = rack->shots;
        Frames(1);
        int fired = rack->shots - before;
        // firing() is asked after the frame, so a shot in a frame that ends with the volley over
        // counts as late.
        if (!h->firing()) after += fired;
        if (!step) {
            EXPECT_EQ(fired, 0) << "only a reload step fires, frame " << i;
            continue;
        }
        // An assert, since `fired` indexes an array with entries 0 to MaxShotsPerStep.
        ASSERT_LE(fired, Hwacha::MaxShotsPerStep) << "frame " << i;
        counts[fired]++;
    }
    EXPECT_EQ(after, 0) << "nothing after the volley";
    int steps = counts[0] + counts[1] + counts[2];
    // A step can come late by up to two frames, which sets the lower bound; at exactly 0.1 s
    // apart, 3 s hold 30, the upper one.
    EXPECT_GE(steps, int(h->TimeShoot / (h->RateLoadShoot + 2 * kFrame)) - 1) << "a step every reload time";
    EXPECT_LE(steps, int(h->TimeShoot / h->RateLoadShoot));
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0) << "0, 1 and 2 all come up";
    EXPECT_FALSE(h->firing());
}

TEST_F(Vehicles, TheMissileRailRisesOverItsTimeThenLetsTheMissileGoOnce) {
    Hwasong* launcher = Vehicle<Hwasong>("MissileLauncher", {0, 0.5f});
    ASSERT_TRUE(launcher && launcher->Pivot && launcher->Fix && launcher->rocket);
    int launches = 0;
    launcher->OnLaunch.AddListener([&] { launches++; });
    Seconds(1);
    DrivingController* d = Driving(launcher);
    d->Setactive(true);
    Seconds(3);
    // The rail rises by moving its joint's limits, and a lower angle is further up. After 3 s it
    // has passed -20 but is still more than 20 degrees short of the end.
    float lower = launcher->Pivot->lowerAngle();
    EXPECT_LT(lower, -20);
    EXPECT_GT(lower, Hwasong::RaisedLower + 20) << "still rising halfway";
    EXPECT_TRUE(launcher->Fix->enabled());
    EXPECT_FALSE(launcher->rocket->selfActive);
    // The rest of the rise and 0.2 s more, reckoned from the constant so that it follows a change
    // of RaiseSeconds.
    Seconds(Hwasong::RaiseSeconds - 3 + 0.2f);
    EXPECT_FLOAT_EQ(launcher->Pivot->lowerAngle(), Hwasong::RaisedLower);
    EXPECT_FLOAT_EQ(launcher->Pivot->upperAngle(), Hwasong::RaisedUpper);
    EXPECT_FALSE(launcher->Fix->enabled()) << "the missile is let go";
    EXPECT_TRUE(launcher->rocket->selfActive) << "and fires";
    EXPECT_EQ(launches, 1);
    Seconds(2);
    EXPECT_EQ(launches, 1) << "the vehicle stays on, the launch happens once";

    // Taken back (undo), the spent launcher is not handed out again: the next spawn is loaded.
    SceneObject* spent = launcher->gameObject();
    GameObjectExtension::Despawn(spent);
    Frames(1);
    Hwasong* next = Vehicle<Hwasong>("MissileLauncher", {5, 0.5f});
    ASSERT_TRUE(next);
    EXPECT_NE(next->gameObject(), spent);
    // A reused launcher would come out with its launch already spent: the flag, the missile and
    // the Fix that holds it must all be as new.
    EXPECT_TRUE(next->isBeginActive);
    EXPECT_TRUE(next->rocket && next->Fix && next->Fix->enabled());
}

TEST_F(Vehicles, TheTeslaMechFacesTheNearestUnitButItsPilotAndTheRotorTurns) {
    TeslaMech* mech = Vehicle<TeslaMech>("TeslaMech", {0, 1});
    ASSERT_TRUE(mech && mech->animator && mech->seatDrive);
    // The pilot is nearer and on the other side from the enemy, so a mech that counted its pilot
    // would turn right.
    Unit* pilot = SpawnUnit("Human", {0.5f, 0});
    Unit* enemy = SpawnUnit("Human", {-6, 0});
    ASSERT_TRUE(pilot && enemy);
    ASSERT_TRUE(mech->seatDrive->TakeSeat(pilot));
    Frames(1);
    mech->OnActive();
    EXPECT_LT(mech->transform()->localScale().x, 0) << "turned left toward the enemy, not its pilot on the right";
    EXPECT_TRUE(mech->animator->GetBool(TeslaMech::ActiveFlag));
    // Both the transform and the body are moved because no frame runs before the next OnActive,
    // and either could be read.
    enemy->transform()->SetPosition({9, 0, 0});
    enemy->rgMainMovement->SetPosition({9, 0});
    mech->OnActive();
    EXPECT_GT(mech->transform()->localScale().x, 0);
    mech->UnActive();
    EXPECT_FALSE(mech->animator->GetBool(TeslaMech::ActiveFlag));

    RotateFanHelicopter* rotor = Vehicle<RotateFanHelicopter>("Helicopter", {20, 0});
    ASSERT_TRUE(rotor && rotor->Fan);
    Frames(1);
    float y0 = rotor->Fan->localEulerAngles().y;
    rotor->OnActive();
    // Adding 360 before the remainder keeps a turn past the full circle positive: from 350 to 5
    // gives 15, not -345.
    EXPECT_NEAR(std::fmod(rotor->Fan->localEulerAngles().y - y0 + 360, 360.0f), rotor->Speed * Time::deltaTime, 1e-3f);
    EXPECT_FLOAT_EQ(rotor->Fan->localEulerAngles().x, 0);
    EXPECT_FLOAT_EQ(rotor->Fan->localEulerAngles().z, 0);
}

TEST_F(Vehicles, AVehiclesMotorAndRunningLoopsStartOnceAndStopWithTheVehicle) {
    Template::Load("Prefabs/Managers/AudioManager")->Instantiate();
    DrivingController* car = Vehicle("Car", {0, 0.5f});
    ASSERT_TRUE(car);
    Frames(2);
    // Drops what was recorded while the car was set up, so the counts start at the drive.
    Audio::ClearRecord();
    auto started = [](const std::string& clip) {
        return std::count_if(Audio::Record().begin(), Audio::Record().end(),
                             [&](const PlayRecord& r) { return r.clip == clip && r.loop; });
    };
    car->Setactive(true);
    for (int i = 0; i < 10; i++) {  // a held drive button and the running vehicle call every frame
        car->MoveHorizontal(3);
        Frames(1);
    }
    EXPECT_EQ(started("CarMotor"), 1) << "started once, not restarted every frame";
    EXPECT_EQ(started("EngineIdle"), 1);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 2);
    DrivingController* second = Vehicle("Car", {6, 0.5f});
    ASSERT_TRUE(second);
    Frames(1);
    // The second car is never switched on, so its only sound would be the motor, started and
    // stopped again before the frame.
    second->MoveHorizontal(3);
    second->MoveHorizontal(0);
    Frames(1);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 2) << "a second car stopping does not silence the first";
    car->MoveHorizontal(0);
    Frames(1);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 1) << "the motor stops with the wheels";
    // Only the idle loop is left here; the switch is still on, so its end comes from the object
    // going inactive.
    car->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0) << "a vehicle leaving the battle takes its sounds along";
}

// Authored numbers out of range are refused loudly when the part wakes, and the part stays harmless.
TEST_F(Vehicles, AVehiclePartWithAnAuthoredNumberOutOfRangeSaysSoAndStaysHarmless) {
    // Static, so the lambdas below can use them with no capture.
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(SceneObject*)> bad;   // adds the part with a bad value to a sleeping object
        std::function<bool(SceneObject*)> safe;  // after waking: the part does nothing harmful
    };
    auto drive = [](SceneObject* o) { return o->GetComponent<DrivingController>(); };
    const Case cases[] = {
        {"OriginSpeed NaN", [](SceneObject* o) { o->AddComponent<DrivingController>()->OriginSpeed = nan; },
         [&](SceneObject* o) { return drive(o)->DriveValue(3) == 0; }},
        {"MaxTimeHoldMove -3", [](SceneObject* o) { o->AddComponent<DrivingController>()->MaxTimeHoldMove = -3; },
         [&](SceneObject* o) { return drive(o)->DriveValue(3) == 0; }},
        {"SpeedActive inf", [](SceneObject* o) { o->AddComponent<LandVehicle>()->SpeedActive = inf; },
         [](SceneObject* o) { return o->GetComponent<LandVehicle>()->SpeedActive == 0; }},
        {"DurationWithGround 0",
         [](SceneObject* o) {
             auto* a = o->AddComponent<AirVehicle>();
             // Given a real body, so an empty `main` after waking proves the part has let go of
             // it.
             a->main.Reset(o->AddComponent<RigidBody>());
             a->DurationWithGround = 0;
         },
         [](SceneObject* o) { return !o->GetComponent<AirVehicle>()->main; }},
        {"Speed NaN",
         [](SceneObject* o) {
             auto* a = o->AddComponent<AirVehicle>();
             a->main.Reset(o->AddComponent<RigidBody>());
             a->Speed = nan;
         },
         [](SceneObject* o) { return !o->GetComponent<AirVehicle>()->main; }},
        {"MinAngle above MaxAngle",
         [](SceneObject* o) {
             auto* t = o->AddComponent<Stationary>();
             // Each limit would do alone; only their order is wrong. An ordinary aim at the target
             // straight up would give 90, so the 0 below shows that the limits were refused.
             t->MinAngle = 90;
             t->MaxAngle = 10;
         },
         [](SceneObject* o) {
             return o->GetComponent<Stationary>()->ClampedAngle({0, 0}, {0, 5}) == 0;
         }},
        {"TimeShoot inf", [](SceneObject* o) { o->AddComponent<Hwacha>()->TimeShoot = inf; },
         [](SceneObject* o) {
             // OnActive would start a volley, so it has to be called to show that one without an
             // end does not begin.
             auto* h = o->GetComponent<Hwacha>();
             h->OnActive();
             return !h->firing();
         }},
        {"RateLoadShoot -1", [](SceneObject* o) { o->AddComponent<Hwacha>()->RateLoadShoot = -1; },
         [](SceneObject* o) { return o->GetComponent<Hwacha>()->TimeShoot == 0; }},
        {"rotor Speed NaN", [](SceneObject* o) { o->AddComponent<RotateFanHelicopter>()->Speed = nan; },
         [](SceneObject* o) { return o->GetComponent<RotateFanHelicopter>()->Speed == 0; }},
    };
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create(c.what);
        // Sleeping first, so the bad value is in place when the part wakes and checks its numbers.
        o->SetActive(false);
        c.bad(o);
        // Counted after the part is added and before it wakes, so only the waking is measured.
        // Being quiet does not stop the count.
        int errors = Log::ErrorCount();
        Log::SetQuiet(true);
        o->SetActive(true);
        Log::SetQuiet(false);
        EXPECT_EQ(Log::ErrorCount(), errors + 1) << c.what;
        EXPECT_TRUE(c.safe(o)) << c.what;
        Destroy(o);
    }
}
}  // namespace
