/*
 * Sends particles straight up through box colliders at known heights and checks which entries
 * reach a component on the same object. ParticleTrigger picks the colliders that count, by list or
 * by layer mask, and Painter logs each hit and recolours its particle. Frame counts are chosen so
 * that particles are past a slab, or still short of it, when the log is read.
 */
#include "physics_fixture.h"
#include "platform/physics/particle_trigger.h"
#include "platform/render/particle_system.h"

namespace {

// Paints every particle that enters a trigger red, and notes which collider it entered.
class Painter : public Component, public ParticleTriggerHandler {
public:
    std::vector<std::string> entered;
    void OnParticleTrigger(ParticleSystem& ps, const std::vector<ParticleTriggerHit>& hits) override {
        for (const ParticleTriggerHit& h : hits) {
            entered.push_back(h.collider->gameObject()->name() + "#" + std::to_string(h.particle));
            ps.particles()[size_t(h.particle)].startColor = Color::red();
        }
    }
};

// Four wide around x = 0 and one high, so it spans y - 0.5 to y + 0.5 across the particles' path.
BoxCollider* Slab(const std::string& name, float y, bool trigger, int layer) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition({0, y, 0});
    o->SetLayer(layer);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize({4, 1});
    c->SetTrigger(trigger);
    return c;
}

// A system that emits only when told, straight up at 10 units a second, its particles living 1.5 s.
ParticleSystem* Sparks() {
    SceneObject* o = SceneObject::Create("Sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->shape = ParticleShape::Edge;
    ps->shapeRadius = 0;
    // Equal ends leave no spread: a particle climbs 0.2 in each 0.02 s frame, so its height
    // follows from the frame count.
    ps->startSpeed = {10, 10};
    ps->startLifetime = {1.5f, 1.5f};
    return ps;
}

TEST_F(PhysicsTest, ParticlesEnteringTriggersAreReportedOnceToTheSystemsComponents) {
    BoxCollider* listed = Slab("Listed", 2.5f, true, 0);
    Slab("Masked", 5.5f, true, 4);
    Slab("Solid", 8.5f, false, 4);  // on the layer but not a trigger
    ParticleSystem* ps = Sparks();
    SceneObject* o = ps->gameObject();
    auto* trigger = o->AddComponent<ParticleTrigger>();
    trigger->colliders.emplace_back(listed);
    // Listed is on layer 0, outside this mask, so only the list above can report it.
    trigger->layerMask = 1 << 4;
    EXPECT_FALSE(ps->thinUnderLoad) << "particles that hit things are never thinned";
    auto* painter = o->AddComponent<Painter>();
    ps->Emit(2);
    Frames(15);  // 3 units up: through the listed slab (2..3), not yet at the masked one
    EXPECT_EQ(painter->entered, (std::vector<std::string>{"Listed#0", "Listed#1"}));
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(ps->particles()[0].startColor, Color::red()) << "handlers edit the particles";
    // 75 frames in all make 15 units of climb, beyond Solid at 8 to 9, so it is missing from the
    // log though the particles crossed it.
    Frames(60);
    EXPECT_EQ(painter->entered,
              (std::vector<std::string>{"Listed#0", "Listed#1", "Masked#0", "Masked#1"}))
        << "once per entry; solid colliders are not triggers";
    painter->SetEnabled(false);
    ps->Emit(1);
    Frames(15);
    EXPECT_EQ(painter->entered.size(), 4u) << "a disabled handler hears nothing";
}

TEST_F(PhysicsTest, ParticlesMayBeAskedToReportSolidCollidersOnTheirLayers) {
    Slab("Solid", 2.5f, false, 4);
    Slab("OtherLayer", 5.5f, false, 5);
    ParticleSystem* ps = Sparks();
    SceneObject* o = ps->gameObject();
    auto* trigger = o->AddComponent<ParticleTrigger>();
    trigger->layerMask = 1 << 4;
    trigger->solidColliders = true;
    auto* painter = o->AddComponent<Painter>();
    ps->Emit(1);
    // 1.2 s is 12 units, past OtherLayer at 5 to 6 too, so only the mask keeps it out.
    Frames(60);
    EXPECT_EQ(painter->entered, (std::vector<std::string>{"Solid#0"})) << "the solid slab counts, not one off the mask";
}

}  // namespace
