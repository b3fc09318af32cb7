/*
 * Emits, moves and draws the particles of one system. Each frame Update calls Simulate, which ages
 * and removes particles, then emits from the rate and the bursts through Emit and Spawn; Draw
 * turns what is left into one batch of quads. Particles stay in their simulation space, and
 * WorldPosition converts them for bounds and drawing. All systems share the live_ count, which
 * Emit reads to thin new particles under load, so code that adds or removes particles has to
 * adjust it by the same number.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/base/random.h"
#include "platform/render/enclosing_rect.h"
#include "platform/render/render_context.h"
#include "platform/time/time.h"

namespace {
// A soft round dot for systems without a sprite.
Texture* DefaultDot() {
    static std::shared_ptr<Texture> dot = [] {
        constexpr int n = 32;
        auto t = Texture::Create(n, n);
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++) {
                float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                // Solid out to half the radius, then fading to clear at the rim: at distance 0.75
                // the alpha is (1 - 0.75) * 2 = 0.5.
                float a = Mathf::Clamp01((1.0f - std::sqrt(dx * dx + dy * dy)) * 2.0f);
                t->SetPixel(x, y, {1, 1, 1, a});
            }
        t->name = "particle dot";
        return t;
    }();
    return dot.get();
}
}  // namespace

void ParticleSystem::Play() {
    // Calling this while playing leaves the clock alone. After Stop it starts a new cycle, and
    // particles still living stay.
    if (playing_) return;
    playing_ = emitting_ = true;
    clock_ = 0;
    rateCarry_ = 0;
}

// Update goes on calling Simulate, which ages the remaining particles without emitting.
void ParticleSystem::Stop() { playing_ = emitting_ = false; }

void ParticleSystem::Clear() {
    live_ -= int(particles_.size());
    particles_.clear();
}

ParticleSystem::~ParticleSystem() { live_ -= int(particles_.size()); }

int ParticleSystem::BudgetedCount(int wanted, int live, int budget) {
    if (budget <= 0 || wanted <= 0) return std::max(wanted, 0);
    int half = budget / 2;
    if (live <= half) return wanted;
    if (live >= budget) return 0;
    // With a budget of 2000 and 1500 live, a wish for 10 gives 10 * 500 / 1000 = 5. Rounding up
    // lets even a single particle through until the budget is full.
    return int(std::ceil(double(wanted) * double(budget - live) / double(budget - half)));
}

void ParticleSystem::Emit(int count) {
    // What thinning or maxParticles cuts is dropped, not owed: Simulate has already taken it off
    // rateCarry_.
    if (thinUnderLoad && count > 0) count = BudgetedCount(count, LiveParticles(), particleBudget);
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; i++) Spawn();
}

void ParticleSystem::Spawn() {
    Particle p;
    // The floor gives a zero or negative lifetime a valid age of 0 at birth.
    p.startLifetime = p.remainingLifetime = std::max(startLifetime.Sample(), 1e-4f);
    float speed = startSpeed.Sample();
    p.startSize = startSize.Sample();
    p.rotation = startRotation.Sample();
    p.startColor = startColor.Sample();
    Vector2 pos, dir = Vector2::up();
    switch (shape) {
        case ParticleShape::Circle:
            pos = Random::InsideUnitCircle() * shapeRadius;
            // A point at the very centre has no outward direction, so it gets a random one.
            dir = pos.SqrMagnitude() > 1e-12f ? pos.Normalized() : Random::OnUnitCircle();
            break;
        case ParticleShape::Cone:
            pos = {Random::Range(-shapeRadius, shapeRadius), 0};
            dir = Vector2::Rotate(Vector2::up(), Random::Range(-shapeAngle, shapeAngle));
            break;
        case ParticleShape::Edge: pos = {Random::Range(-shapeRadius, shapeRadius), 0}; break;
    }
    // World particles take the object's transform once, at birth, and then move independently of
    // it. Local ones are converted whenever they are shown, so they follow the object.
    if (simulationSpace == ParticleSimulationSpace::World) {
        pos = transform()->TransformPoint(pos);
        dir = transform()->TransformDirection(dir);
    }
    p.position = pos;
    p.velocity = dir * speed;
    particles_.push_back(p);
    live_++;
}

void ParticleSystem::EmitBursts(double from, double to) {
    for (const ParticleBurst& b : bursts)
        for (int k = 0; k < std::max(b.cycles, 1); k++) {
            double at = double(b.time) + double(k) * double(b.interval);
            // The range includes its start but not its end, so a burst that falls on the border of
            // two steps fires once, in the later one.
            if (at >= from && at < to) Emit(b.count);
        }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) return;
    Vector2 g = gravity * gravityModifier;
    // Gravity is a world vector, while local particles keep their velocity in the object's own
    // space.
    if (simulationSpace == ParticleSimulationSpace::Local) g = transform()->InverseTransformDirection(g);
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so the dead free their places under maxParticles and the
    // budget. Newborns are neither moved nor aged until the next step.
    live_ -= int(std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; }));

    if (emitting_) {
        double from = clock_, to = clock_ + dt;
        // Without looping, emission ends at `duration`.
        double emitting = looping ? dt : std::max(0.0, std::min(to, double(duration)) - from);
        rateCarry_ += double(rateOverTime) * emitting;
        // Fractions wait for later steps: at 10 per second and steps of 0.016 s each adds 0.16, so
        // the seventh reaches 1.12, emits one and keeps 0.12. The small addition counts a sum just
        // short of a whole number as whole, and the clamp below stops the carry from going
        // negative.
        int n = int(std::floor(rateCarry_ + 1e-6));
        rateCarry_ = std::max(0.0, rateCarry_ - n);
        Emit(n);
        // A long step can cross several cycles. With a duration of 1, a clock at 0.9 and a step of
        // 2.3, bursts run over 0.9 to 1, twice over 0 to 1, then over 0 to 0.2. A duration of 0
        // must stay out, as `to` would never shrink.
        while (duration > 0 && to >= double(duration)) {
            EmitBursts(from, duration);
            if (!looping) {
                emitting_ = false;
                to = duration;
                break;
            }
            from = 0;
            to -= duration;
        }
        if (emitting_) EmitBursts(from, to);
        clock_ = to;
    }
    // A run that ends by itself counts as playing until its last particle is gone, so Play does
    // nothing before then.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Vector2 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::Local ? transform()->TransformPoint(p.position) : p.position;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    // Also takes these particles off the shared count, so a disabled system uses none of the
    // budget.
    Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {transform()->position(), {}};
    float size = 0;
    // The rectangle below encloses only the centres, so the largest current size supplies the
    // margin.
    for (const Particle& p : particles_) size = std::max(size, p.startSize * sizeOverLifetime.Evaluate(p.normalizedAge()));
    Rect r = EnclosingRect(std::span<const Particle>(particles_), [this](const Particle& p) { return WorldPosition(p); });
    return ToBounds(r, transform()->position().z, size * 0.5f);
}

void ParticleSystem::Draw(RenderContext& cx) {
    if (particles_.empty()) return;
    Texture* tex = sprite && sprite->texture ? sprite->texture.get() : DefaultDot();
    Rect uv = sprite && sprite->texture ? sprite->uvRect() : Rect{0, 0, 1, 1};
    // A particle's size is its width; the height follows the sprite's proportions.
    float aspect = sprite && sprite->rect.width > 0 ? sprite->rect.height / sprite->rect.width : 1.0f;
    const Affine2& view = cx.worldToScreen();
    float pixels = std::sqrt(view.a * view.a + view.b * view.b);  // screen pixels per world unit
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        float t = p.normalizedAge();
        float half = p.startSize * sizeOverLifetime.Evaluate(t) * pixels * 0.5f;
        if (half <= 0) continue;
        Vector2 c = view.Apply(WorldPosition(p));
        // Screen y grows downward, so a counter-clockwise world turn is a negative screen angle.
        // The plain dot looks the same at any turn, and an upright picture skips the turning blit.
        float turn = sprite && sprite->texture ? -p.rotation : 0.0f;
        // These are half-axes from the centre to the right and top sides; the y is negative
        // because up is toward smaller screen y.
        Vector2 ax = Vector2::Rotate({half, 0}, turn), ay = Vector2::Rotate({0, -half * aspect}, turn);
        Color32 col(p.startColor * colorOverLifetime.Evaluate(t));
        auto q = Draw::QuadVertices({c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay}, uv, col);
        // The quad's indices count from its own first corner, so they are shifted by the vertices
        // already in the batch: the third quad starts at 8.
        int base = int(v.size());
        v.insert(v.end(), q.begin(), q.end());
        for (int i : Draw::QuadIndices) idx.push_back(base + i);
    }
    cx.Submit(*this, tex, v, idx);
}

REFLECT_STRUCT(ParticleBurst, FIELD(time), FIELD(count), FIELD(cycles), FIELD(interval));
REFLECT(ParticleSystem, RenderComponent, FIELD(duration), FIELD(looping), FIELD(playOnAwake), FIELD(startLifetime),
        FIELD(startSpeed), FIELD(startSize), FIELD(startRotation), FIELD(startColor), FIELD(gravityModifier),
        FIELD(simulationSpace), FIELD(maxParticles), FIELD(rateOverTime), FIELD(bursts), FIELD(shape),
        FIELD(shapeAngle), FIELD(shapeRadius), FIELD(colorOverLifetime), FIELD(sizeOverLifetime), FIELD(sprite),
        FIELD(thinUnderLoad),
        METHOD(Play), METHOD(Stop), METHOD(Clear), METHOD(Emit));
