#include <gtest/gtest.h>

#include "platform/base/random.h"
#include "platform/render/particle_system.h"
#include "render_fixture.h"

namespace {
class Particles : public RenderTest {
protected:
    ParticleSystem* Make(Vector2 at = {0, 0}) {
        SceneObject* o = SceneObject::Create("Effect");
        o->transform()->SetPosition(at);
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->Stop();  // it began playing when it was added, before the line above
        p->startLifetime = {100, 100};
        p->startSpeed = {0, 0};
        p->rateOverTime = 0;
        return p;
    }
    // Runs the loop for `seconds` in its fixed 0.02 s frames.
    void Run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds / 0.02f)); i < n; i++) Engine::Get().Frame(0.02f);
    }
};
}  // namespace

TEST_F(Particles, EmissionCountsFromRateAndBurstsUnderAFixedStep) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleBurst> bursts;
        float duration;
        bool looping;
        float seconds;
        int want;
    } cases[] = {
        {"rate for a second", 10, {}, 5, true, 1.0f, 10},
        {"a fraction carries over", 25, {}, 5, true, 0.5f, 12},
        {"a burst at the start", 0, {{0, 5, 1, 0}}, 5, true, 0.1f, 5},
        {"repeated burst, first cycle only", 0, {{0.5f, 3, 2, 0.1f}}, 5, true, 0.56f, 3},
        {"repeated burst, both cycles", 0, {{0.5f, 3, 2, 0.1f}}, 5, true, 0.66f, 6},
        {"rate and burst together", 10, {{0.2f, 4, 1, 0}}, 5, true, 1.0f, 14},
        {"emission ends with the duration", 20, {}, 0.5f, false, 1.0f, 10},
        {"looping repeats the bursts", 0, {{0.1f, 2, 1, 0}}, 0.5f, true, 1.2f, 6},
        {"no loop, no burst past the end", 0, {{0.1f, 2, 1, 0}}, 0.5f, false, 1.2f, 2},
    };
    for (auto& c : cases) {
        ParticleSystem* p = Make();
        p->rateOverTime = c.rate;
        p->bursts = c.bursts;
        p->duration = c.duration;
        p->looping = c.looping;
        p->Play();
        Run(c.seconds);
        EXPECT_EQ(p->particleCount(), c.want) << c.what;
        DestroyImmediate(p->gameObject());
    }
}

TEST_F(Particles, LifetimeCapAndPlayingState) {
    ParticleSystem* p = Make();
    p->rateOverTime = 50;
    p->startLifetime = {0.2f, 0.2f};
    p->looping = false;
    p->duration = 0.5f;
    p->Play();
    Run(0.4f);
    // Particles live 0.2 s: about ten at a time at 50 a second.
    EXPECT_NEAR(p->particleCount(), 10, 1);
    EXPECT_TRUE(p->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());  // still showing its last particles
    Run(0.3f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());

    ParticleSystem* capped = Make();
    capped->maxParticles = 7;
    capped->Emit(20);
    EXPECT_EQ(capped->particleCount(), 7);
    capped->Clear();
    EXPECT_EQ(capped->particleCount(), 0);
}

TEST_F(Particles, StopKeepsParticlesAndDeactivationClearsThem) {
    ParticleSystem* p = Make();
    p->playOnAwake = true;
    p->rateOverTime = 10;
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);  // plays on becoming active
    EXPECT_TRUE(p->isPlaying());
    Run(1);
    EXPECT_EQ(p->particleCount(), 10);
    p->Stop();
    Run(1);
    EXPECT_EQ(p->particleCount(), 10);  // no new ones, the old ones live on
    EXPECT_FALSE(p->isPlaying());
    p->Emit(2);  // emitting by hand works while stopped
    EXPECT_EQ(p->particleCount(), 12);
    p->gameObject()->SetActive(false);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(Particles, SimulationSpaceGravityAndSeededRepeats) {
    ParticleSystem* local = Make({1, 0});
    ParticleSystem* world = Make({1, 0});
    world->simulationSpace = ParticleSimulationSpace::World;
    for (auto* p : {local, world}) {
        p->shape = ParticleShape::Edge;
        p->shapeRadius = 0;
        p->startSpeed = {1, 1};
        p->Emit(1);
    }
    Run(1);
    // Both moved one unit up from (1, 0); then the emitters move right by 2.
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).y, 1, 1e-3);
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).y, 1, 1e-3);
    local->transform()->SetPosition({3, 0});
    world->transform()->SetPosition({3, 0});
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 3, 1e-3);  // carried along
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 1, 1e-3);  // left where it was

    ParticleSystem* falling = Make();
    falling->gravityModifier = 2;
    falling->transform()->SetLocalEulerAngles({0, 0, 90});  // gravity stays world-down in local space
    falling->Emit(1);
    Run(1);
    Vector2 v = falling->transform()->TransformDirection(falling->particles()[0].velocity);
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.y, -9.81f * 2, 1e-2);

    auto emitPositions = [&](uint64_t seed) {
        Random::InitState(seed);
        ParticleSystem* p = Make();
        p->shape = ParticleShape::Circle;
        p->startSpeed = {1, 4};
        p->startSize = {0.1f, 0.5f};
        p->Emit(5);
        std::vector<float> out;
        for (auto& q : p->particles()) out.insert(out.end(), {q.position.x, q.velocity.y, q.startSize});
        DestroyImmediate(p->gameObject());
        return out;
    };
    EXPECT_EQ(emitPositions(3), emitPositions(3));
    EXPECT_NE(emitPositions(3), emitPositions(4));
}

TEST_F(Particles, ColourAndSizeChangeOverLifeAndDraw) {
    ParticleSystem* p = Make();
    p->startLifetime = {1, 1};
    p->startSize = {0.8f, 0.8f};
    p->startColor = {Color::red(), Color::red()};
    p->colorOverLifetime = Gradient::Linear(Color::white(), {0, 0, 1, 1});  // red fades to black
    p->sizeOverLifetime = Curve::Linear(1, 0.25f);
    p->shapeRadius = 0;
    p->Emit(1);
    Image young = Frame();
    EXPECT_GT(At(young, {0, 0}).r, 200);
    EXPECT_GT(At(young, {0.25f, 0}).r, 50);  // 0.8 wide: a quarter unit out is still on the dot
    Run(0.76f);
    Image old = Frame();
    EXPECT_LT(At(old, {0, 0}).r, 80);         // most of the red gone
    EXPECT_LT(At(old, {0.25f, 0}).r, 5);      // and the dot shrunk to about a quarter
    Bounds b = p->bounds();
    EXPECT_NEAR(b.extents.x, 0.8f * (1 - 0.75f * 0.76f) * 0.5f, 0.02f);
}

// Past half the scene's particle budget new emissions thin in step and stop at the budget; systems
// that must not thin (their particles do something) emit in full whatever the load.
TEST_F(Particles, EmissionsThinUnderTheSceneBudgetUnlessTheyMustNot) {
    struct Case {
        int wanted, live, budget, allowed;
    };
    for (Case c : {Case{40, 0, 100, 40}, Case{40, 50, 100, 40}, Case{40, 75, 100, 20}, Case{40, 99, 100, 1},
                   Case{40, 100, 100, 0}, Case{40, 500, 100, 0}, Case{40, 500, 0, 40}, Case{0, 0, 100, 0}})
        EXPECT_EQ(ParticleSystem::BudgetedCount(c.wanted, c.live, c.budget), c.allowed)
            << c.wanted << " wanted, " << c.live << " live of " << c.budget;

    int saved = ParticleSystem::particleBudget;
    ParticleSystem::particleBudget = 100;
    ParticleSystem* a = Make();
    a->Emit(75);
    ParticleSystem* looks = Make();
    looks->Emit(40);
    EXPECT_EQ(looks->particleCount(), 20);
    EXPECT_EQ(ParticleSystem::LiveParticles(), 95);
    ParticleSystem* needed = Make();
    needed->thinUnderLoad = false;
    needed->Emit(40);
    EXPECT_EQ(needed->particleCount(), 40);
    ParticleSystem::particleBudget = saved;
}
