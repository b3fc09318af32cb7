// Hit points of destructible things: resistance, death once, burning to death, registration.
#include "platform/base/random.h"
#include "world_fixture.h"

namespace {

class MaterialTest : public WorldTest {
protected:
    // The fields are set before Onspawn so that the material starts full at the MaxHp asked for.
    MaterialCustom* Make(float maxHp, float resist = 0) {
        auto* m = SceneObject::Create("Crate")->AddComponent<MaterialCustom>();
        m->MaxHp = maxHp;
        m->ratitoResistDamage = resist;
        m->Onspawn();
        return m;
    }
};

TEST_F(MaterialTest, ResistanceTakesItsShareOffEveryHit) {
    struct Case {
        // What is lost is dmg * (1 - resist): 1000 at 0.9 costs 100, and a resistance of 1 lets
        // nothing through. The 10000 hit points keep the material alive through each case.
        float resist, dmg, lost;
    } cases[] = {{0.25f, 100, 75}, {1, 100, 0}, {0, 40, 40}, {0.5f, 10, 5}, {0.9f, 1000, 100}};
    for (const Case& c : cases) {
        MaterialCustom* m = Make(10000, c.resist);
        m->TakeDmg(c.dmg);
        EXPECT_NEAR(m->MaxHp - m->CurrentHp, c.lost, 1e-3) << "resist " << c.resist;
    }
}

TEST_F(MaterialTest, DeathIsToldOnceUntilTheMaterialIsReset) {
    MaterialCustom* m = Make(50);
    int deaths = 0;
    bool deadWhenTold = false;
    m->OnDeath.AddListener([&] {
        deaths++;
        // IsDeath must be set before the listeners are told, or the hit on the next line would
        // announce the death again.
        deadWhenTold = m->IsDeath;
        m->TakeDmg(10);  // a listener hitting it again does not kill it twice
    });
    m->TakeDmg(49);
    EXPECT_EQ(deaths, 0);
    m->TakeDmg(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(deadWhenTold);
    m->TakeDmg(30);
    EXPECT_EQ(deaths, 1);
    // Hits after death still count: 50 - 49 - 1, then 10 from the listener and 30 more, makes -40.
    EXPECT_FLOAT_EQ(m->CurrentHp, -40);
    m->ReBuidMap();
    EXPECT_FALSE(m->IsDeath);
    EXPECT_FLOAT_EQ(m->CurrentHp, 50);
    // The reset keeps the listeners, so the second death reaches the same one.
    m->TakeDmg(60);
    EXPECT_EQ(deaths, 2);
}

// One damage a tick against 100 hit points makes a hundred ticks. Had the second Burn replaced the
// first, twenty would do.
TEST_F(MaterialTest, AFireTakesItsDamageEveryTickAndKillsOnTheHundredthTick) {
    // With frames shorter than the tick the fire keeps its own pace; with longer ones it burns once
    // a frame.
    for (float step : {0.002f, 1.0f / 30}) {
        Random::InitState(uint64_t(step * 1000));
        MaterialCustom* m = Make(100);
        double diedAt = -1;
        m->OnDeath.AddListener([&] { diedAt = Time::time; });
        double start = Time::time;
        m->Burn(1);
        m->Burn(5);  // already burning: ignored
        ASSERT_TRUE(m->isBurn);
        float tick = m->burnTick();
        EXPECT_GE(tick, 0.01f);
        EXPECT_LE(tick, 0.025f);
        int frames = 0;
        // The frame limit ends the loop if the fire never kills. At the short step it allows 10 s,
        // while the slowest fire needs about 2.5 s.
        while (diedAt < 0 && frames < 5000) {
            Frames(1, step);
            frames++;
        }
        ASSERT_GE(diedAt, 0);
        EXPECT_FLOAT_EQ(m->CurrentHp, 0);
        // A tick can only be noticed at a frame, so each of the hundred may come up to one step
        // late.
        if (step < tick) EXPECT_NEAR(diedAt - start, 100 * tick, 100 * step + 1e-3) << "step " << step;
        else EXPECT_EQ(frames, 100) << "step " << step;
        Frames(20, step);
        EXPECT_FLOAT_EQ(m->CurrentHp, 0) << "the fire stops with the hit points";
    }
}

TEST_F(MaterialTest, AFireShowsItsEffectUntilDeathAndADeadMaterialKeepsItsFireUntilReset) {
    assets.Write("Prefabs/Flame.json", R"({"name": "Flame"})");
    MaterialCustom* m = Make(10);
    m->FireObject = Named("Flame");
    m->Burn(1);
    ASSERT_TRUE(m->_fire);
    EXPECT_EQ(m->_fire->transform()->parent(), m->transform());
    // Half a second, while ten ticks of at most 0.025 s take about a quarter, so the material is
    // surely dead by then.
    Frames(30);
    EXPECT_TRUE(m->IsDeath);
    EXPECT_FALSE(m->_fire) << "death puts the fire out";
    // Lit after death: the effect shows, nothing burns, and only a reset removes it.
    m->isBurn = false;
    // This call takes effect because the flag was cleared just above; Burn ignores a material that
    // is already burning.
    m->Burn(1);
    ASSERT_TRUE(m->_fire);
    // Kept apart because the reset empties _fire, and the effect object must still be checked: it
    // is switched off, not destroyed.
    Ref<SceneObject> fire = m->_fire;
    Frames(30);
    EXPECT_TRUE(fire && fire->activeSelf());
    EXPECT_FLOAT_EQ(m->CurrentHp, 0);
    m->Onspawn();
    EXPECT_FALSE(m->_fire);
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_FALSE(m->isBurn);
}

TEST_F(MaterialTest, InitRegistersOnceUnderItsObjectsIdentityAndAResetDeregisters) {
    MaterialCustom* m = Make(10);
    // Kills the material first, so that Init has a death, a fire flag and lost hit points to undo.
    m->TakeDmg(20);
    m->isBurn = true;
    m->Init();
    m->Init();
    EXPECT_EQ(m->IDMaterial, m->gameObject()->GetInstanceID());
    EXPECT_FALSE(m->IsDeath);
    EXPECT_FALSE(m->isBurn);
    EXPECT_FLOAT_EQ(m->CurrentHp, 10);
    // The second Init must not add another entry.
    EXPECT_EQ(bm->materialCustoms.size(), 1u);
    EXPECT_EQ(bm->GetMaterialCustoms(m->IDMaterial), m);
    m->ClearDataWithResetMap();
    EXPECT_TRUE(bm->materialCustoms.empty());
    EXPECT_EQ(bm->GetMaterialCustoms(m->IDMaterial), nullptr);
}
}  // namespace
