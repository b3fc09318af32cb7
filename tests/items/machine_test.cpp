// Machines on the shipped templates and on bare parts: the switch and its events, rocket thrust
// and stopping, the tesla coil's rhythm, damage and fire, and the spring table's coils.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "fight_world.h"
#include "items/machines/machine_controller.h"
#include "items/machines/machine_rocket.h"
#include "items/machines/machine_spring_table.h"
#include "items/machines/machine_tesla_coil.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "units/body_parts.h"

namespace {
// Adds a GameManager to the fight world and runs one frame, so the manager is in place before a
// test spawns its first machine.
class Machines : public FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        SceneObject::Create("GameManager")->AddComponent<GameManager>();
        Frames(1);
    }
    // Gives null both when the item could not be spawned and when its own object carries no T, so
    // callers assert the result before using it.
    template <typename T> T* Spawned(const std::string& code, Vector2 at) {
        ItemController* it = SpawnItem(code, at);
        return it ? it->gameObject()->GetComponent<T>() : nullptr;
    }
};

// Counts its running steps, as a rocket or any other part would run.
class CountingPart : public MachineBase {
public:
    int steps = 0;
    void OnActive() override { steps++; }
};

// ActiveMachine is a toggle: the first call switches on, the second off. The counts follow from
// that: 3 steps over three frames on, still 3 after three frames off, then 5 after two frames of
// SelfActive with the switch off.
TEST_F(Machines, TheSwitchFiresItsEventsAndRunsPartsOnlyWhileOnOrSelfActive) {
    SceneObject* o = SceneObject::Create("Machine");
    auto* m = o->AddComponent<MachineController>();
    auto* part = o->AddComponent<CountingPart>();
    int on = 0, off = 0;
    // Both listeners go on before the first toggle, or the counts would miss it.
    m->OnActive.AddListener([&] { on++; });
    m->EndActive.AddListener([&] { off++; });
    Frames(3);
    EXPECT_EQ(part->steps, 0) << "off: parts idle";
    m->ActiveMachine();
    Frames(3);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(part->steps, 3) << "one step a frame while on";
    m->ActiveMachine();
    Frames(3);
    EXPECT_EQ(off, 1);
    EXPECT_EQ(part->steps, 3);
    part->SelfActive();
    Frames(2);
    EXPECT_EQ(part->steps, 5) << "self-active runs without the switch";
    part->EndActive();
    part->SetEnabled(false);
    // The machine was off, so this call switches it on. The count therefore stays at 5 because the
    // part is disabled, not because the switch is off.
    m->ActiveMachine();
    Frames(2);
    EXPECT_EQ(part->steps, 5) << "a disabled part leaves the machine's frame list";
    EXPECT_EQ(m->UpdateActiveCount(), 0u);
}

TEST_F(Machines, AMachineAuthoredOnSwitchesOnExactlyOnceAtCreation) {
    SceneObject* o = SceneObject::Create("Machine");
    auto* m = o->AddComponent<MachineController>();
    // Set after the component is added but before any frame runs. The listeners below still hear
    // the event, so the switch-on has to come with the first frames and not from AddComponent.
    m->isActive = true;
    int on = 0, off = 0;
    m->OnActive.AddListener([&] { on++; });
    m->EndActive.AddListener([&] { off++; });
    // Five frames rather than one, so an event repeated each frame would show as a count above 1.
    Frames(5);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 0);
    EXPECT_TRUE(m->isActive);
}

TEST_F(Machines, ARocketsThrustGrowsClampedAndRestartsFromMinAfterItStops) {
    Rocket* r = Spawned<Rocket>("Rocket", {0, 3});
    ASSERT_TRUE(r);
    auto* m = r->gameObject()->GetComponent<MachineController>();
    ASSERT_TRUE(m);
    ASSERT_TRUE(r->ActiveFX);
    // Without gravity the speed measured below comes from thrust and braking alone, and falling
    // cannot hide the stop.
    r->rig->SetGravityScale(0);
    Frames(1);
    EXPECT_TRUE(m->isActive) << "the template is authored on";
    EXPECT_TRUE(r->ActiveFX->activeSelf()) << "the flame shows while on";
    float start = r->currentForce;
    // One frame has run since the spawn's switch-on, so exactly one step of parameter * kFrame has
    // been added to MinForce.
    EXPECT_NEAR(start, r->MinForce + r->parameter * kFrame, 1e-5f) << "grows from MinForce from the first frame";
    Frames(10);
    EXPECT_NEAR(r->currentForce, start + r->parameter * 10 * kFrame, 1e-4f);
    float x0 = r->transform()->position().x;
    Seconds(4);
    EXPECT_FLOAT_EQ(r->currentForce, r->MaxForce) << "never past MaxForce";
    EXPECT_GT(r->transform()->position().x, x0 + 1) << "pushed toward its nose";
    float speed = r->rig->velocity().Magnitude();
    ASSERT_GT(speed, 1);
    // Switches off. The force and the flame are checked with no frame in between, so both must be
    // reset inside this call.
    m->ActiveMachine();
    EXPECT_FLOAT_EQ(r->currentForce, r->MinForce);
    EXPECT_FALSE(r->ActiveFX->activeSelf());
    // Halfway through the 0.8 s stop. An even slowdown would leave about half the speed, and the
    // 0.3 to 0.7 band rejects both an instant stop and a rocket that coasts on.
    Seconds(0.4f);
    float half = r->rig->velocity().Magnitude();
    EXPECT_LT(half, speed * 0.7f);
    EXPECT_GT(half, speed * 0.3f) << "slows over the whole 0.8 s, not at once";
    // 0.4 + 0.42 = 0.82 s, just past the end of the stop.
    Seconds(0.42f);
    EXPECT_LT(r->rig->velocity().Magnitude(), 0.01f) << "still after 0.8 s";
    EXPECT_FLOAT_EQ(r->currentForce, r->MinForce) << "no thrust while off";
    m->ActiveMachine();
    Frames(1);
    EXPECT_NEAR(r->currentForce, r->MinForce + r->parameter * kFrame, 1e-5f) << "restarts from MinForce";
}

TEST_F(Machines, ARocketRefusesThrustBoundsThatAreNotFiniteOrReversed) {
    SceneObject* o = SceneObject::Create("BadRocket");
    // Kept inactive while the bounds are written, so the rocket goes live with MinForce 5 above
    // MaxForce 1 already in place.
    o->SetActive(false);
    auto* r = o->AddComponent<Rocket>();
    r->MinForce = 5;
    r->MaxForce = 1;
    o->SetActive(true);
    // There is no MachineController on this object, so the rocket has to be run by its own switch.
    r->SelfActive();
    Frames(3);
    EXPECT_EQ(r->currentForce, 0) << "reversed bounds give no thrust rather than an unclamped one";
}

TEST_F(Machines, ATeslaCoilStrikesEveryPeriodForAShortFlashWithMetalDamageAndFire) {
    TeslaCoil* coil = Spawned<TeslaCoil>("TeslaCoil", {0, -0.5f});
    ASSERT_TRUE(coil);
    ASSERT_TRUE(coil->VFX_TeslaLine);
    Unit* near = SpawnUnit("Human", {1.5f, -0.2f});
    Unit* far = SpawnUnit("Human", {8, -0.2f});
    ASSERT_TRUE(near && far);
    float hpNear = Hp(near), hpFar = Hp(far);
    SceneObject* line = coil->VFX_TeslaLine->gameObject();
    // Timeline from the switch-on: strikes at 0.8, 1.6, ... each shown for 0.3 s.
    Seconds(0.7f);
    EXPECT_FALSE(line->activeSelf());
    EXPECT_EQ(Hp(near), hpNear) << "nothing before the first period";
    // 0.9 s falls inside the first flash, which lasts from 0.8 to 1.1 s.
    Seconds(0.2f);  // 0.9
    EXPECT_TRUE(line->activeSelf()) << "the lightning shows during the strike";
    EXPECT_EQ(Hp(near), hpNear) << "the hit lands when the flash ends";
    Seconds(0.3f);  // 1.2
    EXPECT_FALSE(line->activeSelf());
    // Half a point of slack: the unit must have lost at least DmgTesla - 0.5.
    EXPECT_LE(Hp(near), hpNear - coil->DmgTesla + 0.5f) << "DmgTesla lands after 0.3 s";
    Seconds(0.5f);  // 1.7
    EXPECT_TRUE(line->activeSelf()) << "second strike one period later";
    bool burning = false;
    // IsCorrosive is the flag read here as burning. The first hit lands at 1.1 s and the fire's
    // delay ends at about 1.5 s, so at 1.7 s it is the first strike's fire that shows; the second
    // has not landed yet.
    for (const Ref<BodyParts>& bp : near->bodyParts) burning |= bp->IsCorrosive;
    EXPECT_TRUE(burning) << "the struck part catches fire (after the fire's own 0.4 s delay)";
    EXPECT_EQ(Hp(far), hpFar) << "only the nearest unit is struck";
    coil->gameObject()->GetComponent<MachineController>()->ActiveMachine();
    Seconds(0.4f);
    EXPECT_FALSE(line->activeSelf());
    EXPECT_FALSE(coil->VFX_TeslaCoil->activeSelf()) << "the glow goes with the switch";
    float hpOff = Hp(far);
    Seconds(2);
    EXPECT_EQ(Hp(far), hpOff) << "no strikes while off";
}

TEST_F(Machines, ATeslaCoilWithNoUnitAroundDoesNothingAndALostPartIsNotHit) {
    TeslaCoil* coil = Spawned<TeslaCoil>("TeslaCoil", {0, -0.5f});
    ASSERT_TRUE(coil);
    Seconds(1.9f);
    EXPECT_FALSE(coil->VFX_TeslaLine->gameObject()->activeSelf()) << "strikes at 0.8 and 1.6 found nobody";
    Unit* u = SpawnUnit("Human", {1.5f, -0.2f});
    ASSERT_TRUE(u);
    // The unit came at 1.9 s, in time for the third strike, whose flash runs from 2.4 to 2.7 s.
    Seconds(0.6f);  // 2.5, mid-strike: the part is chosen
    ASSERT_TRUE(coil->VFX_TeslaLine->gameObject()->activeSelf());
    // Removed between the choice of the part and the hit, so the coil ends its strike holding a
    // reference to something gone. It must get through that and still hide the line.
    Destroy(u->gameObject());
    Seconds(0.4f);  // the strike ends on a part that is gone
    EXPECT_FALSE(coil->VFX_TeslaLine->gameObject()->activeSelf());
}

TEST_F(Machines, SpringCoilsStretchWithThePlatesGapOverTheTablesScaleAndKeepDepthOne) {
    SceneObject* table = SceneObject::Create("Table");
    table->transform()->SetLocalScale({2, 1, 1});
    auto* s = table->AddComponent<SpringTable>();
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    SceneObject* coil = SceneObject::Create("Coil");
    a->transform()->SetPosition({0, 0, 0});
    b->transform()->SetPosition({0, 1.5f, 0});
    // The plates and the coil are wired by hand, since this table is built bare and not from the
    // template.
    s->target1.Reset(a->transform());
    s->target2.Reset(b->transform());
    s->parameter = 0.8f;
    s->Loxos.push_back(Ref<Transform>(coil->transform()));
    Frames(1);
    Vector3 sc = coil->transform()->localScale();
    EXPECT_FLOAT_EQ(sc.x, 0.2f);
    // The gap of 1.5 times parameter 0.8 is 1.2; divided by the table's x scale of 2, that gives
    // 0.6. The division cancels the stretch a scaled table would pass on to its coil.
    EXPECT_FLOAT_EQ(sc.y, 1.5f * 0.8f / 2);
    EXPECT_FLOAT_EQ(sc.z, 1);
    // A zero scale would make that division infinite, so the coil's height has to fall back to 0.
    table->transform()->SetLocalScale({0, 1, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(coil->transform()->localScale().y, 0) << "a flattened table gives no infinite coil";
}
}  // namespace

namespace {
TEST_F(Machines, TheSpringTablesCoilFollowsItsSprungPlate) {
    SpringTable* s = Spawned<SpringTable>("SpringTable", {0, -0.9f});
    ASSERT_TRUE(s);
    ASSERT_EQ(s->Loxos.size(), 1u);
    // Time for the plate to settle on its springs before the gap is measured.
    Seconds(1);
    Vector3 a = s->target1->position(), b = s->target2->position();
    float gap = Vector2{a.x - b.x, a.y - b.y}.Magnitude();
    EXPECT_GT(gap, 0.3f) << "the plate rides on its springs above the base";
    // The same rule as on the bare table but with no division, so it holds while the template's x
    // scale is 1.
    EXPECT_NEAR(s->Loxos[0]->localScale().y, gap * s->parameter, 1e-4f);
    EXPECT_FLOAT_EQ(s->Loxos[0]->localScale().z, 1);
}
}  // namespace

#include "items/machines/machine_fan.h"
#include "items/machines/machine_lamp.h"

namespace {
TEST_F(Machines, TheLampsTubeLightsWithTheSwitchAndGoesDarkWithIt) {
    CathodeLight* lamp = Spawned<CathodeLight>("CathodeLamp", {0, -0.4f});
    ASSERT_TRUE(lamp && lamp->Active && lamp->UnActive);
    auto* m = lamp->gameObject()->GetComponent<MachineController>();
    Frames(1);
    // Each round checks the state and then toggles for the next one. The first round expects the
    // tube lit, so the template must come switched on.
    for (bool on : {true, false, true}) {
        EXPECT_EQ(lamp->Active->activeSelf(), on);
        EXPECT_EQ(lamp->UnActive->activeSelf(), !on);
        m->ActiveMachine();
        Frames(1);
    }
}

TEST_F(Machines, TheFansWindBlowsOnlyWhatIsAheadWithinItsStripAndFadesWithDistance) {
    Fan* fan = Spawned<Fan>("Fan", {0, -0.4f});
    ASSERT_TRUE(fan);
    // The template blows toward +x from its centre.
    struct Case {
        Vector2 at;
        bool pushed;
    };
    // From the fan's centre at x = 0 the wind reaches 3.9 but not 4.2, and nothing at -0.5 behind
    // it. The last point is in reach but a full Width above the axis, which is outside the strip.
    // The point at y = -0.2 is off the axis, yet its push must still be purely along x.
    for (Case c : {Case{{0.5f, -0.4f}, true}, Case{{3.9f, -0.2f}, true}, Case{{-0.5f, -0.4f}, false},
                   Case{{4.2f, -0.4f}, false}, Case{{2, -0.4f + fan->Width}, false}}) {
        Vector2 push = fan->PushAt(c.at, 1);
        EXPECT_EQ(push.x > 0, c.pushed) << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(push.y, 0, 1e-4f);
    }
    EXPECT_GT(fan->PushAt({1, -0.4f}, 1).x, fan->PushAt({3, -0.4f}, 1).x) << "stronger near the mouth";
    // The second argument is a time: half a second gives half the push, so the total does not
    // depend on the frame length.
    EXPECT_FLOAT_EQ(fan->PushAt({1, -0.4f}, 0.5f).x * 2, fan->PushAt({1, -0.4f}, 1).x) << "a push per second";
}

TEST_F(Machines, TheFanSpinsUpAndBlowsACrateAwayWhileOnAndCoastsToAStopWhenOff) {
    Fan* fan = Spawned<Fan>("Fan", {0, -0.4f});
    ASSERT_TRUE(fan && fan->Blades);
    // Returns the transform, because the tests below follow just the crate's position.
    auto crate = [](float x) {
        SceneObject* o = SceneObject::Create("Crate");
        o->transform()->SetPosition({x, -0.8f, 0});
        o->AddComponent<RigidBody>();
        o->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f});
        return o->transform();
    };
    Transform* ahead = crate(1.5f);
    Transform* behind = crate(-1.5f);
    Seconds(0.2f);
    // Speed is compared by size, so the direction of spin does not matter. This early sample at
    // 0.2 s is set against the one at 1.5 s to show a gradual spin-up.
    float starting = std::fabs(fan->BladeSpeed);
    Seconds(1.3f);
    EXPECT_GT(std::fabs(fan->BladeSpeed), starting) << "the blades spin up with the switch";
    EXPECT_GT(std::fabs(fan->BladeSpeed), 600);
    EXPECT_GT(ahead->position().x, 2) << "blown away";
    EXPECT_NEAR(behind->position().x, -1.5f, 0.05f) << "nothing behind the fan";
    fan->gameObject()->GetComponent<MachineController>()->ActiveMachine();
    Seconds(2);
    EXPECT_LT(std::fabs(fan->BladeSpeed), 1) << "coasted to a stop";
    // A fresh crate at the first one's starting place, which was inside the wind, so its staying
    // put shows that the wind has stopped.
    Transform* later = crate(1.5f);
    Seconds(1);
    EXPECT_NEAR(later->position().x, 1.5f, 0.05f) << "no wind while off";
}
}  // namespace

namespace {
// The plate rides its springs straight above the base, level with it, under a load dropped off
// centre: it neither shears off sideways nor tips, and bottoms out on the base rather than sinking
// through it.
TEST_F(Machines, TheSpringTablesPlateStaysLevelAboveItsBaseUnderAnOffCentreLoad) {
    SpringTable* s = Spawned<SpringTable>("SpringTable", {0, -0.9f});
    ASSERT_TRUE(s);
    // The plate settles first, so what follows is the load's doing.
    Seconds(1);
    SceneObject* load = SceneObject::Create("Load");
    load->transform()->SetPosition({0.45f, 0.6f, 0});
    load->AddComponent<RigidBody>()->SetMass(8);
    load->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f});
    // Sampled every half second for 2 s, so the plate is held to these limits while the load falls
    // and lands as well as at rest.
    for (int i = 0; i < 4; i++) {
        Seconds(0.5f);
        Vector3 base = s->target1->position(), plate = s->target2->position();
        // The remainder brings the difference into -180 to 180 degrees: plate at 359 and base at 1
        // differ by 358, which becomes -2, a tilt of 2 and not 358.
        float tilt = std::fabs(std::remainder(s->target2->rotation() - s->target1->rotation(), 360.0f));
        EXPECT_NEAR(plate.x, base.x, 0.05f) << "no sideways slide, " << i;
        EXPECT_LT(tilt, 3) << "level with the base, " << i;
        EXPECT_GT(plate.y - base.y, 0.17f) << "never through the base, " << i;
        // Compares the coil with the bare gap, leaving out parameter, so it holds while the
        // template's parameter is 1.
        EXPECT_NEAR(s->Loxos[0]->localScale().y, Vector2(plate.x - base.x, plate.y - base.y).Magnitude(), 1e-3f);
    }
}
}  // namespace
