// The explosives that carry themselves to their targets, from the shipped templates: the guided
// missile's clamped thrust and steering, the drone bomb's warm-up, hover and drop, the crawling
// mine, the zombie converter turning each unit once (and taking it out of the battle), and the
// snowstorm that falls once at a time.
#include <algorithm>
#include <cmath>

#include "bomb_world.h"
#include "items/explosives/air_target.h"
#include "items/explosives/bomb_convertible.h"
#include "items/explosives/bomb_force.h"
#include "items/explosives/bomb_move.h"
#include "items/explosives/snow_dense.h"
#include "platform/render/camera.h"

namespace {
// Spawns each carrier from its template into a battle world, steps it frame by frame and reads its
// public fields, its rigid body and the health of the units around it. Item hands a test the
// component it watches, and the test launches it through ActivityItem, calls Use, or lets it act
// by itself. A spent or despawned object goes back to a pool and may be handed out again, so
// several tests spawn the same template twice and look for state left over from the first life.
class CarrierTest : public BombTest {
protected:
    // Gives null both when the spawn fails and when the spawned object has no T.
    template <typename T> T* Item(const char* code, Vector2 at) {
        ItemController* item = SpawnItem(code, at);
        return item ? item->GetComponent<T>() : nullptr;
    }
    // A pooled object is switched off rather than freed, so its pointer can still be asked after
    // it has gone off.
    static bool InPlay(const Component* c) { return c->gameObject()->activeInHierarchy(); }
    static bool Hurt(const Unit* u) { return u->currentHp < u->MaxHp; }
};

TEST_F(CarrierTest, TheMissileThrustGrowsWithinItsBoundsAlongItsNoseThenItGoesOffAndBack) {
    auto* missile = Item<BombForce>("GuidedMissile", {0, -0.4f});
    ASSERT_TRUE(missile);
    Frames(30);  // stands on the floor: touching it before launch is no impact
    ASSERT_TRUE(InPlay(missile));
    EXPECT_TRUE(missile->beginEnd);
    missile->GetComponent<ActivityItem>()->FireOnce();
    RigidBody* rb = missile->GetComponent<RigidBody>();
    // Seconds the thrust needs to climb from least to most: bounds of 5 and 15 growing by 10 a
    // second would give 1 s.
    float rise = (missile->MaxForce - missile->MinForce) / missile->parameterScaleForce;
    float top = 0;
    // Runs 0.3 s past the climb, so the upper bound has to hold the thrust for a while and is not
    // merely reached.
    for (int i = 0; i < int((rise + 0.3f) / kFrame); i++) {
        Frames(1);
        ASSERT_GE(missile->currentForce, missile->MinForce);
        ASSERT_LE(missile->currentForce, missile->MaxForce);
        top = std::max(top, missile->currentForce);
    }
    EXPECT_FLOAT_EQ(top, missile->MaxForce) << "held at the most once it got there";
    Vector2 up = missile->transform()->up();
    // The dot product keeps just the part of the velocity that points along the nose, so sideways
    // drift cannot make up for missing thrust.
    EXPECT_NEAR(Vector2::Dot(rb->velocity(), up), missile->MaxForce, 0.5f) << "along its nose";
    EXPECT_NEAR(missile->transform()->position().x, 0, 0.05f) << "no unit: it flies straight";
    // The loop already used the climb plus 0.3 s, so this wait ends about 0.3 s after
    // DurationExplosion, counted from launch.
    Seconds(missile->DurationExplosion - rise);
    EXPECT_FALSE(InPlay(missile)) << "gone off and back in its pool";
    EXPECT_TRUE(bm->PresentItems().empty());
    auto* again = Item<BombForce>("GuidedMissile", {3, 0});
    // Getting the same pointer back proves the object was reused; on a new instance the flags
    // below would show nothing about the reset.
    ASSERT_EQ(again, missile);
    EXPECT_TRUE(again->Start && again->beginEnd && !again->active) << "a fresh flight for the next life";
}

TEST_F(CarrierTest, TheMissileTurnsItsNoseTowardTheNearestUnitAndBlastsItOnImpact) {
    // The expected rates are 200 times the cross product of the nose and the unit direction to the
    // target, positive when turning left. Nose (0,1) and target (1,0) give 0*0 - 1*1 = -1, hence
    // -200. The distance has no effect: (-3,0) counts as (-1,0) and gives the full 200.
    struct Case {
        Vector2 up, to;
        float rate;
    } cases[] = {{{0, 1}, {1, 0}, -200}, {{0, 1}, {-3, 0}, 200}, {{0, 1}, {0, 5}, 0}, {{1, 0}, {0, 2}, 200},
                 {{0, 1}, {1, 1}, -200 * std::sqrt(0.5f)}};
    for (const Case& c : cases) EXPECT_NEAR(BombForce::SteerRate(c.up, c.to, 200), c.rate, 1e-3f) << c.to.x << "," << c.to.y;

    // The units stand on opposite sides of the missile, about 6 and 20 away, so the sign of its
    // turn shows which one it chose.
    Unit* near = SpawnUnit("Human", {5, -0.2f});
    Unit* far = SpawnUnit("Human", {-20, -0.2f});
    Frames(30);
    auto* missile = Item<BombForce>("GuidedMissile", {0, 3});
    auto* aim = missile->GetComponent<ActivityItem>();
    aim->StartLookAt(true);
    aim->FireOnce();
    Frames(3);
    EXPECT_TRUE(missile->Arming);
    EXPECT_LT(missile->GetComponent<RigidBody>()->angularVelocity(), 0) << "turning right, toward the near unit";
    // The frame limit turns a missile that never hits into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 150 && InPlay(missile); i++) Frames(1);
    EXPECT_FALSE(InPlay(missile)) << "blown up on the unit before its thrust ran out";
    EXPECT_TRUE(Hurt(near));
    EXPECT_FALSE(Hurt(far));
}

TEST_F(CarrierTest, TheDroneWarmsUpInPlaceThenClosesInAtItsSpeedAndDropsOnTheUnit) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    Frames(30);
    auto* drone = Item<AirTarget>("DroneBomb", {6, 4});
    ASSERT_TRUE(drone);
    auto* bomb = drone->GetComponent<BaseBombController>();
    Vector2 start = drone->transform()->position();
    while (drone->currentActive + kFrame <= drone->TimeActive) Frames(1);
    // The loop above stops when one more frame would pass TimeActive, so this is the last position
    // of the warm-up. With frames of 0.02 and a TimeActive of 0.05 it would stop at 0.04.
    EXPECT_LT(Vector2::Distance(drone->transform()->position(), start), 0.01f) << "hovers while it warms up";
    EXPECT_FALSE(bomb->IsLife);
    Vector2 last = drone->transform()->position();
    int steps = 0;
    while (!drone->Dropped() && steps++ < 300) {
        Frames(1);
        Vector2 now = drone->transform()->position();
        // Checked on each step, so a single jump fails at the step where it happens; the 0.001
        // allows for rounding.
        ASSERT_LE(Vector2::Distance(now, last), drone->Speed * kFrame + 1e-3f) << "step " << steps;
        last = now;
    }
    ASSERT_TRUE(drone->Dropped());
    // The loop stores the position after each frame, so last is where the drone was on the frame
    // it let go.
    EXPECT_LT(Vector2::Distance(last, u->PosMain()), drone->RangeActive);
    EXPECT_GT(last.y, u->PosMain().y) << "from above";
    EXPECT_TRUE(bomb->IsLife) << "armed as it drops";
    EXPECT_EQ(drone->GetComponent<RigidBody>()->gravityScale(), 1);
    for (int i = 0; i < 150 && InPlay(drone); i++) Frames(1);
    EXPECT_FALSE(InPlay(drone));
    EXPECT_TRUE(Hurt(u));
}

TEST_F(CarrierTest, WithNoUnitTheDroneRisesOffTheGroundOrHovers) {
    // The two heights take the two branches of a drone without a target: on the ground it gets the
    // rising gravity, at height 4 it gets none and stays level.
    struct Case {
        float y, gravity;
    } cases[] = {{0, AirTarget::RiseGravity}, {4, 0}};
    for (const Case& c : cases) {
        auto* drone = Item<AirTarget>("DroneBomb", {0, c.y});
        Frames(1);
        EXPECT_EQ(drone->GetComponent<RigidBody>()->gravityScale(), c.gravity) << c.y;
        // The next case gets this drone back from the pool, so its gravity has to be chosen anew.
        GameObjectExtension::Despawn(drone->gameObject());
    }
}

TEST_F(CarrierTest, TheMineCrawlsToAUnitInReachAndGoesOffBesideIt) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    Unit* beyond = SpawnUnit("Human", {40, -0.2f});
    Frames(30);
    auto* mine = Item<BombMove>("CrawlingMine", {5, -0.7f});
    // Placed 5 beyond RangeLockAt from the unit at 40, and farther still from the one at 0, so
    // neither is in reach.
    auto* idle = Item<BombMove>("CrawlingMine", {40 + mine->RangeLockAt + 5, -0.7f});
    ASSERT_TRUE(mine && idle);
    Frames(20);
    // Both positions are read after 20 frames, so settling onto the floor is not mistaken for
    // creeping.
    float idleX = idle->transform()->position().x, x = mine->transform()->position().x;
    Frames(25);
    EXPECT_LT(mine->transform()->position().x, x) << "creeping toward the unit";
    EXPECT_NEAR(idle->transform()->position().x, idleX, 0.01f) << "nobody within its reach";
    for (int i = 0; i < 400 && InPlay(mine); i++) Frames(1);
    EXPECT_FALSE(InPlay(mine));
    EXPECT_TRUE(Hurt(u));
    EXPECT_FALSE(Hurt(beyond));
    idle->GetComponent<ActivityItem>()->FireOnce();
    Frames(1);
    EXPECT_FALSE(idle->isActive) << "activating it switches it off";
}

TEST_F(CarrierTest, BackFromTheirPoolsTheMineAndTheDroneStartAfresh) {
    auto* mine = Item<BombMove>("CrawlingMine", {0, -0.7f});
    mine->GetComponent<ActivityItem>()->FireOnce();
    Frames(1);
    // The mine must really be off here, or finding it on after the respawn would prove nothing.
    ASSERT_FALSE(mine->isActive);
    auto* drone = Item<AirTarget>("DroneBomb", {5, 4});
    auto* bomb = drone->GetComponent<BaseBombController>();
    // Raising the event by hand arms the bomb without the warm-up and flight, which leaves a live
    // bomb to be cleared away.
    drone->OnActive.Invoke();  // armed for its drop
    ASSERT_TRUE(bomb->IsLife);
    GameObjectExtension::Despawn(mine->gameObject());
    GameObjectExtension::Despawn(drone->gameObject());  // cleared away mid-drop
    ASSERT_EQ(Item<BombMove>("CrawlingMine", {0, -0.7f}), mine);
    ASSERT_EQ(Item<AirTarget>("DroneBomb", {5, 4}), drone);
    EXPECT_TRUE(mine->isActive) << "crawls as authored";
    EXPECT_FALSE(bomb->IsLife) << "not live until it drops again";
    EXPECT_FALSE(drone->Dropped());
}

TEST_F(CarrierTest, TheConverterTurnsEachTargetOnceAndTheTurnedLeaveTheBattle) {
    Unit* a = SpawnUnit("Human", {0, -0.2f});
    Unit* b = SpawnUnit("Soldier", {1.2f, -0.2f});
    Unit* zombie = SpawnUnit("Zombie", {-1.2f, -0.2f});
    Unit* away = SpawnUnit("Human", {15, -0.2f});
    Frames(30);
    // The raw pointers a and b must not be followed once the units are removed; a Ref turns false
    // when its object is gone.
    Ref<Unit> gone[] = {Ref<Unit>(a), Ref<Unit>(b)};
    auto* converter = Place<BombConvertible>("ConvertBurst", a->PosMain());
    converter->Use();
    converter->Use();  // the same units in range again, and every part of each
    Frames(1);
    EXPECT_FALSE(gone[0] || gone[1]) << "the turned units are removed";
    // One entry for each unit turned, although Use ran twice and a unit has many parts.
    EXPECT_EQ(converter->mainIDObjConverted.size(), 2u);
    int zombies = 0, risen = 0;
    for (Unit* u : bm->PresentUnits()) {
        EXPECT_TRUE(u == zombie || u == away || u->CodeName() == "Zombie") << u->CodeName();
        zombies += u->CodeName() == "Zombie";
        // Leaves out the zombie that was there from the start, so of the three zombies counted two
        // are risen; the human at 15 adds to neither count.
        risen += u != zombie && u->teamID == BombConvertible::ConvertedTeam;
    }
    EXPECT_EQ(zombies, 3) << "one zombie per turned unit, and the zombie left as it was";
    EXPECT_EQ(risen, 2);
    EXPECT_NE(zombie->teamID, BombConvertible::ConvertedTeam);
    float dis = 0;
    // Searches from between the places of the two turned units, 0 and 1.2, where one still
    // registered would be a close match.
    Unit* nearest = bm->GetNearestEnemy(Vector3{0.5f, 0, 0}, dis, {}, true);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->CodeName(), "Zombie") << "searches find the risen, never the turned";
}

TEST_F(CarrierTest, OneSnowstormFallsAtATime) {
    // The camera has to exist before a storm is used, because the storm makes itself its child.
    Camera* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
    auto storm = [&] {
        auto* s = Place<Snow_Dense>("Snowstorm", {0, 0});
        s->Use();
        return s;
    };
    Snow_Dense* first = storm();
    Snow_Dense* second = storm();
    EXPECT_EQ(first->transform()->parent(), cam->transform()) << "the snow hangs on the camera";
    // The later storm gives way and the first keeps falling, so the counts below stay at one.
    EXPECT_FALSE(InPlay(second));
    EXPECT_EQ(Live("Snowstorm"), 1u);
    EXPECT_EQ(Live("SnowFX"), 1u);
    Seconds(first->DurationEffect + 0.1f);
    EXPECT_EQ(Live("SnowFX"), 0u);
    EXPECT_EQ(Live("Snowstorm"), 0u);
    // Shows that the end of the first storm lifts the block on new ones.
    storm();
    EXPECT_EQ(Live("SnowFX"), 1u) << "the next storm can fall";
}
}  // namespace
