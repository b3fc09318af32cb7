// The two cheap signals the physics layer reads off the core every step: whether anything waits
// to be destroyed at the end of the frame, and whether an object's layer, tag or components
// changed.
#include "physics_fixture.h"

namespace {

class Marker : public Component {};

TEST_F(PhysicsTest, DestroyPendingHoldsFromDestroyUntilTheFrameEnds) {
    SceneObject* a = Make("A", {0, 0});
    SceneObject* b = Make("B", {0, 0});
    World& w = World::Get();
    EXPECT_FALSE(w.destroyPending());
    Destroy(a, 5);  // later: not pending now
    EXPECT_FALSE(w.destroyPending());
    Destroy(b);
    EXPECT_TRUE(w.destroyPending());
    EXPECT_TRUE(b->IsDestroyQueued());
    Frames(1);
    EXPECT_FALSE(w.destroyPending()) << "cleared once the queue ran";
    Engine::Get().SetDeterministic(true, 1, 3);
    Frames(5);  // a's time comes: it goes without ever having been pending
    EXPECT_FALSE(w.destroyPending());
    EXPECT_TRUE(SceneObject::Find("A") == nullptr);
    SceneObject* c = Make("C", {0, 0});
    Destroy(c);
    Engine::Get().Reset();
    EXPECT_FALSE(World::Get().destroyPending()) << "a reset forgets it";
}

TEST_F(PhysicsTest, StateVersionMovesWithLayerTagAndComponents) {
    SceneObject* o = Make("O", {0, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    Marker* m = nullptr;
    std::vector<Step> steps = {
        {"layer", [&] { o->SetLayer(3); }, true},
        {"tag", [&] { o->SetTag("Player"); }, true},
        {"a component added", [&] { m = o->AddComponent<Marker>(); }, true},
        {"a component disabled", [&] { m->SetEnabled(false); }, false},
        {"moved", [&] { o->transform()->SetPosition({3, 3, 0}); }, false},
        {"a component destroyed", [&] { DestroyImmediate(m); }, true},
    };
    for (const Step& s : steps) {
        uint32_t before = o->stateVersion();
        s.change();
        EXPECT_EQ(o->stateVersion() != before, s.moves) << s.what;
    }
}

}  // namespace
