// TNT and fuel barrels: the blast's groups and falloff, chain reactions, burning, detonate-all.
#include "pools/pool.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "units/body_parts.h"
#include "world/blast.h"
#include "world/petro_material.h"
#include "world/tnt_material.h"
#include "world_fixture.h"

namespace {

// Puts real TNT and barrel prefabs into the world fixture next to loose crates. Blasts act during
// the call that triggers them, so damage can be read straight afterwards, while pushes need a
// physics step and removals need the end of the frame.
class ExplosiveTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Without gravity a body's velocity comes from the blast alone, so the tests can compare
        // it with an exact push.
        Physics::SetGravity({0, 0});
        assets.Write("Prefabs/Boom.json", R"({"name": "Boom"})");
        assets.Write("Prefabs/Flame.json", R"({"name": "Flame"})");
        // Both kinds share one layout and differ in name and component type. The tests below count
        // on its numbers: 10 hit points, blast range 3, damage 100, power 50 and burn range 2. The
        // templates have to be written before Place loads them by name.
        for (const char* kind : {"TNTMaterial", "PetroMaterial"})
            assets.Write(std::string("Prefabs/") + kind + ".json", R"({"name": ")" + std::string(kind) + R"(", "components": [
                {"type": "RigidBody", "gravityScale": 0},
                {"type": "BoxCollider", "size": [0.8, 0.8]},
                {"type": "MaterialCustom", "MaxHp": 10},
                {"type": ")" + kind + R"(", "body": "@.:MaterialCustom", "Col": "@.:BoxCollider", "rgBody": "@.:RigidBody",
                 "Visual": "@Visual:SpriteRenderer", "FX_Impact": "template:Boom", "ScaleFX": 2,
                 "RangeExplosion": 3, "DmgExplosion": 100, "PowerExplosion": 50, "layerCell": 1024,
                 "AddFromListTNT": true, "RangeBurn": 2, "DameBurn": 1}],
              "children": [{"name": "Visual", "components": [{"type": "SpriteRenderer"}]}]})");
    }
    // T and kind must name the same type. The defaults give TNT; a barrel needs both arguments.
    template <typename T = TNTMaterial> T* Place(Vector2 at, const char* kind = "TNTMaterial") {
        SceneObject* o = Template::Load(kind)->Instantiate({at.x, at.y, 0}, 0);
        return o->GetComponent<T>();
    }
    // A loose crate with hit points, floating (no gravity), optionally on a named layer.
    static RigidBody* Crate(Vector2 at, const char* layer = nullptr, float hp = 1000) {
        SceneObject* o = SceneObject::Create("Crate");
        o->transform()->SetPosition({at.x, at.y, 0});
        if (layer) o->SetLayer(Layers::NameToLayer(layer));
        o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
        auto* rb = o->AddComponent<RigidBody>();
        rb->SetGravityScale(0);
        auto* m = o->AddComponent<MaterialCustom>();
        // The maximum is set before Onspawn, which fills the current hit points from it. In the
        // other order LostOf would report a loss before anything had been hit.
        m->MaxHp = hp;
        m->Onspawn();
        return rb;
    }
    static float LostOf(RigidBody* rb) {
        auto* m = rb->GetComponent<MaterialCustom>();
        return m->MaxHp - m->CurrentHp;
    }
    // Counts the effects showing at this moment. The pool may not exist until a first effect is
    // spawned, and that counts as zero.
    size_t Booms() const {
        Pool* p = pools->FindPool(Template::Load("Boom").get());
        return p ? p->activeInstances.size() : 0;
    }
};

TEST_F(ExplosiveTest, ABlastTouchingThreeBlocksDamagesEachByItsOwnDistance) {
    MapGenerateManager* map = SpawnedMap(9, 1);
    TNTMaterial* tnt = Place({4, 0.9f});
    // The shorter range leaves three cells in reach. Cell 4 is 0.9 away and loses 100 * (1 - 0.6)
    // = 40; cells 3 and 5 are about 1.345 away and lose about 10.3; cells 2 and 6 are about 2.19
    // away and lose nothing.
    tnt->RangeExplosion = 1.5f;
    tnt->OnItemDestroy();
    const float side = 100 * (1 - std::hypot(1.0f, 0.9f) / 1.5f);
    const float expected[9] = {0, 0, 0, side, 100 * (1 - 0.9f / 1.5f), side, 0, 0, 0};
    for (int x = 0; x < 9; x++) EXPECT_NEAR(Lost(map, {x, 0}), expected[x], 1e-3) << "cell " << x;
}

TEST_F(ExplosiveTest, AnExplosionHidesThePieceShowsItsEffectAndRemovesIt) {
    TNTMaterial* tnt = Place({0, 0});
    Ref<SceneObject> obj(tnt->gameObject());
    // Damage equal to the 10 hit points is enough to kill, and the whole explosion runs inside
    // this call.
    tnt->Body()->TakeDmg(10);
    EXPECT_FALSE(tnt->Col->enabled());
    EXPECT_FALSE(tnt->Visual->enabled());
    EXPECT_FALSE(tnt->rgBody->simulated());
    ASSERT_EQ(Booms(), 1u);
    Pool* p = pools->FindPool(Template::Load("Boom").get());
    EXPECT_EQ(p->activeInstances[0]->transform()->localScale(), Vector3(2, 2, 2));
    // The piece is hidden at once but its object lives until the end of the frame, so its parts
    // can still be read here.
    EXPECT_TRUE(obj->IsDestroyQueued());
    Frames(1);
    EXPECT_FALSE(obj) << "destroyed, not pooled";
    // The effect outlives the piece and returns to its pool within this wait of 3.1 seconds.
    Frames(int(3.1f / kFrame));
    EXPECT_EQ(Booms(), 0u);
}

TEST_F(ExplosiveTest, TNTInRangeGoesOffInTheSameFrameAndOneAtTheVeryEdgeStays) {
    TNTMaterial* a = Place({0, 5});
    TNTMaterial* b = Place({2, 5});
    TNTMaterial* edge = Place({-3, 5});  // exactly RangeExplosion from a, beyond b's reach
    // The second blast runs inside the first one's call: b is 2 away, within the range of 3. The
    // edge piece is exactly 3 from a, where the falloff is 100 * (1 - 3 / 3) = 0, and 5 from b.
    a->OnItemDestroy();
    EXPECT_TRUE(a->gameObject()->IsDestroyQueued());
    EXPECT_TRUE(b->gameObject()->IsDestroyQueued()) << "the chain reached b";
    EXPECT_FALSE(edge->gameObject()->IsDestroyQueued());
    EXPECT_FLOAT_EQ(edge->Body()->CurrentHp, edge->Body()->MaxHp) << "zero damage at the edge";
    EXPECT_EQ(Booms(), 2u);
}

TEST_F(ExplosiveTest, BombsAreLeftAloneObjectsTakeTheFalloffAndBodyPartsTheFullDamage) {
    TNTMaterial* tnt = Place({0, 0});
    RigidBody* bomb = Crate({1, 0}, "isBomb");
    RigidBody* near = Crate({0, 1.5f});
    RigidBody* edge = Crate({0, -3});
    // Two loose body parts on different layers: units are known by their parts, not by a layer.
    auto part = [&](Vector2 at, const char* layer) {
        RigidBody* rb = Crate(at, layer);
        auto* bp = rb->gameObject()->AddComponent<BodyParts>();
        // As with the crate, the maximum comes before the call that fills the current value. At
        // 500, one full blast of 100 leaves 400.
        bp->MaxBodyPartsHP = 500;
        bp->Init();
        return bp;
    };
    BodyParts* arm = part({-1.5f, 0}, "Default");
    BodyParts* rim = part({3, 0}, "Player");
    tnt->OnItemDestroy();
    // The push is applied as a force, so velocities stay at zero until a physics step has run,
    // whereas the damage is already done.
    Frames(2);  // one physics step
    EXPECT_FLOAT_EQ(LostOf(bomb), 0);
    EXPECT_EQ(bomb->velocity(), Vector2(0, 0));
    // At 1.5 of 3 the falloff is one half, so 50 of the 100 damage arrives.
    EXPECT_FLOAT_EQ(LostOf(near), 50);
    // Pushed away from the blast: half the power for one physics step on a body of mass 1.
    EXPECT_NEAR(near->velocity().y, 25 * Time::fixedDeltaTime, 1e-3);
    EXPECT_NEAR(near->velocity().x, 0, 1e-4);
    EXPECT_FLOAT_EQ(LostOf(edge), 0) << "a material at the edge takes nothing";
    EXPECT_EQ(edge->velocity(), Vector2(0, 0));
    // Body parts skip the falloff for damage but not for the push: 500 - 100 = 400 at any distance
    // in range, while the push here is 50 * 0.5 = 25.
    EXPECT_FLOAT_EQ(arm->currentBodyPartsHP, 400) << "half way out: the full damage";
    EXPECT_NEAR(arm->rgBody->velocity().x, -25 * Time::fixedDeltaTime, 1e-3) << "but half the push";
    EXPECT_FLOAT_EQ(rim->currentBodyPartsHP, 400) << "at the edge: still the full damage";
    EXPECT_EQ(rim->rgBody->velocity(), Vector2(0, 0)) << "at the edge: no push";
}

TEST_F(ExplosiveTest, AFuelBarrelSetsItsSurroundingsBurningBeforeItBlasts) {
    PetroMaterial* barrel = Place<PetroMaterial>({0, 0}, "PetroMaterial");
    // At 1.8 this crate is inside the burn range of 2. The other one, at 2.5, is outside it but
    // still within the blast range of 3, so it shows that the two ranges are separate.
    RigidBody* inBurn = Crate({1.8f, 0}, nullptr, 500);
    RigidBody* outside = Crate({0, 2.5f}, nullptr, 500);
    TNTMaterial* tnt = Place({-5, 0});
    barrel->Body()->TakeDmg(100);
    EXPECT_TRUE(inBurn->GetComponent<MaterialCustom>()->isBurn);
    EXPECT_FALSE(outside->GetComponent<MaterialCustom>()->isBurn);
    // Taken before any frame runs, so it holds the blast's share alone: 100 * (1 - 0.6) = 40.
    // Later losses are then the burning.
    float afterBlast = LostOf(inBurn);
    EXPECT_NEAR(afterBlast, 100 * (1 - 1.8f / 3), 1e-3);
    Frames(30);
    EXPECT_GT(LostOf(inBurn), afterBlast + 10) << "it keeps burning";
    EXPECT_FALSE(tnt->gameObject()->IsDestroyQueued());
}

TEST_F(ExplosiveTest, DetonateAllSetsOffEachListedPieceInTurnAndSkipsOnesAChainTook) {
    TNTMaterial* a = Place({0, 0});
    TNTMaterial* c = Place({1, 0});   // goes off with a
    TNTMaterial* b = Place({20, 0});
    // Pieces list themselves when placed, in the order a, c, b, and detonation follows that order.
    ASSERT_EQ(bm->TNTSpawns.size(), 3u);
    // The pieces are destroyed during the run, so the loop below asks these handles rather than
    // the raw pointers.
    Ref<SceneObject> ra(a->gameObject()), rb(b->gameObject()), rc(c->gameObject());
    bm->ActiveTNT();
    // The waits are 0.03 seconds each, so steps of 0.005 place each blast to within a step or two.
    const float step = 0.005f;
    double start = Time::time, aGone = -1, bGone = -1;
    while (Time::time - start < 0.5) {
        Frames(1, step);
        if (aGone < 0 && !ra) aGone = Time::time - start;
        if (bGone < 0 && !rb) bGone = Time::time - start;
    }
    // The first wait comes before a. The turn of c at 0.06 finds nothing to set off but still
    // takes its wait, which puts b at 0.09.
    EXPECT_NEAR(aGone, 0.03, 2 * step);
    EXPECT_FALSE(rc);
    // c was listed second: its turn found it gone, so b followed two waits after a.
    EXPECT_NEAR(bGone, 0.09, 2 * step);
    EXPECT_TRUE(bm->TNTSpawns.empty());
    Frames(int(3.1f / kFrame));
    // The blasts lie 0.06 seconds apart and an effect shows for far longer, so the pool could not
    // reuse one and its total equals the number of blasts.
    EXPECT_EQ(pools->FindPool(Template::Load("Boom").get())->Count(), 3) << "one effect per blast (a, c, b), none twice";
}

TEST_F(ExplosiveTest, ReArmingRestoresThePiece) {
    TNTMaterial* tnt = Place({0, 0});
    // The state an explosion leaves is set by hand, because a real one would also queue the object
    // for destruction and leave nothing to re-arm.
    tnt->Col->SetEnabled(false);
    tnt->Visual->SetEnabled(false);
    tnt->rgBody->SetSimulated(false);
    tnt->Body()->CurrentHp = -3;
    tnt->Body()->IsDeath = true;
    tnt->Body()->isBurn = true;
    // Re-arming has to undo both halves: the hidden parts of the piece, and the body's hit points,
    // death flag and burning. A death flag left set would keep the piece from breaking again.
    tnt->OnInit({});
    EXPECT_TRUE(tnt->Col->enabled());
    EXPECT_TRUE(tnt->Visual->enabled());
    EXPECT_TRUE(tnt->rgBody->simulated());
    EXPECT_FLOAT_EQ(tnt->Body()->CurrentHp, 10);
    EXPECT_FALSE(tnt->Body()->IsDeath);
    EXPECT_FALSE(tnt->Body()->isBurn);
}
}  // namespace
