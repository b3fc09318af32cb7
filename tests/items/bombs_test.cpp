// Dropped bombs and area effects from the shipped templates: the drill stopped by bedrock, the
// air burst releasing its children once, the full blast on body parts, the fire and freeze bombs
// on units and the heard share of blasts.
#include "fight_world.h"
#include "items/explosives/area_effects.h"
#include "items/explosives/bomb_kinds.h"
#include "items/explosives/bomb_location.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "pools/game_object_extension.h"
#include "pools/pool.h"
#include "pools/pool_manager.h"
#include "units/body_parts.h"
#include "world/material_custom.h"

namespace {
class BombTest : public FightWorld {
protected:
    template <typename T> T* Drop(const char* code, Vector2 at) {
        SceneObject* o = GameObjectExtension::Spawn(Template::Load(std::string("Explosives/") + code), {at.x, at.y, 0});
        T* bomb = o->GetComponent<T>();
        EXPECT_TRUE(bomb) << code;
        bomb->SetStatusStartUp();
        return bomb;
    }
    // A still crate of material with plenty of hit points.
    static MaterialCustom* Crate(Vector2 at, const char* tag = nullptr, bool dynamic = false) {
        SceneObject* o = SceneObject::Create("Crate");
        o->transform()->SetPosition({at.x, at.y, 0});
        if (tag) o->SetTag(tag);
        o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
        if (dynamic) o->AddComponent<RigidBody>()->SetGravityScale(0);
        auto* m = o->AddComponent<MaterialCustom>();
        m->MaxHp = 5000;
        m->Onspawn();
        return m;
    }
    static float Lost(const MaterialCustom* m) { return m->MaxHp - m->CurrentHp; }
    size_t Live(const char* code) {
        Pool* p = GameObjectExtension::Manager().FindPool(Template::Load(std::string("Explosives/") + code).get());
        return p ? p->activeInstances.size() : 0;
    }
};

TEST_F(BombTest, ABodyPartAtTheEdgeTakesTheFullBlastWhileACrateThereTakesNothing) {
    Unit* u = SpawnUnit("Human", {0, 0});
    Frames(30);
    auto* bomb = Drop<BaseBombController>("Bomb", {0, 0});
    // The bomb's blast centred so one part sits just inside the radius, the crate at the same spot.
    BodyParts* part = u->bodyParts.back().Get();
    ASSERT_TRUE(part);
    Vector2 p = part->polygonCollider->transform()->position();
    bomb->transform()->SetPosition({p.x - bomb->RangeExplosion + 0.01f, p.y, 1});
    MaterialCustom* crate = Crate(p);
    bomb->DmgExplosion = 10;  // a graze the part survives
    float before = part->currentBodyPartsHP;
    Drop<BaseBombController>("Bomblet", {40, 40});  // another bomb, far away, must not matter
    bomb->Active(bomb->RangeExplosion);
    EXPECT_FLOAT_EQ(part->currentBodyPartsHP, before - bomb->DmgExplosion);
    EXPECT_NEAR(Lost(crate), 0, bomb->DmgExplosion * 0.01f);
    EXPECT_FALSE(bomb->IsLife) << "an immediate bomb ends with its blast";
}

TEST_F(BombTest, AnotherBombInsideTheBlastIsNeitherHurtNorPushed) {
    auto* bomb = Drop<BaseBombController>("Bomb", {0, 5});
    auto* other = Drop<BaseBombController>("Bomblet", {1, 5});
    bomb->UseShockWave = false;  // the shock wave throws everything loose, bombs included
    RigidBody* rb = other->GetComponent<RigidBody>();
    rb->SetGravityScale(0);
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
    EXPECT_TRUE(drill->col->isTrigger());
    drill->BlockToExplodeTotal = 3;
    // Small blasts reach only RangePunch: the crate 2 away is untouched until the third contact.
    MaterialCustom* near = Crate({0.5f, 20});
    MaterialCustom* far = Crate({2, 20});
    drill->Punch();
    drill->Punch();
    float nearAfterTwo = Lost(near);
    EXPECT_NEAR(nearAfterTwo, 2 * drill->DmgExplosion * (1 - 0.5f / drill->RangeExplosion), 1e-2)
        << "two small blasts, the falloff over the full radius";
    EXPECT_FLOAT_EQ(Lost(far), 0);
    EXPECT_TRUE(drill->IsLife);
    drill->Punch();
    EXPECT_GT(Lost(far), 0) << "the full blast on the third";
    EXPECT_FALSE(drill->IsLife);
    EXPECT_EQ(Live("DrillBomb"), 0u);

    auto* second = Drop<BombUnImmediately>("DrillBomb", {10, 20});
    MaterialCustom* bedrock = Crate({10, 19.5f}, "BlockDontDes");
    MaterialCustom* beside = Crate({10.6f, 20});
    Frames(3);  // it touches the bedrock
    EXPECT_FALSE(second->IsLife);
    EXPECT_EQ(Live("DrillBomb"), 0u);
    EXPECT_FLOAT_EQ(Lost(bedrock), 0);
    EXPECT_FLOAT_EQ(Lost(beside), 0) << "no blast at all";
}

TEST_F(BombTest, TheAirBurstReleasesItsChildrenOnceAndTheyNeverBurstThemselves) {
    auto* cluster = Drop<BombsExplodeInAir>("ClusterBomb", {0, 30});
    ASSERT_TRUE(cluster);
    cluster->transform()->SetPosition({0, cluster->LimitedAltitude + 0.2f, 0});
    Frames(30);  // falls through its burst height
    EXPECT_FALSE(cluster->IsLife);
    EXPECT_EQ(Live("Bomblet"), size_t(cluster->ChillBombsTotal));
    Frames(5);
    EXPECT_EQ(Live("Bomblet"), size_t(cluster->ChillBombsTotal)) << "released once";
    // An air-burst bomb used as a child does not arm its own burst.
    auto* burst = Drop<BombsExplodeInAir>("AirBurstBomb", {20, 30});
    burst->SpawnChild();
    Pool* p = GameObjectExtension::Manager().FindPool(burst->ChildBombs.Get().get());
    ASSERT_TRUE(p);
    for (const auto& child : p->activeInstances)
        if (auto* b = child->GetComponent<BombsExplodeInAir>()) {
            EXPECT_FALSE(b->_canSpawnBombChild);
        }
}

TEST_F(BombTest, FireAndFreezeBombsActOnTheLivingUnitsInRange) {
    Unit* hot = SpawnUnit("Human", {0, 0});
    Unit* cold = SpawnUnit("Human", {8, 0});
    Unit* away = SpawnUnit("Human", {20, 0});
    Frames(30);
    auto effect = [&](const char* code, Vector2 at) {
        SceneObject* o = GameObjectExtension::Spawn(Template::Load(std::string("Explosives/") + code), {at.x, at.y, 0});
        o->GetComponent<EffectBase>()->Use();
    };
    effect("FireBurst", hot->PosMain());
    effect("FreezeBurst", cold->PosMain());
    Frames(30);
    int burning = 0, frozen = 0, farOff = 0;
    for (auto& p : hot->bodyParts) burning += p->IsCorrosive;
    for (auto& p : cold->bodyParts) frozen += p->IsFreeze;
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
    EXPECT_NEAR(heard / 2000.0, 0.4, 0.04);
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
    Seconds(BombLocation::MarkerSeconds + 0.05f);
    EXPECT_EQ(strike->aim->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(Live("Bomb"), 0u) << "not before the delay";
    Seconds(strike->timeDelayShoot - BombLocation::MarkerSeconds);
    EXPECT_EQ(Live("Bomb"), strike->bombPrefab.size());
    EXPECT_EQ(strike->StartOf(4), strike->posStart);
    EXPECT_FLOAT_EQ(strike->posStart.x, -3 + float(strike->_posXStart));
}
}  // namespace
