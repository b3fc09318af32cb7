// World settings, the layer collision matrix and ignored pairs.
#include <algorithm>

#include "platform/base/resets.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"
#include "platform/scene/layers.h"
#include "platform/scene/reflect.h"

namespace Physics {

Vector2 gravity() { return FromB2(PhysicsWorld::Get().world().GetGravity()); }

// Gravity is held twice, in the Box2D world and in ParticleSystem::gravity. Both are written here
// so the two values agree, while gravity() reads back only the world's.
void SetGravity(Vector2 g) {
    b2World& w = PhysicsWorld::Get().world();
    w.SetGravity(ToB2(g));
    ParticleSystem::gravity = g;
    // Resting bodies would not notice the change.
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

int velocityIterations() { return PhysicsWorld::Get().velocityIterations; }
int positionIterations() { return PhysicsWorld::Get().positionIterations; }

// Each count is raised to at least 1, so SetIterations(0, 4) stores 1 and 4.
void SetIterations(int velocity, int position) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.velocityIterations = std::max(1, velocity);
    w.positionIterations = std::max(1, position);
}

bool queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().queriesHitTriggers = hit; }

// The matrix records which layers collide, so the flag is negated on its way in. Box2D does not
// ask the filter again about an existing contact until it is flagged, hence the refilter after the
// change.
void IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SetLayersCollide(a, b, !ignore);
    w.RefilterAll();
}

bool GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::Get().LayersCollide(a, b); }

int GetLayerCollisionMask(int layer) { return PhysicsWorld::Get().LayerMask(layer); }

void LoadCollisionMatrix(const nlohmann::ordered_json& settings) {
    static const std::string file = "ProjectSettings.json";
    PhysicsWorld& w = PhysicsWorld::Get();
    // The file names only the exceptions, so each pair starts out colliding. A pair that an
    // earlier load switched off and the new settings no longer list collides again.
    for (int a = 0; a < 32; a++)
        for (int b = 0; b < 32; b++) w.SetLayersCollide(a, b, true);
    auto it = settings.find("collisionMatrix");
    if (it != settings.end()) {
        if (!it->is_object())
            throw LoadError(file, "/collisionMatrix", "an object of layer name -> layer names it does not collide with");
        // Resolves a name or throws with the JSON pointer of the offending entry; a negative index
        // means the name is unknown.
        auto layerOf = [&](const std::string& name, const std::string& pointer) {
            int l = Layers::NameToLayer(name);
            if (l < 0) throw LoadError(file, pointer, "a layer named in ProjectSettings, got '" + name + "'");
            return l;
        };
        // A row "Water": ["Player", "UI"] switches off Water with Player and Water with UI. A bad
        // second name there is reported at /collisionMatrix/Water/1.
        for (auto row = it->begin(); row != it->end(); ++row) {
            std::string at = "/collisionMatrix/" + row.key();
            int a = layerOf(row.key(), at);
            if (!row->is_array()) throw LoadError(file, at, "a list of layer names");
            for (size_t i = 0; i < row->size(); i++) {
                const auto& name = (*row)[i];
                std::string ai = at + "/" + std::to_string(i);
                if (!name.is_string()) throw LoadError(file, ai, "a layer name");
                w.SetLayersCollide(a, layerOf(name.get<std::string>(), ai), false);
            }
        }
    }
    // Needed even when the key is absent, because the reset above may itself have changed pairs.
    w.RefilterAll();
}

void IgnoreCollision(Collider* a, Collider* b, bool ignore) { PhysicsWorld::Get().SetIgnored(a, b, ignore); }

bool GetIgnoreCollision(const Collider* a, const Collider* b) {
    return a && b && PhysicsWorld::Get().IsIgnored(a, b);
}

void Simulate(float dt) { PhysicsWorld::Get().Step(dt); }

bool mergeStatics() { return PhysicsWorld::Get().mergeStatics; }
void SetMergeStatics(bool on) { PhysicsWorld::Get().mergeStatics = on; }

ContactCounts CountContacts() {
    ContactCounts n;
    for (b2Contact* c = PhysicsWorld::Get().world().GetContactList(); c; c = c->GetNext()) {
        // Box2D also lists contacts whose bounding boxes overlap while the shapes stay apart.
        if (!c->IsTouching()) continue;
        n.touching++;
        // The bool adds 0 or 1, so a contact counts once however its bodies are ordered.
        n.withStatic += c->GetFixtureA()->GetBody()->GetType() == b2_staticBody ||
                        c->GetFixtureB()->GetBody()->GetType() == b2_staticBody;
    }
    return n;
}

int MergedPieceCount() { return PhysicsWorld::Get().chunks().pieceCount(); }

void ResetSettings() { PhysicsWorld::Get().ResetSettings(); }

}  // namespace Physics

namespace {
// The initializer is here for its side effect of registering the reset; the constant itself is not
// read.
[[maybe_unused]] const bool kResetJoined = Resets::Join("physics settings", [] { Physics::ResetSettings(); });
}  // namespace
