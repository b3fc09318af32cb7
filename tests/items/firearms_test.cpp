// Guns and bullets on the shipped templates: the hit scan takes the first living part beyond the
// shooter's own, pacing with and without a holder, the trigger bullet's penetration budget and
// weakening push, a bolt stuck in a unit for 15 s, one hit per projectile, the acid spray's drops
// as bullets of their own, tracers, and the gun turner's facing.
#include <gtest/gtest.h>

#include <cmath>

#include "fight_world.h"
#include "items/firearms/projectile.h"
#include "items/firearms/shooter.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "world/material_custom.h"

namespace {
class Firearms : public FightWorld {
protected:
    // A bare hit-scan shooter at a point, firing right, owned by nobody or by a unit.
    Shooter* BareShooter(Vector2 at, float range = 20) {
        SceneObject* o = SceneObject::Create("Gun");
        o->transform()->SetPosition({at.x, at.y, 0});
        Shooter* s = o->AddComponent<Shooter>();
        s->rangeRayCast = range;
        s->rangeSphereCast = 0.05f;
        s->dmgDefault = 10;
        s->ImpactLayer = 256 | 32768;
        return s;
    }
    // A block of material with a given resistance, its trigger contact made by hand.
    Collider* Block(Vector2 at, float resist) {
        SceneObject* o = SceneObject::Create("Block");
        o->transform()->SetPosition({at.x, at.y, 0});
        o->SetLayer(Layers::NameToLayer("MapCell"));
        Collider* c = o->AddComponent<BoxCollider>();
        o->AddComponent<MaterialCustom>()->resistForce = resist;
        return c;
    }
    ProjectileTrigger* Bullet(const std::string& code, Vector2 at) {
        SceneObject* b = GameObjectExtension::Spawn(Template::Load(code), {at.x, at.y, 0});
        EXPECT_TRUE(b) << code;
        return b ? b->GetComponent<ProjectileTrigger>() : nullptr;
    }
    static float Chest(const Unit* u) { return u->PosMain().y; }
};

TEST_F(Firearms, TheHitScanWoundsTheFirstLivingPartBeyondTheShootersOwnWithEveryHitPoint) {
    Unit* own = SpawnUnit("Human", {0, -0.2f}, 1);
    Unit* dead = SpawnUnit("Human", {2, -0.2f}, 2);
    Unit* alive = SpawnUnit("Human", {4, -0.2f}, 2);
    Unit* behind = SpawnUnit("Human", {6, -0.2f}, 2);
    ASSERT_TRUE(own && dead && alive && behind);
    Frames(2);
    dead->OnShockDeath();
    float hpOwn = Hp(own), hpAlive = Hp(alive), hpBehind = Hp(behind);
    Shooter* s = BareShooter({0, Chest(own)});
    s->activityUnit.Reset(own->activityUnit.Get());
    Ref<BodyParts> reported;
    s->OnShootedWithBody.AddListener([&](const Ref<BodyParts>& bp) { reported = bp; });
    int shots = 0;
    s->OnShooted.AddListener([&] { shots++; });
    s->Shoot({1, 0}, 100);
    EXPECT_FLOAT_EQ(Hp(own), hpOwn) << "a shot passes through the shooter's own parts";
    EXPECT_FLOAT_EQ(Hp(alive), hpAlive - 10) << "the dead one in front is skipped";
    EXPECT_FLOAT_EQ(Hp(behind), hpBehind) << "later hits are ignored";
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->mainBody.Get(), alive);
    EXPECT_EQ(shots, 1);
    // A shot with no living part in reach still counts as a shot.
    s->Shoot({-1, 0}, 100);
    EXPECT_EQ(shots, 2);
}

TEST_F(Firearms, AFreeGunFiresAtEveryActivationAHeldOneAtItsReloadPace) {
    ItemController* gun = SpawnItem("M4A1", {0, 0});
    ASSERT_TRUE(gun);
    Shooter* s = gun->GetComponent<Shooter>();
    ASSERT_TRUE(s);
    Frames(1);
    int shots = 0;
    s->OnShooted.AddListener([&] { shots++; });
    for (int i = 0; i < 10; i++) s->OnActiveItem(gun->Activity());
    EXPECT_EQ(shots, 10) << "no holder: no pacing";
    Unit* u = SpawnUnit("Soldier", {0, -0.2f}, 1);
    ASSERT_TRUE(u);
    CallHook(UnitHooks::Get().HoldItem, u, static_cast<BaseItemController*>(gun));
    ASSERT_EQ(gun->User(), u);
    shots = 0;
    s->currentTimeload = 0;
    // 0.02 s frames against ReloadTime 0.12: the clock climbs for six or seven frames (as the
    // sum rounds), then a shot; the gaps stay the same over a long hold.
    std::vector<int> firedAt;
    for (int i = 0; i < 200; i++) {
        s->OnActiveItem(gun->Activity());
        if (shots > int(firedAt.size())) firedAt.push_back(i);
        Engine::Get().Frame(kFrame);
    }
    ASSERT_GE(firedAt.size(), 20u);
    int gap = firedAt[1] - firedAt[0];
    EXPECT_TRUE(gap == 7 || gap == 8) << gap;
    for (size_t i = 2; i < firedAt.size(); i++) EXPECT_EQ(firedAt[i] - firedAt[i - 1], gap) << i;
}

TEST_F(Firearms, AHeldGunWithSmartAimShootsItsHoldersTarget) {
    Unit* holder = SpawnUnit("Soldier", {0, -0.2f}, 1);
    Unit* target = SpawnUnit("Human", {-5, -0.2f}, 2);  // behind the gun's barrel
    ItemController* gun = SpawnItem("Glock", {0, 0});
    ASSERT_TRUE(holder && target && gun);
    CallHook(UnitHooks::Get().HoldItem, holder, static_cast<BaseItemController*>(gun));
    Frames(2);
    Shooter* s = gun->GetComponent<Shooter>();
    holder->activityUnit->targetEnemy.Reset(target);
    float hp = Hp(target);
    s->currentTimeload = s->ReloadTime;
    s->OnActiveItem(gun->Activity());
    EXPECT_LT(Hp(target), hp);
}

TEST_F(Firearms, ABulletSpendsItsBudgetOnEachMaterialAndWeakensItsPushUntilItStops) {
    ProjectileTrigger* b = Bullet("Slug", {0, 0});
    ASSERT_TRUE(b && b->MyMaterialCustom);
    ASSERT_FLOAT_EQ(b->MyMaterialCustom->BreakThrough, 5);
    Collider* dirt1 = Block({1, 0}, 1.5f);
    Collider* dirt2 = Block({2, 0}, 1.5f);
    Collider* clay = Block({3, 0}, 2);
    b->OnActive(dirt1);
    b->OnActive(dirt2);
    EXPECT_TRUE(b->gameObject()->activeSelf()) << "two dirt blocks are within a budget of 5";
    EXPECT_FLOAT_EQ(b->GetTotalBreakThrough(), 2);
    EXPECT_NEAR(b->ForceImpac, 200 * 0.85f * 0.85f, 1e-3);
    // A resistance equal to the budget left still lets it through, then nothing is left.
    float pushAfterClay = 0;
    b->OnDestroyEvent.AddListener([&] { pushAfterClay = b->ForceImpac; });  // before the pool resets it
    b->OnActive(clay);
    EXPECT_NEAR(pushAfterClay, 200 * std::pow(0.85f, 3), 1e-3) << "0.85 cubed after three hits";
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "no budget left for the next clay";
    // Taken back by the pool, it waits with its authored push and a full budget.
    EXPECT_FLOAT_EQ(b->ForceImpac, 200);
    EXPECT_FLOAT_EQ(b->GetTotalBreakThrough(), 5);
}

// A railgun's slug flies through the physics world: two dirt blocks spend 3 of its budget of 5 and
// it still wounds the unit behind them; a bedrock block stops it short.
TEST_F(Firearms, ASlugPassesTwoDirtBlocksToWoundAUnitButStopsAtBedrock) {
    struct Case {
        const char* second;
        bool wounds;
        bool ignoredByTheUnit = false;  // as a shooter's own unit ignores its bullets
    } cases[] = {{"BlockDirt", true},
                 {"BlockBedrock", false},
                 {"BlockDirt", true},  // the slug the bedrock stopped on its cast path, back from its pool
                 {"BlockDirt", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.second) + (c.ignoredByTheUnit ? ", ignored" : ""));
        Unit* u = SpawnUnit("Human", {6, -0.2f}, 2);
        ASSERT_TRUE(u);
        Frames(2);
        float y = Chest(u);
        SceneObject* a = GameObjectExtension::Spawn(Template::Load("World/Blocks/BlockDirt"), {2, y, 0});
        SceneObject* b = GameObjectExtension::Spawn(Template::Load(std::string("World/Blocks/") + c.second), {3.5f, y, 0});
        ASSERT_TRUE(a && b);
        Shooter* s = BareShooter({0, y});
        s->Raycast = false;
        s->ProjectileTrigger = true;
        s->bulletObj.name = "Slug";
        s->vanTocBullet = 90;
        s->dmgDefault = 40;
        float hp = Hp(u);
        SceneObject* slug = s->Shoot({1, 0}, s->vanTocBullet);
        ASSERT_TRUE(slug);
        if (c.ignoredByTheUnit) u->IgnoreCollisionsWithBodys(slug->GetComponent<Collider>());
        Seconds(1);
        // Every part on its line takes the 40 (a dead unit reads -1).
        if (c.wounds) EXPECT_LE(Hp(u), hp - 40);
        else EXPECT_FLOAT_EQ(Hp(u), hp);
        GameObjectExtension::Despawn(a);
        GameObjectExtension::Despawn(b);
        u->OnShockDeath();
        GameObjectExtension::Despawn(u->gameObject());
        GameObjectExtension::Despawn(s->gameObject());
    }
}

TEST_F(Firearms, BedrockStopsABulletAtOnce) {
    ProjectileTrigger* b = Bullet("Slug", {0, 0});
    ASSERT_TRUE(b);
    b->OnActive(Block({1, 0}, 100));
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(b->ForceImpac, 200) << "stopped before it pushed";
}

TEST_F(Firearms, ABoltSticksInTheFirstUnitItWoundsForFifteenSeconds) {
    Unit* u = SpawnUnit("Human", {0, -0.2f}, 2);
    ASSERT_TRUE(u);
    Frames(2);
    BodyParts* part = u->bodyParts.front().Get();
    ProjectileTrigger* b = Bullet("Bolt", {-1, Chest(u)});
    ASSERT_TRUE(b && part->polygonCollider);
    b->Init(30, 120, MeshMaterial::NONE, 0);
    float hp = Hp(u);
    int fixed = 0;
    b->OnFixedEvent.AddListener([&] { fixed++; });
    b->OnActive(part->polygonCollider.Get());
    EXPECT_FLOAT_EQ(Hp(u), hp - 30);
    EXPECT_TRUE(b->IsFixed);
    EXPECT_EQ(fixed, 1);
    EXPECT_EQ(b->transform()->parent(), part->polygonCollider->transform());
    EXPECT_FALSE(b->MyCollider->enabled());
    Seconds(14.8f);
    EXPECT_TRUE(b->gameObject()->activeSelf()) << "still stuck";
    Seconds(0.4f);
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "gone after 15 s";
    EXPECT_FALSE(b->IsFixed) << "reset for the next flight";
    EXPECT_TRUE(b->MyCollider->enabled());
}

TEST_F(Firearms, AShotThatReachesOnlyAWallStillFliesItsTracerToTheWall) {
    Collider* wall = Block({4, 0}, 1);
    ASSERT_TRUE(wall);
    Frames(1);
    Shooter* s = BareShooter({0, 0});
    s->bulletObj.name = "Tracer";
    s->BlockLayer = 1 << Layers::NameToLayer("MapCell");
    s->Shoot({1, 0}, 10);
    // The spawned tracer: the pool keeps its instances under a holder named after the template.
    SceneObject* tracer = nullptr;
    for (SceneObject* root : World::Get().AllRoots())
        root->VisitHierarchy(false, [&](const SceneObject* o) {
            if (o->activeSelf() && o->GetComponent<TrailRenderer>()) tracer = const_cast<SceneObject*>(o);
            return tracer == nullptr;
        });
    ASSERT_TRUE(tracer);
    ASSERT_TRUE(tracer->activeSelf());
    // 3.5 units to the wall's face at 10 a second: under way after 0.2 s, gone after 0.4 s.
    Seconds(0.2f);
    EXPECT_GT(tracer->transform()->position().x, 1.5f);
    EXPECT_TRUE(tracer->activeSelf());
    float last = 0;
    for (int i = 0; i < 10 && tracer->activeSelf(); i++) {
        last = tracer->transform()->position().x;
        Frames(1);
    }
    EXPECT_NEAR(last, 3.5f, 0.25f) << "flew to the wall's face";
    EXPECT_FALSE(tracer->activeSelf()) << "despawned on arrival, not flown on beyond the wall";
}

TEST_F(Firearms, TheGunTurnerFacesItsTargetAndTreatsLevelAsRight) {
    struct Case {
        Vector2 gun, target;
        float parentX, angle;
    } cases[] = {
        {{0, 0}, {1, 1}, 0, 45},
        {{0, 0}, {-1, 1}, 0, 135 + 180},  // left of the parent: flipped
        {{0, 0}, {0, 1}, 0, 90},          // level with the parent: facing right
        {{0, 0}, {1, 0}, 2, 0 + 180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TransformRotateGun::FacingAngle(c.gun, c.target, c.parentX), c.angle, 1e-3) << c.target.x;
}

TEST_F(Firearms, ATracerTakesItsDistanceOverItsSpeed) {
    EXPECT_FLOAT_EQ(Shooter::TracerSeconds({0, 0}, {30, 40}, 100), 0.5f);
    EXPECT_FLOAT_EQ(Shooter::TracerSeconds({0, 0}, {30, 40}, 0), 0) << "speed 0: arrives at once";
}
// Counts the contacts its object hears, beside the projectile's own handling of them.
class ContactCounter : public Component {
public:
    int count = 0;

protected:
    void OnCollisionBegin(const Collision&) override { count++; }
};

// A cannonball dropped into a notch between two blocks touches both: two qualifying contacts
// within its delay, and one delayed hit.
TEST_F(Firearms, AProjectileHitsOncePerLifeHoweverManyContactsStartIt) {
    for (float x : {-0.3f, 0.3f}) {
        SceneObject* side = SceneObject::Create("Side");
        side->transform()->SetPosition({x, 2, 0});
        side->SetLayer(Layers::NameToLayer("Ground"));
        side->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f});
    }
    SceneObject* ball = GameObjectExtension::Spawn(Template::Load("Cannonball"), {0, 3, 0});
    ASSERT_TRUE(ball);
    Projectile* p = ball->GetComponent<Projectile>();
    ASSERT_TRUE(p);
    p->Delay = 0.3f;
    auto* contacts = ball->AddComponent<ContactCounter>();
    int hits = 0;
    p->OnActiveEvent.AddListener([&] { hits++; });
    Seconds(1.5f);
    ASSERT_GE(contacts->count, 2) << "the fixture needs both blocks touched";
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(ball->activeSelf()) << "gone after its hit";
}

// The sprayer's shot is a flying burst of drops; each drop that splashes a part wounds the unit by
// the gun's damage and turns red, a drop that meets a block stops there (dirt is beyond the
// spray's budget, bedrock stops it outright), so a wall in front keeps the unit whole.
TEST_F(Firearms, AnAcidSprayWoundsWhatItSplashesDropByDropAndStopsAtBlocks) {
    struct Case {
        const char* wall;
        bool wounds;
    } cases[] = {{nullptr, true}, {"BlockDirt", false}, {"BlockBedrock", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall ? c.wall : "open");
        Unit* u = SpawnUnit("Human", {2.5f, -0.2f}, 2);
        ASSERT_TRUE(u);
        Frames(2);
        float y = Chest(u);
        SceneObject* wall = c.wall ? GameObjectExtension::Spawn(Template::Load(std::string("World/Blocks/") + c.wall), {1.2f, y, 0}) : nullptr;
        Shooter* s = BareShooter({0, y});
        s->Raycast = false;
        s->ProjectileTrigger = true;
        s->bulletObj.name = "AcidSpray";
        s->dmgDefault = 2;
        float hp = Hp(u);
        SceneObject* spray = s->Shoot({1, 0}, 40);
        ASSERT_TRUE(spray);
        ParticleSystem* drops = spray->GetComponentInChildren<ParticleSystem>();
        ASSERT_TRUE(drops);
        int red = 0;
        for (int i = 0; i < 30; i++) {
            Frames(1);
            for (const Particle& p : drops->particles()) red += p.startColor == Color::red();
        }
        float lost = hp - Hp(u);
        if (c.wounds) {
            EXPECT_GT(lost, 2) << "several drops";
            EXPECT_FLOAT_EQ(std::fmod(lost, 2), 0) << "the gun's damage per drop: " << lost;
        } else {
            EXPECT_FLOAT_EQ(lost, 0);
        }
        EXPECT_GT(red, 0) << "splashed drops turn red";
        if (wall) GameObjectExtension::Despawn(wall);
        u->OnShockDeath();
        GameObjectExtension::Despawn(u->gameObject());
        GameObjectExtension::Despawn(s->gameObject());
        Seconds(1.5f);  // the spray goes back to its pool
    }
}

TEST_F(Firearms, ASprayTakenBackByItsPoolStartsItsNextShotWithAFullBudgetAndTheAuthoredPush) {
    SceneObject* spray = GameObjectExtension::Spawn(Template::Load("AcidSpray"), {0, 0, 0});
    ASSERT_TRUE(spray);
    auto* drops = spray->GetComponentInChildren<ProjectileParticel>();
    ASSERT_TRUE(drops && drops->MyMaterialCustom);
    drops->OnActive(Block({0.5f, 0}, 0.3f));
    EXPECT_LT(drops->GetTotalBreakThrough(), drops->MyMaterialCustom->BreakThrough);
    EXPECT_LT(drops->ForceImpac, 30);
    EXPECT_TRUE(spray->activeSelf()) << "a drop that stops ends only itself, never the whole spray";
    GameObjectExtension::Despawn(spray);
    EXPECT_FLOAT_EQ(drops->GetTotalBreakThrough(), drops->MyMaterialCustom->BreakThrough);
    EXPECT_FLOAT_EQ(drops->ForceImpac, 30);
}

TEST_F(Firearms, ANewTracersTrailStartsAtTheMuzzleNotWhereItWasMade) {
    Shooter* s = BareShooter({-6, 3});
    s->bulletObj.name = "TracerBeam";
    s->Shoot({1, 0}, 20);
    Frames(3);
    int seen = 0;
    for (SceneObject* root : World::Get().AllRoots())
        root->VisitHierarchy(false, [&](const SceneObject* o) {
            if (const TrailRenderer* t = o->GetComponent<TrailRenderer>())
                for (int i = 0; i < t->positionCount(); i++, seen++) EXPECT_NEAR(t->GetPosition(i).y, 3, 0.01f) << i;
            return true;
        });
    EXPECT_GT(seen, 1);
}
}  // namespace
