// Dropped bombs and area effects from the shipped templates: the drill stopped by bedrock, the
// air burst releasing its children once, the full blast on body parts, the fire and freeze bombs
// on units, the heard share of blasts, the charges on their fuses and the cluster's bomblets.
#include <algorithm>
#include <cmath>
#include <set>

#include "bomb_world.h"
#include "items/explosives/area_effects.h"
#include "items/explosives/bomb_kinds.h"
#include "items/explosives/bomb_location.h"
#include "items/explosives/cluster_bomb.h"
#include "items/explosives/meteorite_fragments.h"
#include "platform/physics/physics.h"
#include "platform/scene/layers.h"
#include "world/map_generate_manager.h"
#include "platform/physics/rigid_body.h"
#include "units/body_parts.h"

namespace {

TEST_F(BombTest, ABodyPartAtTheEdgeTakesTheFullBlastWhileACrateThereTakesNothing) {
    Unit* u = SpawnUnit("Human", {0, 0});
    // Gives the unit time to settle before the position of one of its parts is used to place the
    // bomb.
    Frames(30);
    auto* bomb = Drop<BaseBombController>("Bomb", {0, 0});
    // The bomb's blast centred so one part sits just inside the radius, the crate at the same spot.
    BodyParts* part = u->bodyParts.back().Get();
    ASSERT_TRUE(part);
    Vector2 p = part->polygonCollider->transform()->position();
    // Puts the part 0.01 inside the blast radius, where a falloff with distance leaves almost
    // nothing.
    bomb->transform()->SetPosition({p.x - bomb->RangeExplosion + 0.01f, p.y, 1});
    MaterialCustom* crate = Crate(p);
    bomb->DmgExplosion = 10;  // a graze the part survives
    float before = part->currentBodyPartsHP;
    Drop<BaseBombController>("Bomblet", {40, 40});  // another bomb, far away, must not matter
    bomb->Active(bomb->RangeExplosion);
    // Body parts take the whole damage anywhere inside the radius, without falloff.
    EXPECT_FLOAT_EQ(part->currentBodyPartsHP, before - bomb->DmgExplosion);
    // Material loses damage in proportion to distance, so at the very edge the crate may lose at
    // most a hundredth of the full amount.
    EXPECT_NEAR(Lost(crate), 0, bomb->DmgExplosion * 0.01f);
    EXPECT_FALSE(bomb->IsLife) << "an immediate bomb ends with its blast";
}

TEST_F(BombTest, AnotherBombInsideTheBlastIsNeitherHurtNorPushed) {
    auto* bomb = Drop<BaseBombController>("Bomb", {0, 5});
    auto* other = Drop<BaseBombController>("Bomblet", {1, 5});
    bomb->UseShockWave = false;  // the shock wave throws everything loose, bombs included
    RigidBody* rb = other->GetComponent<RigidBody>();
    // Without gravity, any speed found later can only come from the blast.
    rb->SetGravityScale(0);
    // The control: a loose crate as far to the left as the other bomb is to the right. It must be
    // hurt and pushed, which shows that the blast reached that far.
    MaterialCustom* crate = Crate({-1, 5}, nullptr, true);
    bomb->Active(bomb->RangeExplosion);
    Frames(2);
    EXPECT_EQ(rb->velocity(), Vector2(0, 0));
    EXPECT_TRUE(other->IsLife);
    EXPECT_GT(Lost(crate), 0);
    EXPECT_LT(crate->GetComponent<RigidBody>()->velocity().x, 0) << "the crate flies off, away from the bomb";
}

TEST_F(BombTest, TheDrillBlastsSmallOnEachBlockThenFullAndBedrockEndsItQuietly) {
    auto* drill = Drop<BombUnImmediately>("DrillBomb", {0, 20});
    // A trigger reports contacts without being stopped by them, which lets the drill go on through
    // the blocks.
    EXPECT_TRUE(drill->col->isTrigger());
    drill->BlockToExplodeTotal = 3;
    // Small blasts reach only RangePunch: the crate 2 away is untouched until the third contact.
    MaterialCustom* near = Crate({0.5f, 20});
    MaterialCustom* far = Crate({2, 20});
    // Each call stands for one block touched. With a total of three, the first two give small
    // blasts and the third gives the full one and ends the drill.
    drill->Punch();
    drill->Punch();
    float nearAfterTwo = Lost(near);
    // A small blast is cut off at RangePunch, yet its damage still falls off over RangeExplosion.
    // Were that radius 5, a crate 0.5 away would take 0.9 of the damage each time, 1.8 in all.
    EXPECT_NEAR(nearAfterTwo, 2 * drill->DmgExplosion * (1 - 0.5f / drill->RangeExplosion), 1e-2)
        << "two small blasts, the falloff over the full radius";
    EXPECT_FLOAT_EQ(Lost(far), 0);
    EXPECT_TRUE(drill->IsLife);
    drill->Punch();
    EXPECT_GT(Lost(far), 0) << "the full blast on the third";
    EXPECT_FALSE(drill->IsLife);
    EXPECT_EQ(Live("DrillBomb"), 0u);

    auto* second = Drop<BombUnImmediately>("DrillBomb", {10, 20});
    // The tag marks the block as indestructible, and touching it ends the drill at once.
    MaterialCustom* bedrock = Crate({10, 19.5f}, "BlockDontDes");
    // Close enough that even a small blast would show on it.
    MaterialCustom* beside = Crate({10.6f, 20});
    Frames(3);  // it touches the bedrock
    EXPECT_FALSE(second->IsLife);
    EXPECT_EQ(Live("DrillBomb"), 0u);
    EXPECT_FLOAT_EQ(Lost(bedrock), 0);
    EXPECT_FLOAT_EQ(Lost(beside), 0) << "no blast at all";
}

TEST_F(BombTest, TheAirBurstReleasesItsChildrenOnceAndTheyNeverBurstThemselves) {
    auto* burst = Drop<BombsExplodeInAir>("AirBurstBomb", {0, 30});
    ASSERT_TRUE(burst);
    // Its own kind as its children: a child that armed its burst would burst at once, below the
    // height, and the bombs would multiply every frame.
    burst->ChildBombs.name = "Explosives/AirBurstBomb";
    // Starts 0.2 above the burst height, so the fall itself has to trigger the release.
    burst->transform()->SetPosition({0, burst->LimitedAltitude + 0.2f, 0});
    Frames(30);  // falls through its burst height
    EXPECT_FALSE(burst->IsLife);
    // Asks the pool afresh on each call, so bombs released or returned in the meantime are counted
    // correctly.
    auto children = [] {
        std::vector<BombsExplodeInAir*> out;
        for (SceneObject* o : Active("AirBurstBomb")) out.push_back(o->GetComponent<BombsExplodeInAir>());
        return out;
    };
    // The parent is of the same kind, so the count is right only if it has already left play.
    ASSERT_EQ(children().size(), size_t(burst->ChillBombsTotal));
    for (BombsExplodeInAir* child : children()) {
        EXPECT_TRUE(child->IsLife) << "a child falls armed";
        EXPECT_FALSE(child->_canSpawnBombChild) << "but never bursts in the air";
    }
    // A child able to burst would do so in these frames and change the count.
    Frames(5);
    EXPECT_EQ(children().size(), size_t(burst->ChillBombsTotal)) << "released once";
}

TEST_F(BombTest, FireAndFreezeBombsActOnTheLivingUnitsInRange) {
    Unit* hot = SpawnUnit("Human", {0, 0});
    Unit* cold = SpawnUnit("Human", {8, 0});
    Unit* away = SpawnUnit("Human", {20, 0});
    Frames(30);
    // Spawning does nothing by itself; the effect acts when it is used.
    auto effect = [&](const char* code, Vector2 at) {
        SceneObject* o = GameObjectExtension::Spawn(Template::Load(std::string("Explosives/") + code), {at.x, at.y, 0});
        o->GetComponent<EffectBase>()->Use();
    };
    // Each effect is centred on its unit's present position, as the units may have moved since
    // they spawned.
    effect("FireBurst", hot->PosMain());
    effect("FreezeBurst", cold->PosMain());
    Frames(30);
    int burning = 0, frozen = 0, farOff = 0;
    // The flags are added up as numbers, giving the count of affected parts.
    for (auto& p : hot->bodyParts) burning += p->IsCorrosive;
    for (auto& p : cold->bodyParts) frozen += p->IsFreeze;
    // Counts either effect, so the distant unit must have been spared by both.
    for (auto& p : away->bodyParts) farOff += p->IsFreeze || p->IsCorrosive;
    EXPECT_GT(burning, 0);
    EXPECT_EQ(frozen, int(cold->bodyParts.size())) << "the whole unit is within the freeze";
    EXPECT_EQ(farOff, 0);
}

TEST_F(BombTest, WithTheSoundRateAboutFourBlastsInTenAreHeard) {
    auto* bomb = Drop<BaseBombController>("Bomblet", {0, 30});
    ASSERT_TRUE(bomb->SoundAppearanceRate);
    int heard = 0;
    for (int i = 0; i < 2000; i++) heard += bomb->HearImpact();
    // With 2000 draws at a rate of 0.4 the standard deviation is about 0.011, so a margin of 0.04
    // leaves room for chance but not for a different rate.
    EXPECT_NEAR(heard / 2000.0, 0.4, 0.04);
    // With the rate switched off every impact is heard.
    bomb->SoundAppearanceRate = false;
    EXPECT_TRUE(bomb->HearImpact());
}
}  // namespace

namespace {
TEST_F(BombTest, AnAirStrikeShrinksItsMarkerThenSendsEveryBombEvenWithoutItsOwnOffset) {
    SceneObject* o = GameObjectExtension::Spawn(Template::Load("Explosives/AirStrike"), {0, 0, 0});
    auto* strike = o->GetComponent<BombLocation>();
    strike->posStartList.resize(2);  // fewer offsets than bombs: the rest start from posStart itself
    strike->OnInit({{-3, 2, 0}});
    EXPECT_EQ(strike->aim->transform()->localScale(), Vector3(5, 5, 5));
    // The marker shrinks from 5 to 1 during this time; the small extra makes sure the last step
    // has been written.
    Seconds(BombLocation::MarkerSeconds + 0.05f);
    EXPECT_EQ(strike->aim->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(Live("Bomb"), 0u) << "not before the delay";
    // Together with the earlier wait this comes to the delay plus 0.05 s, just past the moment the
    // bombs are sent.
    Seconds(strike->timeDelayShoot - BombLocation::MarkerSeconds);
    EXPECT_EQ(Live("Bomb"), strike->bombPrefab.size());
    // Only two offsets are left, so index 4 has none and falls back to the common start.
    EXPECT_EQ(strike->StartOf(4), strike->posStart);
    // The start lies _posXStart to the side of the tapped x, here -3.
    EXPECT_FLOAT_EQ(strike->posStart.x, -3 + float(strike->_posXStart));
}
}  // namespace

namespace {
TEST_F(BombTest, AChargeLiesWhereItLandsUntilItsFuseHasBurntDown) {
    MaterialCustom* crate = Crate({1.2f, -0.75f});
    // Placed without the arming that Drop does, because OnInit is the call under test: it moves
    // the charge to the tapped point and starts it.
    auto* grenade = Place<BombDamePerTime>("Grenade", {0, 0});
    grenade->OnInit({{0, 1, 0}});
    EXPECT_EQ(Vector2(grenade->transform()->position()), Vector2(0, 1)) << "placed where the player taps";
    // Stops 0.3 s short of the fuse. The next wait of 0.4 s ends 0.1 s past it, so the blast is
    // pinned to that window.
    Seconds(grenade->FuseSeconds - 0.3f);  // landed on the floor long ago
    EXPECT_TRUE(grenade->IsLife) << "landing sets it off no more than a bump does";
    EXPECT_FLOAT_EQ(Lost(crate), 0);
    Seconds(0.4f);
    EXPECT_FALSE(grenade->IsLife);
    EXPECT_GT(Lost(crate), 0);
    EXPECT_EQ(Live("Grenade"), 0u);
}

TEST_F(BombTest, AStickyChargeHoldsFastWhereItLandsAndComesBackLoose) {
    auto* charge = Place<BombDamePerTime>("StickyCharge", {0, 0});
    charge->OnInit({{0, 0, 0}});
    RigidBody* rb = charge->GetComponent<RigidBody>();
    Frames(40);
    // A kinematic body is not moved by forces, which is how the charge holds on; the strong
    // impulse below confirms it.
    ASSERT_TRUE(rb->isKinematic()) << "stuck on the floor it fell onto";
    Vector2 stuck = rb->position();
    rb->AddForce({500, 500}, ForceMode::Impulse);
    Frames(5);
    EXPECT_EQ(rb->position(), stuck);
    // The 45 frames already spent count towards the fuse, so a full fuse more is certain to pass
    // its end.
    Seconds(charge->FuseSeconds);
    EXPECT_EQ(Live("StickyCharge"), 0u);
    auto* again = Place<BombDamePerTime>("StickyCharge", {5, 3});
    // The check on looseness means something only if this is the very charge that stuck before.
    ASSERT_EQ(again, charge) << "the same charge from its pool";
    again->OnInit({{5, 3, 0}});
    // OnInit has to undo the sticking, or a reused charge would hang in the air where it was
    // placed.
    EXPECT_FALSE(rb->isKinematic());
}

TEST_F(BombTest, TheClusterRainsItsBombletsOnceWithinItsSpreadEachAtItsOwnPace) {
    // None, one and many: a cluster without bomblets must still split and throw off its shell.
    for (int vollum : {0, 1, 30}) {
        auto* cluster = Drop<ClusterBomb>("ClusterBomb", {0, 20});
        cluster->vollum = vollum;
        size_t before = Live("Bomblet");
        // Splits by a direct call, so the result does not depend on how the cluster falls.
        cluster->Spawn();
        std::vector<SceneObject*> bomblets = Active("Bomblet");
        ASSERT_EQ(bomblets.size(), before + size_t(vollum)) << vollum;
        ASSERT_EQ(cluster->m_Rigidbodies.size(), 2u) << "two shell halves thrown off";
        float minX = 1e9f, maxX = -1e9f;
        std::set<float> paces;
        // Active instances come in spawn order, so the new bomblets start at the earlier count.
        for (size_t i = before; i < bomblets.size(); i++) {
            Vector2 p = bomblets[i]->transform()->position();
            // The cluster is at x 0 and y 20, so both offsets are measured from there; the small
            // margin covers float rounding.
            EXPECT_LE(std::fabs(p.x), cluster->range + 1e-4f);
            EXPECT_LE(std::fabs(p.y - 20), cluster->range + 1e-4f);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            float g = bomblets[i]->GetComponent<RigidBody>()->gravityScale();
            EXPECT_GE(g, ClusterBomb::MinGravity);
            EXPECT_LE(g, ClusterBomb::MaxGravity);
            paces.insert(g);
            EXPECT_TRUE(bomblets[i]->GetComponent<BaseBombController>()->IsLife);
            for (const Ref<Collider>& shell : cluster->m_Rigidbodies) {
                // Bomblets and shell halves appear in the same place, and without the ignored
                // collisions they would knock each other about.
                EXPECT_TRUE(Physics::GetIgnoreCollision(bomblets[i]->GetComponent<Collider>(), shell.Get()));
            }
        }
        if (vollum == 30) {
            // The square is twice the range wide. Thirty random places should cover more than half
            // of that, while none or one could not show any spread.
            EXPECT_GT(maxX - minX, cluster->range) << "spread over the square, not bunched";
            EXPECT_GT(paces.size(), 20u) << "each bomblet falls at its own pace";
        }
        cluster->Spawn();
        EXPECT_EQ(Live("Bomblet"), before + size_t(vollum)) << "it splits once";
        Seconds(ClusterBomb::BurstSeconds + 0.1f);
        EXPECT_EQ(Live("ClusterBomb"), 0u);
        // The bomblets are still in play, so they are returned before the next round drops its
        // cluster.
        for (SceneObject* b : bomblets) GameObjectExtension::Despawn(b);
    }
}

TEST_F(BombTest, TheClusterSplitsItsHeightAboveTheGround) {
    // Map cells lying on the floor, their top at y = -0.5.
    SceneObject* cells = SceneObject::Create("Cells");
    // The cluster measures its height against this layer, so the box needs it to count as ground.
    cells->SetLayer(Layers::NameToLayer("MapCell"));
    cells->transform()->SetPosition({0, -0.75f, 0});
    cells->AddComponent<BoxCollider>()->SetSize({20, 0.5f});
    auto* cluster = Drop<ClusterBomb>("ClusterBomb", {0, 20});
    float splitAt = 0;
    // The frame limit keeps a cluster that never splits from hanging the test; the assertion after
    // the loop then reports it.
    for (int i = 0; i < 200 && cluster->IsLife; i++) {
        Frames(1);
        splitAt = cluster->currentPos.y;
    }
    ASSERT_FALSE(cluster->IsLife);
    EXPECT_LE(splitAt, -0.5f + cluster->SplitHeight);
    // The height is seen once per frame, so the split may come a little low. At 0.02 s a frame,
    // 0.6 allows for a fall of 30 units a second.
    EXPECT_GT(splitAt, -0.5f + cluster->SplitHeight - 0.6f) << "as soon as the ground is within reach";
    EXPECT_EQ(Live("Bomblet"), size_t(cluster->vollum));
}
}  // namespace

namespace {
TEST_F(BombTest, BombsAndAirStrikesStartFromTheBomberHeightOfTheMapTheyFallOn) {
    struct Case {
        bool map, bomberStart;
        float expected;
    } cases[] = {{false, false, BaseBombController::DefaultDropHeight},
                 {true, false, 12 + BaseBombController::DefaultDropHeight},
                 {true, true, 75}};
    // Without a map the default height counts from zero. With one it is added to the pivot's 12,
    // and a bomber start in the map overrides both with its own 75.
    for (const Case& c : cases) {
        SceneObject* mapObject = nullptr;
        if (c.map) {
            mapObject = SceneObject::Create("Map");
            auto* map = mapObject->AddComponent<MapGenerateManager>();
            map->PivotSpawn = {-100, 12};  // a taller map than the battle's
            if (c.bomberStart) {
                SceneObject* start = SceneObject::Create("BomberStart");
                start->transform()->SetPosition({0, 75, 0});
                start->transform()->SetParent(mapObject->transform());
                map->bomberPlanePosStart.Reset(start->transform());
            }
        }
        auto* bomb = Place<BaseBombController>("Bomb", {0, 0});
        bomb->OnInit({{-7, 3, 0}});
        // The tap decides only x; its y of 3 gives way to the drop height.
        EXPECT_EQ(Vector2(bomb->transform()->position()), Vector2(-7, c.expected)) << c.map << c.bomberStart;
        auto* strike = Place<BombLocation>("AirStrike", {0, 0});
        strike->OnInit({{-7, 3, 0}});
        // Called directly, so the start can be read without waiting for the marker and the delay.
        strike->Strike();
        EXPECT_FLOAT_EQ(strike->posStart.y, c.expected) << c.map << c.bomberStart;
        GameObjectExtension::Despawn(bomb->gameObject());
        GameObjectExtension::Despawn(strike->gameObject());
        // Removed at once and not at the end of a frame, so the next case cannot pick up this map.
        if (mapObject) DestroyImmediate(mapObject);
    }
}
}  // namespace

namespace {
TEST_F(BombTest, ADebrisFragmentGrindsWhatItRestsOnAndIsGoneTwoSecondsAfterItsFirstTouch) {
    MaterialCustom* crate = Crate({0, -0.75f});
    SceneObject* bit = GameObjectExtension::Spawn(Template::Load("Explosives/MeteoriteFragment"), {0, 0, 0});
    auto* fragment = bit->GetComponent<MeteoriteFragments>();
    // Waits for the first touch, which sets the flag, and gives up after 100 frames.
    for (int i = 0; i < 100 && !fragment->canTakeDam; i++) Frames(1);
    ASSERT_TRUE(fragment->canTakeDam) << "it lands on the crate";
    Frames(2);
    float first = Lost(crate);
    ASSERT_GT(first, 0);
    Frames(10);
    EXPECT_GT(Lost(crate), first) << "every step it rests there";
    // The 2 and 10 frames since the touch are taken off, and 0.1 s more, so this ends just before
    // the fragment's time is up. The following 0.2 s goes 0.1 s past it.
    Seconds(MeteoriteFragments::LifeAfterContact - 12 * kFrame - 0.1f);
    EXPECT_TRUE(bit->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(bit->activeSelf()) << "back in its pool";
}

TEST_F(BombTest, AShellHalfVanishesOnAUnitButNotOnTheGround) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    Frames(30);
    // Released right above the unit's main body so that it must fall onto it, while the other half
    // lands well to the side.
    SceneObject* onUnit = GameObjectExtension::Spawn(Template::Load("Explosives/ClusterShell"), {u->PosMain().x, 2.5f, 0});
    SceneObject* onGround = GameObjectExtension::Spawn(Template::Load("Explosives/ClusterShell"), {6, 0, 0});
    Seconds(1);
    EXPECT_FALSE(onUnit->activeSelf()) << "gone as it touched the unit";
    EXPECT_TRUE(onGround->activeSelf()) << "lying on the floor";
}
}  // namespace
