// Vehicles: the driving switch and drive values, and the vehicle activity's buttons on it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fight_world.h"
#include "items/activity_driving.h"
#include "items/vehicles/driving_controller.h"

namespace {
class Vehicles : public FightWorld {};

// A bare vehicle that writes down what its driving controller tells its parts.
struct DriveLog {
    std::vector<float> moves;
    int stops = 0, activeFrames = 0, offs = 0, force = 0;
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
    const Case cases[] = {{5, 3 * 2.5f, true},    {-5, -3 * 2.5f, true}, {1.5f, 1.5f * 2.5f, true},
                          {-0.5f, -1.25f, true},  {inf, 3 * 2.5f, true}, {0, 0, false},
                          {nan, 0, false}};
    for (const Case& c : cases) {
        SceneObject* car = SceneObject::Create("Car");
        auto* d = car->AddComponent<DrivingController>();
        d->OriginSpeed = 2.5f;
        DriveLog log;
        log.Listen(d);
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
    Frames(3);
    EXPECT_EQ(log.stops, 1) << "the wheels are told to stand once when the vehicle is made";
    EXPECT_EQ(log.activeFrames, 0);
    d->Setactive(true);
    Frames(4);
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
    Frames(1);
    for (size_t i = 0; i < own.size(); i++) {
        for (size_t j = i + 1; j < own.size(); j++) EXPECT_TRUE(Physics::GetIgnoreCollision(own[i], own[j]));
        EXPECT_FALSE(Physics::GetIgnoreCollision(own[i], other));
    }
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
    d->OnDespawn();
    EXPECT_FALSE(d->IsActive);
    EXPECT_FALSE(d->IsMoving);
    EXPECT_EQ(log.offs, 1);
    EXPECT_EQ(log.stops, 1);
}
}  // namespace
