#pragma once
// Particles: small pictures emitted over time and in bursts, moving with their start speed and
// gravity, fading and growing or shrinking over their life, drawn as one batch.
//
// Emission runs on the system's own clock (0 to duration, again when looping): rateOverTime
// particles per second, plus each burst's count at its time (and `cycles` times, `interval` apart).
// Shapes: Circle emits from inside a circle of shapeRadius outward; Cone from a base of width
// 2 * shapeRadius along local +y, spread up to shapeAngle degrees either side; Edge from a segment
// of length 2 * shapeRadius along local x, straight along local +y. Random draws use the engine's
// random source, so a seeded run emits the same particles.
#include <vector>

#include "platform/render/curve.h"
#include "platform/render/render_component.h"
#include "platform/render/sprite.h"

enum class ParticleSimulationSpace { Local, World };
REFLECT_ENUM(ParticleSimulationSpace, Local, World)
enum class ParticleShape { Circle, Cone, Edge };
REFLECT_ENUM(ParticleShape, Circle, Cone, Edge)

struct ParticleBurst {
    float time = 0;
    int count = 1;
    int cycles = 1;
    float interval = 0.01f;
};

struct Particle {
    Vector2 position;     // in the system's simulation space
    Vector2 velocity;     // units per second, same space
    float rotation = 0;   // degrees
    float startSize = 1;  // world units
    Color startColor;
    float startLifetime = 1;
    float remainingLifetime = 1;
    // Fraction of its life gone, 0 at birth.
    float normalizedAge() const { return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

class ParticleSystem : public RenderComponent {
public:
    // Main.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;  // plays each time it becomes active
    FloatRange startLifetime{5, 5};
    FloatRange startSpeed{5, 5};
    FloatRange startSize{1, 1};
    FloatRange startRotation{0, 0};
    ColorRange startColor;
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;
    float shapeRadius = 1;
    // Over the particle's life (t from 0 at birth to 1 at death), multiplying the start values.
    Gradient colorOverLifetime;
    Curve sizeOverLifetime;
    // The picture of one particle; a soft round dot when unset.
    SpritePtr sprite;

    // World gravity the modifier scales; the physics layer keeps it in step with its own.
    static inline Vector2 gravity{0, -9.81f};

    // Looks only: once the scene's live particles pass half the budget, new emissions of systems
    // that thin under load shrink in step, and stop at the budget, so a chain of blasts costs a
    // bounded amount to draw. Systems whose particles do something (trigger events) never thin.
    bool thinUnderLoad = true;
    static inline int particleBudget = 2000;  // 0: no budget
    // Live particles of every system.
    static int LiveParticles() { return live_; }
    // How many of `wanted` may be emitted with `live` particles out of `budget`.
    static int BudgetedCount(int wanted, int live, int budget);

    ~ParticleSystem() override;

    void Play();
    // Stops emitting; living particles go on until their life ends.
    void Stop();
    void Clear();
    // Emits now, whether playing or not, up to maxParticles.
    void Emit(int count);
    // Advances emission and particles by dt seconds (the loop does it each frame).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return float(clock_); }

    // The living particles, oldest first; the physics layer reads and edits them (trigger events).
    std::vector<Particle>& particles() { return particles_; }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector2 WorldPosition(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    Bounds bounds() const override;
    void Draw(RenderContext& cx) override;

private:
    void EmitBursts(double from, double to);
    void Spawn();
    std::vector<Particle> particles_;
    static inline int live_ = 0;  // the particles_ of every system together
    bool playing_ = false, emitting_ = false;
    double clock_ = 0;
    double rateCarry_ = 0;
};
