/*
 * Checks which collider pairs the simulation lets meet, whether the rule comes from an ignored
 * pair, the layer matrix or a joint between two bodies. The usual pattern is to build a ground and
 * some crates, set or change a rule, step frames, then judge by a crate's height or by the hooks
 * logged for it. Layer names and the matrix are global state. Tests that use the matrix by name
 * load the layers first, because its entries refer to layers by those names.
 */
#include <fstream>

#include "physics_fixture.h"
#include "platform/scene/layers.h"

namespace {

class FilterTest : public PhysicsTest {
protected:
    // Layer names outlive the scene, so a test that loaded its own must not pass them on to the
    // next one.
    void TearDown() override {
        PhysicsTest::TearDown();
        Layers::Reset();
    }
    // Drops a crate on the ground and tells whether it came to rest on it.
    bool Lands(RigidBody* crate) {
        Frames(60);
        // A one-unit crate at rest has its centre at 0.5. One that falls through drops about 7
        // units in 60 steps of 0.02 s, so the sign of y is enough to tell them apart. The frames
        // move the whole scene, so crates that are not asked about fall too.
        return crate->position().y > 0;
    }
};

TEST_F(FilterTest, IgnoredPairsPassThroughEachOtherUntilTheyAreNoLonger) {
    BoxCollider* ground = Ground();
    RigidBody* ghost = Crate("Ghost", {-2, 1});
    RigidBody* solid = Crate("Solid", {2, 1});
    Collider* gc = ghost->GetComponent<Collider>();
    std::vector<std::string> log;
    Listen(ghost, log);
    Physics::IgnoreCollision(gc, ground);
    EXPECT_TRUE(Physics::GetIgnoreCollision(ground, gc)) << "either way round";
    EXPECT_FALSE(Physics::GetIgnoreCollision(solid->GetComponent<Collider>(), ground));
    EXPECT_FALSE(Lands(ghost));
    // The solid crate has been falling since the ghost's check, so it is judged after 120 frames
    // rather than 60.
    EXPECT_TRUE(Lands(solid));
    EXPECT_TRUE(log.empty()) << "no contact hooks for an ignored pair";

    // And the other way: no longer ignored, they meet again.
    RigidBody* back = Crate("Back", {0, 1});
    Physics::IgnoreCollision(back->GetComponent<Collider>(), ground);
    // Two steps drop the crate only about a centimetre. It is still well above the ground when the
    // ignore is lifted, so this checks a pair that has not touched yet.
    Frames(2);
    Physics::IgnoreCollision(back->GetComponent<Collider>(), ground, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(back->GetComponent<Collider>(), ground));
    EXPECT_TRUE(Lands(back));
}

TEST_F(FilterTest, IgnoringATouchingPairEndsItsContact) {
    BoxCollider* ground = Ground();
    // Starts with its underside exactly on the ground, so the contact exists before the pair is
    // ignored.
    RigidBody* crate = Crate("Crate", {0, 0.5f});
    std::vector<std::string> log;
    Listen(crate, log);
    Frames(5);
    ASSERT_EQ(Count(log, "Crate.CollisionBegin(Ground)"), 1);
    Physics::IgnoreCollision(crate->GetComponent<Collider>(), ground);
    // The end hook comes out of stepping, not out of the IgnoreCollision call, so frames must run
    // before the log is read.
    Frames(2);
    EXPECT_EQ(Count(log, "Crate.CollisionEnd(Ground)"), 1);
    EXPECT_FALSE(Lands(crate));
}

TEST_F(FilterTest, IgnoredPairsAreForgottenWithTheirColliders) {
    BoxCollider* ground = Ground();
    std::vector<Ref<Collider>> dropped;
    for (int i = 0; i < 3; i++) {
        RigidBody* rb = Crate("C" + std::to_string(i), {float(i) * 2, 1});
        Physics::IgnoreCollision(rb->GetComponent<Collider>(), ground);
        // A Ref reads as false once its collider is destroyed, which a raw pointer could not show.
        dropped.emplace_back(rb->GetComponent<Collider>());
    }
    // The first two crates also ignore each other, so destroying one leaves the other with a
    // partner that is gone, besides the ground they share.
    Physics::IgnoreCollision(dropped[0].Get(), dropped[1].Get());
    // Destroyed while ignoring: their partners must not keep them (destroying those partners
    // afterwards would touch freed colliders).
    DestroyImmediate(dropped[0]->gameObject());
    // A queued destroy takes effect at the end of the frame, so a frame has to run before the Ref
    // is checked. Together with the crate before it, both ways of destroying are covered.
    Destroy(dropped[1]->gameObject());
    Frames(1);
    EXPECT_FALSE(dropped[0]);
    EXPECT_FALSE(dropped[1]);
    EXPECT_TRUE(Physics::GetIgnoreCollision(dropped[2].Get(), ground)) << "the survivor's pair stays";
    DestroyImmediate(ground->gameObject());
    // A new ground is a stranger to the survivor.
    BoxCollider* ground2 = Ground();
    EXPECT_FALSE(Physics::GetIgnoreCollision(dropped[2].Get(), ground2));
    // The last crate goes after the ground it was ignoring, the reverse of the order used for the
    // others.
    DestroyImmediate(dropped[2]->gameObject());
}

TEST_F(FilterTest, LayerMatrixDecidesWhoMeetsAndFollowsLayerChanges) {
    Layers::Load(nlohmann::ordered_json::parse(R"({"layers": {"8": "Player", "9": "isBomb", "14": "Effect"}})"));
    // The names listed under a layer are those it does not collide with. Layers left out of the
    // matrix keep colliding, as Player with Player does below.
    Physics::LoadCollisionMatrix(nlohmann::ordered_json::parse(
        R"({"collisionMatrix": {"Effect": ["Default", "Effect"], "isBomb": ["Player"]}})"));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 14));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(14, 0)) << "symmetric";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    // The mask holds the layers that 14 does meet: all bits set except 0 and 14.
    EXPECT_EQ(Physics::GetLayerCollisionMask(14), ~((1 << 0) | (1 << 14)));

    BoxCollider* ground = Ground();
    RigidBody* effect = Crate("Effect", {-2, 1});
    effect->gameObject()->SetLayer(14);
    RigidBody* player = Crate("Player", {2, 1});
    player->gameObject()->SetLayer(8);
    EXPECT_FALSE(Lands(effect));
    EXPECT_TRUE(Lands(player));
    // A layer changed at run time takes effect by the next step, touching contacts included.
    ground->gameObject()->SetLayer(9);
    EXPECT_FALSE(Lands(player)) << "the ground turned into a layer players pass through";
    // Changing the matrix at run time too.
    RigidBody* late = Crate("Late", {6, 1});
    late->gameObject()->SetLayer(8);
    // The ground is still in layer 9, which players have just fallen through. Lifting the rule for
    // 8 and 9 is what lets this crate land.
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_TRUE(Lands(late));
}

TEST_F(FilterTest, AShapeMeetsWhatItsLayerMeetsNowNotWhatItsLayerMetWhenItWasMade) {
    // Effect passes through Default; each crate's shape is made in one layer and its object moves
    // to another while it falls, before it reaches the ground.
    Layers::Load(nlohmann::ordered_json::parse(R"({"layers": {"8": "Player", "14": "Effect"}})"));
    Physics::LoadCollisionMatrix(nlohmann::ordered_json::parse(R"({"collisionMatrix": {"Effect": ["Default"]}})"));
    Ground();
    struct Case {
        int made, then;
        bool lands;
    };
    // In the first two cases the old and new layers give opposite results, so a filter kept from
    // creation would fail. The last case never changes layer and shows that Effect does fall
    // through.
    const Case cases[] = {{14, 0, true}, {0, 14, false}, {14, 8, true}, {8, 14, false}, {14, 14, false}};
    std::vector<RigidBody*> crates;
    for (size_t i = 0; i < std::size(cases); i++) {
        SceneObject* o = Make("Crate", {3.0f * float(i) - 6, 1.5f});
        // The layer must be set before the collider is added, or the shape would be made in the
        // default layer.
        o->SetLayer(cases[i].made);
        o->AddComponent<BoxCollider>();
        crates.push_back(o->AddComponent<RigidBody>());
    }
    // Five steps fall about 0.06 units, so the crates are still in the air when their layers
    // change.
    Frames(5);
    for (size_t i = 0; i < crates.size(); i++) crates[i]->gameObject()->SetLayer(cases[i].then);
    Frames(60);
    for (size_t i = 0; i < crates.size(); i++)
        EXPECT_EQ(crates[i]->position().y > 0, cases[i].lands) << cases[i].made << " then " << cases[i].then;
}

TEST_F(FilterTest, CollisionMatrixRejectsWhatItCannotRead) {
    Layers::Load(nlohmann::ordered_json::parse(R"({"layers": {"8": "Player"}})"));
    struct Case {
        const char* json;
        const char* pointer;
    };
    // Covers an unknown layer as a key, an unknown layer inside a list, a value that is not a list
    // and a matrix that is not an object. The pointer must name the exact spot, down to the list
    // index.
    for (Case c : {Case{R"({"collisionMatrix": {"Playr": ["Default"]}})", "/collisionMatrix/Playr"},
                   Case{R"({"collisionMatrix": {"Player": ["Nope"]}})", "/collisionMatrix/Player/0"},
                   Case{R"({"collisionMatrix": {"Player": "Default"}})", "/collisionMatrix/Player"},
                   Case{R"({"collisionMatrix": ["Player"]})", "/collisionMatrix"}}) {
        SCOPED_TRACE(c.json);
        try {
            Physics::LoadCollisionMatrix(nlohmann::ordered_json::parse(c.json));
            // Reached only when the load did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_EQ(e.file(), "ProjectSettings.json");
        }
    }
    // Loading resets the matrix: nothing authored, everything collides.
    Physics::IgnoreLayerCollision(3, 4);
    Physics::LoadCollisionMatrix(nlohmann::ordered_json::parse(R"({"collisionMatrix": {}})"));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
}

TEST_F(FilterTest, TheProjectSettingsMatrixLoads) {
    std::ifstream in(std::string(SANDBOX_SOURCE_ASSETS) + "/ProjectSettings.json");
    auto settings = nlohmann::ordered_json::parse(in);
    // The matrix refers to layers by name, so the names from the same settings must be in place
    // first.
    Layers::Load(settings);
    EXPECT_NO_THROW(Physics::LoadCollisionMatrix(settings));
}

TEST_F(FilterTest, PartsJoinedByAJointDoNotCollideUnlessAskedTo) {
    // Two overlapping crates joined by a hinge: apart from the joint they would push each other away.
    Physics::SetGravity({0, 0});
    RigidBody* a = Crate("A", {0, 0});
    RigidBody* b = Crate("B", {0.5f, 0});
    auto* hinge = b->gameObject()->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(a);
    std::vector<std::string> log;
    Listen(a, log);
    Frames(10);
    EXPECT_TRUE(log.empty());
    // The joint is already live here, so the change must reach an existing pair: the crates
    // overlap by half a unit and start touching within two frames.
    hinge->SetEnableCollision(true);
    Frames(2);
    EXPECT_EQ(Count(log, "A.CollisionBegin(B)"), 1);
}

}  // namespace
