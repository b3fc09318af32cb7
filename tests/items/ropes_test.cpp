// Ropes, spring links, rod links, the hook launcher and rope bridges on bare crates and on the
// shipped templates: what they tie, what they refuse, and how they let go.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "fight_world.h"
#include "interface_panel.h"
#include "items/ropes/destroy_rope.h"
#include "items/ropes/rope_bridge.h"
#include "items/ropes/rope_script.h"
#include "items/ropes/solids_link_ver2.h"
#include "items/ropes/throwhook.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/line_renderer.h"
#include "platform/base/log.h"
#include "platform/render/sprite_renderer.h"
#include "units/listening_event.h"

namespace {
// Each test sets out crates and ledges in the fight world, takes a rope, link, launcher or bridge
// from the shipped templates with Make, and ties it through Init, OnInit, Throw or plain contact.
// Frames and Seconds then let the physics run before joints, nodes and positions are checked.
// Nodes and planks are counted over the whole world by name, so pieces left behind by a refused or
// torn down item show up in Count.
class Ropes : public FightWorld {
protected:
    // A 0.4 box with a body; pinned ones hold still.
    Collider* Crate(Vector2 at, bool pinned = false, const std::string& name = "Crate") {
        SceneObject* o = SceneObject::Create(name);
        o->transform()->SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<RigidBody>();
        if (pinned) rb->SetBodyType(RigidBodyType::Kinematic);
        // The comma drops what SetSize returns and the collider is fetched again, which gives the
        // function its return value. The box reaches 0.2 from its centre, so crates tied one apart
        // are 0.6 apart edge to edge.
        return o->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f}), o->GetComponent<BoxCollider>();
    }
    // A ledge of static ground, its top at `top`.
    Collider* Ledge(float left, float right, float top) {
        SceneObject* o = SceneObject::Create("Ledge");
        o->SetLayer(Layers::NameToLayer("Ground"));
        // The box is 1 tall, so its centre sits half a unit under the top: Ledge(-2, 2, 6) is
        // centred at (0, 5.5) and has its underside at y = 5. It gets no RigidBody, so a rope tied
        // to it has no body at that end.
        o->transform()->SetPosition({(left + right) / 2, top - 0.5f, 0});
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize({right - left, 1});
        return c;
    }
    static Vector2 At(const Collider* c) {
        Vector3 p = c->transform()->position();
        return {p.x, p.y};
    }
    static RigidBody* Body(const Collider* c) { return c->attachedRigidbody(); }
    // Ties at the collider's centre, so the rope's length is the distance between centres, not
    // between edges.
    static RopeHold Hold(Collider* c) { return RopeHold::At(c, At(c)); }
    // Spawns an item and returns its T. A failed spawn is recorded without stopping the test, and
    // the result is then null, as it is when the item has no T, so callers assert on it before
    // use.
    template <typename T> T* Make(const std::string& code, Vector2 at = {0, 5}) {
        auto d = bm->SpamItem(code, {at.x, at.y, 0});
        EXPECT_TRUE(d) << code;
        return d ? d->Go->GetComponent<T>() : nullptr;
    }
    RopeScript* Rope(const std::string& code = "Rope") { return Make<RopeScript>(code); }
    // Live bodies in play whose object's name starts with `name`.
    static size_t Count(const std::string& name) {
        size_t n = 0;
        // Asking rfind to look from position 0 makes this a prefix test. Objects already queued
        // for destruction are left out, so the count is right before the frame that removes them.
        for (SceneObject* root : World::Get().AllRoots())
            for (RigidBody* rb : root->GetComponentsInChildren<RigidBody>())
                if (rb->gameObject()->name().rfind(name, 0) == 0 && !rb->gameObject()->IsDestroyQueued()) n++;
        return n;
    }
    // A null pointer counts as out of play, and so does an object that still exists but is
    // switched off, as a rope waiting in its pool is.
    static bool InPlay(const Component* c) { return c && c->gameObject()->activeInHierarchy() && !c->IsDestroyQueued(); }
};

TEST_F(Ropes, TheNodeCountRuleRoundsHalvesToEven) {
    struct Case {
        float length, spacing;
        int n;
    };
    // Four lengths fall on a half: 0.1 / 0.2 = 0.5 gives 0, 0.3 / 0.2 = 1.5 gives 2, 0.5 / 0.2 =
    // 2.5 gives 2 and 0.7 / 0.2 = 3.5 gives 4. Rounding halves up would turn the 0 into 1 and the
    // first 2.5 into 3.
    for (Case c : {Case{1.0f, 0.2f, 5}, {0.5f, 0.2f, 2}, {0.3f, 0.2f, 2}, {0.7f, 0.2f, 4}, {0.1f, 0.2f, 0},
                   {10, 0.2f, 50}, {1.25f, 0.25f, 5}})
        EXPECT_EQ(RopeScript::NodeCount(c.length, c.spacing), c.n) << c.length << " / " << c.spacing;
}

TEST_F(Ropes, ARopeBetweenTwoCratesOneApartHasThreeNodesAndHoldsBoth) {
    Collider* top = Crate({0, 4}, true, "Top");
    Collider* hung = Crate({1, 4}, false, "Hung");
    RopeScript* rope = Rope();
    ASSERT_TRUE(rope);
    ASSERT_TRUE(rope->Init(Hold(top), Hold(hung), 0.2f));
    // From the end body through the nodes to the start body: n = 5, so 3 nodes of its own.
    ASSERT_EQ(rope->node.size(), 5u);
    // The list runs backwards from Init's arguments: the second hold's body comes first and the
    // first hold's body last. The line's points follow the same order.
    EXPECT_EQ(rope->node.front().Get(), Body(hung));
    EXPECT_EQ(rope->node.back().Get(), Body(top));
    EXPECT_EQ(rope->Begin.Get(), Body(top));
    EXPECT_EQ(Count("RopeNode"), 3u);
    // Five bodies in a row are linked by four joints, one between each pair of neighbours.
    ASSERT_EQ(rope->joint2DAddeds.size(), 4u);
    Frames(1);
    for (const Ref<Joint>& j : rope->joint2DAddeds) {
        ASSERT_TRUE(j);
        EXPECT_TRUE(j->InWorld()) << "a joint to its own body never enters the world";
        EXPECT_NE(j->connectedBody(), j->attachedRigidbody());
        EXPECT_TRUE(j->connectedBody()) << "every link holds a body, none the world";
    }
    // The crate starts level with the pinned one, so it swings like a pendulum and needs time to
    // settle below it.
    Seconds(3);
    // The crate swung down under the pinned one and hangs at the rope's length, not on the floor.
    Vector2 d = At(hung) - At(top);
    EXPECT_LT(d.y, -0.8f);
    EXPECT_NEAR(d.Magnitude(), 1.0f, 0.12f);
    // At rest the crate should be near y = 3, one rope length under 4. Anything under 2.5 would
    // mean the rope stretched badly or let go.
    EXPECT_GT(At(hung).y, 2.5f);
    // The line runs from hook to hook through the nodes.
    ASSERT_EQ(rope->lineRenderer->positionCount(), 5);
    Vector3 first = rope->lineRenderer->GetPosition(0), last = rope->lineRenderer->GetPosition(4);
    EXPECT_NEAR(first.x, At(hung).x, 1e-3f);
    EXPECT_NEAR(first.y, At(hung).y, 1e-3f);
    EXPECT_NEAR(last.x, 0, 1e-3f);
    EXPECT_NEAR(last.y, 4, 1e-3f);
}

TEST_F(Ropes, ARopeHoldsItsEndsAtTheHitPointsAndAShortOneHasNoNodes) {
    Collider* top = Crate({0, 4}, true, "Top");
    Collider* hung = Crate({0.5f, 4}, false, "Hung");
    RopeScript* rope = Rope();
    // Held at their near corners, 0.5 - 0.4 = 0.1 apart, then the short rope of 0.5.
    ASSERT_TRUE(rope->Init(RopeHold::At(top, {0.2f, 4.2f}), RopeHold::At(hung, {0.3f, 4.2f}), 0.2f));
    // NodeCount gives 0 for a length of 0.1, yet both end bodies are still listed, and a single
    // joint ties them directly.
    ASSERT_EQ(rope->node.size(), 2u);
    ASSERT_EQ(rope->joint2DAddeds.size(), 1u);
    auto* j = dynamic_cast<SpringJoint*>(rope->joint2DAddeds[0].Get());
    ASSERT_TRUE(j);
    // The joint sits on the end crate and connects to the start crate, with anchors in each one's
    // own space: 0.3 - 0.5 = -0.2 and 4.2 - 4 = 0.2 for the hung crate, 0.2 - 0 = 0.2 for the
    // pinned one.
    EXPECT_NEAR(j->anchor().x, -0.2f, 1e-4f) << "the hung crate is held at its left top corner";
    EXPECT_NEAR(j->anchor().y, 0.2f, 1e-4f);
    EXPECT_NEAR(j->connectedAnchor().x, 0.2f, 1e-4f) << "the pinned one at its right top corner";
    EXPECT_NEAR(j->distance(), 0.1f, 1e-4f);
    EXPECT_EQ(Count("RopeNode"), 0u);

    RopeScript* half = Rope();
    Collider* a = Crate({3, 4}, true), *b = Crate({3.5f, 4});
    ASSERT_TRUE(half->Init(Hold(a), Hold(b), 0.2f));
    EXPECT_EQ(half->node.size(), 2u) << "0.5 apart: 2.5 rounds to 2, no node of its own";
}

TEST_F(Ropes, ARopeNeverStartsWithoutTwoDifferentEndsOrPastItsLength) {
    Collider* a = Crate({0, 4}, true);
    Collider* b = Crate({1, 4});
    // Two colliders on one body, centred at x = 2.7 and 3.3. At 0.6 apart the rope would have n =
    // 3, so it is the shared body, not a short length, that must cause the refusal.
    SceneObject* two = SceneObject::Create("TwoBoxes");
    two->transform()->SetPosition({3, 4, 0});
    two->AddComponent<RigidBody>();
    auto* left = two->AddComponent<BoxCollider>();
    left->SetOffset({-0.3f, 0});
    auto* right = two->AddComponent<BoxCollider>();
    right->SetOffset({0.3f, 0});
    // The distance gives n = MaxNodes + 4. Even without the two end entries that is MaxNodes + 2,
    // still over the limit.
    Collider* far = Crate({0, 4 + 0.2f * (RopeScript::MaxNodes + 4)}, true);
    // Close to the other ground hold: about 0.4 apart, so n = 2 and the rope would have no node of
    // its own. With no body at either end, a joint would have nothing to move.
    Collider* ground2 = Ledge(-0.8f, 0, -0.9f);
    struct Case {
        const char* what;
        RopeHold begin, end;
        float distance;
    };
    // Default holds stand for a missing end. NAN has a row of its own because every ordered
    // comparison with it is false, so a check such as distance <= 0 would let it pass.
    const Case cases[] = {
        {"no start", {}, Hold(b), 0.2f},
        {"no end", Hold(a), {}, 0.2f},
        {"one collider at both ends", Hold(a), RopeHold::At(a, {0.1f, 4}), 0.2f},
        {"two colliders of one body", RopeHold::At(left, {2.7f, 4}), RopeHold::At(right, {3.3f, 4}), 0.2f},
        {"more nodes than a rope has", Hold(a), Hold(far), 0.2f},
        {"ground to ground with no node between", RopeHold::Find({-1, -1.05f}, 0.2f), RopeHold::At(ground2, {-0.6f, -1}), 0.2f},
        {"spacing of nothing", Hold(a), Hold(b), 0},
        {"spacing not a number", Hold(a), Hold(b), NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RopeScript* rope = Rope();
        EXPECT_FALSE(rope->Init(c.begin, c.end, c.distance));
        EXPECT_FALSE(rope->built());
        EXPECT_TRUE(rope->node.empty());
        EXPECT_TRUE(rope->joint2DAddeds.empty());
        GameObjectExtension::Despawn(rope->gameObject());
    }
    // A refusal must leave nothing half built: no nodes in the world and no joints on the crates
    // that were offered as ends.
    EXPECT_EQ(Count("RopeNode"), 0u);
    EXPECT_TRUE(a->GetComponents<Joint>().empty());
    EXPECT_TRUE(b->GetComponents<Joint>().empty());
    // Built once, a rope does not take a second pair of ends.
    RopeScript* rope = Rope();
    ASSERT_TRUE(rope->Init(Hold(a), Hold(b), 0.2f));
    // The second call has valid ends, just swapped, so it is refused because the rope is already
    // built. The first tie must stay as it was, with its five entries.
    EXPECT_FALSE(rope->Init(Hold(b), Hold(a), 0.2f));
    EXPECT_EQ(rope->node.size(), 5u);
}

TEST_F(Ropes, ARopeWhoseEndGoesDropsWholeAndLeavesTheOtherEndFree) {
    struct Case {
        const char* how;
        void (*kill)(Collider* end);
        bool destroyRope = false;  // the end carries a DestroyRope
    };
    const Case cases[] = {
        {"destroyed", [](Collider* c) { Destroy(c->gameObject()); }},
        {"switched off", [](Collider* c) { c->gameObject()->SetActive(false); }},
        {"its DestroyRope fires", [](Collider* c) { c->GetComponent<DestroyRope>()->OnCheck(); }, true},
        {"switched off with a DestroyRope", [](Collider* c) { c->gameObject()->SetActive(false); }, true},
        {"its collider leaves", [](Collider* c) { c->SetEnabled(false); }},
        {"back from its pool before the rope looks",
         [](Collider* c) {
             // Off and on again within one call, so by the next frame the object looks active as
             // before. The rope has to notice that its end went away in between, not just ask
             // whether it is active now.
             c->gameObject()->SetActive(false);
             c->gameObject()->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Collider* top = Crate({0, 4}, false, "Top");
        // Without gravity the crate stays up on its own, yet it is not pinned, so the push further
        // down can show whether something still holds it.
        Body(top)->SetGravityScale(0);
        // A Ref, because some cases destroy the crate: it then reads as false, and the cleanup
        // below can skip it.
        Ref<Collider> hung(Crate({0, 3}));
        // This must be added before Init, since the rope is expected to be listening to it as soon
        // as Init returns.
        if (c.destroyRope) hung->gameObject()->AddComponent<DestroyRope>();
        RopeScript* rope = Rope();
        ASSERT_TRUE(rope->Init(Hold(top), Hold(hung.Get()), 0.2f));
        EXPECT_EQ(bool(rope->action2), c.destroyRope) << "the rope listens to the end's DestroyRope";
        Frames(5);
        c.kill(hung.Get());
        Frames(2);
        EXPECT_FALSE(InPlay(rope)) << "the rope is out of play";
        EXPECT_EQ(Count("RopeNode"), 0u);
        EXPECT_TRUE(top->GetComponents<Joint>().empty()) << "no joint stays on the other end";
        // The other end is not held to the world where the rope was: pushed, it moves.
        Body(top)->SetVelocity({2, 0});
        Frames(10);
        EXPECT_GT(At(top).x, 0.3f);
        Destroy(top->gameObject());
        if (hung) Destroy(hung->gameObject());
        // Lets the queued destruction happen, so the next case can place its crates at the same
        // spots without touching these.
        Frames(1);
    }
}

TEST_F(Ropes, ARopeTiedToAUnitHoldsItsBodyUntilTheUnitIsRemoved) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    ASSERT_TRUE(u);
    Frames(10);
    BodyParts* head = Part(u, "Head");
    ASSERT_TRUE(head);
    Collider* post = Crate({1.5f, 1}, false, "Post");
    Body(post)->SetGravityScale(0);
    RopeScript* rope = Rope();
    Vector3 h = head->transform()->position();
    // The hold is searched for around the head's position, so the next check makes sure it found
    // the head's body and not another part of the unit.
    ASSERT_TRUE(rope->Init(Hold(post), RopeHold::Find({h.x, h.y}, 0.2f), 0.2f));
    ASSERT_EQ(rope->node.front().Get(), head->GetComponent<RigidBody>());
    // Death and removal are separate moments. The damage kills the unit but its body stays and the
    // rope must keep hold; the rope may drop when the unit is taken away, which the longer wait
    // below covers.
    head->TakeDmg(10000);
    Frames(5);
    ASSERT_TRUE(u->isDeath);
    EXPECT_TRUE(rope->built()) << "the body is still there: the rope holds it";
    Seconds(4.5f);
    EXPECT_FALSE(InPlay(rope)) << "the unit was removed: the rope dropped";
    EXPECT_EQ(Count("RopeNode"), 0u);
    EXPECT_TRUE(post->GetComponents<Joint>().empty());
}

TEST_F(Ropes, TearingARopeDownLetsItsEndsGoAtOnceNotAfterItsNodes) {
    Collider* a = Crate({0, 4});
    Collider* b = Crate({1, 4});
    RopeScript* rope = Rope();
    ASSERT_TRUE(rope->Init(Hold(a), Hold(b), 0.2f));
    Frames(1);
    // Copied before the teardown, so the joints can still be followed afterwards whatever becomes
    // of the rope's own list.
    std::vector<Ref<Joint>> joints = rope->joint2DAddeds;
    rope->DestroyRope();
    // Checked with no frame in between: a joint is either gone already or out of the physics
    // world. One that outlived its node could pin a crate in the air.
    for (const Ref<Joint>& j : joints) {
        if (j) {
            EXPECT_FALSE(j->InWorld()) << "every joint is out of the world before the nodes go";
        }
    }
    Frames(1);
    for (const Ref<Joint>& j : joints) EXPECT_FALSE(j);
    // Both crates fall freely from the first step: nothing holds them to the world.
    Frames(5);
    EXPECT_LT(Body(a)->velocity().y, -0.5f);
    EXPECT_LT(Body(b)->velocity().y, -0.5f);
    EXPECT_FALSE(InPlay(rope));
}

TEST_F(Ropes, ARopeTiedToTheGroundHoldsThereUntilTheGroundGoes) {
    Collider* ceiling = Ledge(-2, 2, 6);
    Collider* hung = Crate({0, 4});
    RopeScript* rope = Rope();
    // The search point is 0.05 under the ledge, but the hold lands on the underside at y = 5. That
    // makes the rope 1.0 long with n = 5, and puts the start of the rope at line point 4.
    ASSERT_TRUE(rope->Init(RopeHold::Find({0, 4.95f}, 0.2f), Hold(hung), 0.2f));
    EXPECT_EQ(rope->Begin.Get(), nullptr) << "the ground has no body";
    EXPECT_NEAR(rope->lineRenderer->GetPosition(4).y, 5, 1e-3f) << "held on the ledge's underside";
    Seconds(2);
    EXPECT_NEAR(At(hung).y, 5 - 1, 0.15f) << "hangs a rope's length (1.0) below";
    ceiling->SetEnabled(false);
    Frames(2);
    EXPECT_FALSE(InPlay(rope));
    Seconds(1);
    EXPECT_LT(At(hung).y, 0) << "then falls to the floor";
}

TEST_F(Ropes, ADraggedRopeTiesWhatIsUnderItsEndsOrGoesBackToItsPool) {
    Collider* a = Crate({0, 4}, true);
    Collider* b = Crate({1.2f, 3.6f});
    RopeScript* rope = Rope();
    // Without a battle camera the touch points are the world points.
    rope->OnInit({{0.1f, 4.1f, 0}, {1.25f, 3.6f, 0}});
    EXPECT_TRUE(rope->built());
    EXPECT_EQ(rope->Begin.Get(), Body(a));
    EXPECT_EQ(rope->node.front().Get(), Body(b));
    RopeScript* onNothing = Rope();
    onNothing->OnInit({{0.1f, 4.1f, 0}, {8, 8, 0}});
    EXPECT_FALSE(InPlay(onNothing)) << "one end on nothing: taken back";
    RopeScript* tapped = Rope();
    tapped->OnInit({{0.1f, 4.1f, 0}});
    EXPECT_FALSE(InPlay(tapped)) << "a tap is not a drag";
    // 1.25 between the touch points: n = 6, 4 nodes of its own.
    EXPECT_EQ(Count("RopeNode"), 4u);
}

TEST_F(Ropes, APooledRopeComesBackEmptyAndTiesAgain) {
    Collider* a = Crate({0, 4}, true);
    Collider* b = Crate({1, 4});
    RopeScript* rope = Rope();
    ASSERT_TRUE(rope->Init(Hold(a), Hold(b), 0.2f));
    rope->DestroyRope();
    Frames(1);
    RopeScript* again = Rope();
    EXPECT_EQ(again, rope) << "the pool hands the same rope out again";
    // The object is the same one, so state kept from its first use would do harm: a rope that
    // still counts as built refuses Init.
    EXPECT_FALSE(again->built());
    EXPECT_EQ(again->lineRenderer->positionCount(), 0);
    ASSERT_TRUE(again->Init(Hold(a), Hold(b), 0.2f));
    EXPECT_EQ(again->node.size(), 5u);
    EXPECT_EQ(Count("RopeNode"), 3u);
}

TEST_F(Ropes, AChainIsARopeOfHeavierLinksAQuarterApart) {
    Collider* a = Crate({0, 4}, true);
    Collider* b = Crate({2, 4});
    RopeScript* chain = Rope("Chain");
    // Ties with the spacing from the chain's own template instead of the 0.2 used for ropes
    // elsewhere.
    ASSERT_TRUE(chain && chain->Init(Hold(a), Hold(b), chain->distance));
    EXPECT_FLOAT_EQ(chain->distance, 0.25f);
    EXPECT_EQ(chain->node.size(), 2u + 6u) << "2 / 0.25 = 8 entries";
    Seconds(3);
    EXPECT_NEAR((At(b) - At(a)).Magnitude(), 2.0f, 0.2f);
}

TEST_F(Ropes, ASpringLinkRestsAtTheDistanceItWasTiedAt) {
    Collider* a = Crate({0, 4}, true);
    Collider* b = Crate({0, 2.5f});
    auto* link = Make<SolidsLink>("SpringLink");
    ASSERT_TRUE(link && link->Init(Hold(a), Hold(b), link->distance));
    ASSERT_EQ(link->joint2DAddeds.size(), 1u);
    auto* spring = dynamic_cast<SpringJoint*>(link->joint2DAddeds[0].Get());
    ASSERT_TRUE(spring);
    EXPECT_NEAR(spring->distance(), 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(spring->frequency(), link->Frequency);
    EXPECT_FLOAT_EQ(spring->dampingRatio(), link->Damping);
    // The frequency has to be above zero because the expected give below divides by its square.
    EXPECT_GT(link->Frequency, 0);
    Seconds(4);
    // At rest it gives by g / (2 pi f)^2 under the crate's weight.
    float give = 9.81f / std::pow(2 * float(M_PI) * link->Frequency, 2.f);
    EXPECT_NEAR(4 - At(b).y, 1.5f + give, 0.02f);
    EXPECT_EQ(link->lineRenderer->positionCount(), 2);
}

TEST_F(Ropes, TheHookLauncherKeepsOneHookThrowsOnlyAtThingsAndTakesItWhenItGoes) {
    auto* launcher = Make<Throwhook>("HookLauncher", {0, 4});
    ASSERT_TRUE(launcher);
    // Kinematic, so the launcher neither falls nor gets dragged along by what it hooks.
    Body(launcher->GetComponent<Collider>())->SetBodyType(RigidBodyType::Kinematic);
    Collider* first = Crate({3, 4}, false, "First");
    Collider* second = Crate({-3, 4}, false, "Second");
    EXPECT_FALSE(launcher->Throw({0, 9})) << "nothing there";
    EXPECT_FALSE(launcher->curHook);
    EXPECT_FALSE(launcher->Throw({0.1f, 4})) << "not at itself";
    EXPECT_FALSE(launcher->Throw({launcher->Reach + 2, 4})) << "out of reach";
    ASSERT_TRUE(launcher->Throw({3, 4}));
    // Keeps hold of the first rope, because curHook will point at another one after the next
    // throw.
    Ref<RopeScript> one = launcher->curHook;
    ASSERT_TRUE(one && one->built());
    EXPECT_EQ(one->Begin.Get(), Body(launcher->GetComponent<Collider>()));
    EXPECT_EQ(one->node.front().Get(), Body(first));
    ASSERT_TRUE(launcher->Throw({-3, 4}));
    Frames(1);
    EXPECT_FALSE(one) << "a new throw takes the old hook down";
    ASSERT_TRUE(launcher->curHook);
    EXPECT_EQ(launcher->curHook->node.front().Get(), Body(second));
    EXPECT_TRUE(first->GetComponents<Joint>().empty());
    Ref<RopeScript> two = launcher->curHook;
    // The target has to be found before the old hook is taken down; the other order would lose the
    // hook on every miss.
    EXPECT_FALSE(launcher->Throw({0, 9}));
    EXPECT_TRUE(two) << "a throw at nothing keeps the hook there is";
    GameObjectExtension::Despawn(launcher->gameObject());
    Frames(1);
    EXPECT_FALSE(two) << "the launcher takes its hook when it goes";
    EXPECT_EQ(Count("RopeNode"), 0u);
    EXPECT_TRUE(second->GetComponents<Joint>().empty());
}

TEST_F(Ropes, TheHookLauncherThrowsOnAPressOnTheFieldNotOverTheInterface) {
    auto* launcher = Make<Throwhook>("HookLauncher", {0, 4});
    ASSERT_TRUE(launcher);
    Body(launcher->GetComponent<Collider>())->SetBodyType(RigidBodyType::Kinematic);
    Crate({3, 4});
    // Without a battle camera the screen point is the world point.
    Input::Install();
    Input::Script::Tap({3, 4});
    Frames(2);
    ASSERT_TRUE(launcher->curHook) << "a press on a crate throws";
    Ref<RopeScript> thrown = launcher->curHook;
    FullScreenInterfacePanel();
    // Makes sure the panel really covers the point. The second press is at the same place on the
    // same crate, so the panel is the difference between the two presses.
    ASSERT_TRUE(OverInterface(3, 4));
    Input::Script::Tap({3, 4});
    Frames(2);
    // A throw would have replaced the hook with a new rope, so finding the same rope here shows
    // that the press was ignored.
    EXPECT_EQ(launcher->curHook.Get(), thrown.Get()) << "a press on the interface throws nothing";
    EXPECT_TRUE(thrown);
}

TEST_F(Ropes, ARodLinksTheFirstTwoThingsItsClampsTouchAndLocksItsAngle) {
    Collider* left = Crate({-0.75f, 4}, true, "Left");
    Collider* right = Crate({0.75f, 4}, false, "Right");
    // The clamps stand 0.75 to either side of the rod's centre, which is where the two crates were
    // placed, so both touch something from the start.
    auto* rod = Make<SolidsLinkVer2>("RodLink", {0, 4});
    ASSERT_TRUE(rod && rod->HolderA && rod->HolderB && rod->SpringJoint);
    EXPECT_FALSE(rod->RodLock) << "free until both clamps hold";
    Frames(2);
    ASSERT_TRUE(rod->HolderBegin && rod->HolderEnd) << "both clamps grabbed";
    EXPECT_TRUE(rod->HolderBegin->IsConnet && rod->HolderEnd->IsConnet);
    EXPECT_NE(rod->HolderBegin.Get(), rod->HolderEnd.Get());
    ASSERT_TRUE(rod->RodLock);
    // Which clamp grabs first is not fixed, so the held bodies are compared as a set and not as
    // begin and end.
    std::set<RigidBody*> held{rod->HolderBegin->Held(), rod->HolderEnd->Held()};
    EXPECT_EQ(held, (std::set<RigidBody*>{Body(left), Body(right)}));
    Seconds(2);
    // The right crate hangs off the pinned one as a bracket: it keeps its place.
    EXPECT_NEAR(At(right).y, 4, 0.3f);
    EXPECT_NEAR(At(right).x, 0.75f, 0.3f);
    // Back in its pool and out again elsewhere: open clamps where the template has them.
    GameObjectExtension::Despawn(rod->gameObject());
    Frames(1);
    // A new place shows that the clamps are put back relative to the rod: centred on x = 10 they
    // belong at 9.25 and 10.75, not where the first use left them.
    auto* again = Make<SolidsLinkVer2>("RodLink", {10, 6});
    ASSERT_EQ(again, rod);
    EXPECT_FALSE(rod->HolderBegin || rod->HolderEnd || rod->RodLock);
    Vector3 a = rod->HolderA->transform()->position(), b = rod->HolderB->transform()->position();
    EXPECT_NEAR(a.x, 10 - 0.75f, 1e-3f);
    EXPECT_NEAR(b.x, 10 + 0.75f, 1e-3f);
    EXPECT_NEAR(a.y, 6, 1e-3f);
    for (HolderLink* clamp : rod->GetComponentsInChildren<HolderLink>()) {
        EXPECT_FALSE(clamp->IsConnet);
        EXPECT_TRUE(clamp->colDetect->enabled()) << "ready to grab again";
    }
}

TEST_F(Ropes, AClampLetsGoWhenWhatItHoldsBreaksOffOrGoes) {
    struct Case {
        const char* how;
        void (*make)(Collider* c);
    };
    // The first two cases raise an event while the crate stays in the scene, so the clamp must
    // react to the event itself. In the third the crate is gone.
    const Case cases[] = {
        {"its part breaks off", [](Collider* c) { c->GetComponent<ListeningEvent>()->DestroyAction.Invoke(); }},
        {"its joint is torn", [](Collider* c) { c->GetComponent<ListeningEvent>()->OnBreakJoint.Invoke(); }},
        {"it is destroyed", [](Collider* c) { Destroy(c->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Collider* left = Crate({-0.75f, 4}, true, "Left");
        Ref<Collider> right(Crate({0.75f, 4}, false, "Right"));
        // Added before any frame runs, so it is there when the clamp grabs the crate and starts
        // listening.
        right->gameObject()->AddComponent<ListeningEvent>();
        auto* rod = Make<SolidsLinkVer2>("RodLink", {0, 4});
        Frames(2);
        ASSERT_TRUE(rod->HolderBegin && rod->HolderEnd);
        // Either clamp may be the begin one, so the clamp to watch is picked by the body it holds.
        HolderLink* clamp = rod->HolderBegin->Held() == Body(right.Get()) ? rod->HolderBegin.Get() : rod->HolderEnd.Get();
        ASSERT_TRUE(clamp && clamp->IsConnet);
        EXPECT_TRUE(rod->ListeningEventBegin || rod->ListeningEventEnd);
        c.make(right.Get());
        Frames(2);
        EXPECT_FALSE(clamp->IsConnet);
        EXPECT_FALSE(clamp->AnchorFixedJoint2d);
        EXPECT_TRUE(clamp->Visual->enabled()) << "the open clamp shows again";
        // What broke off is free: it falls away from the rod.
        if (right) {
            float y = At(right.Get()).y;
            Seconds(1);
            EXPECT_LT(At(right.Get()).y, y - 0.3f);
        }
        GameObjectExtension::Despawn(rod->gameObject());
        Destroy(left->gameObject());
        if (right) Destroy(right->gameObject());
        Frames(1);
    }
}

TEST_F(Ropes, ARopeBridgeSpansAGapOnTheGroundAndCarriesALoad) {
    Ledge(-6, -2, 2);
    Ledge(2, 6, 2);
    auto* bridge = Make<RopeBridge>("RopeBridge", {0, 2});
    ASSERT_TRUE(bridge);
    // The ends are 0.3 in from the edges of a gap 4 wide, so the span is 4.6. The planks together
    // may measure from 4.6 to 5.75, which leaves slack for the dip.
    bridge->OnInit({{-2.3f, 2.05f, 0}, {2.3f, 2.05f, 0}});
    ASSERT_TRUE(bridge->built());
    size_t n = bridge->PlankCount();
    EXPECT_GE(n * bridge->plankLength, 4.6f) << "enough planks for the span and its dip";
    EXPECT_LE(n * bridge->plankLength, 4.6f * 1.25f);
    Collider* load = Crate({0, 3});
    Body(load)->SetMass(5);
    Seconds(3);
    EXPECT_GT(At(load).y, 1.2f) << "the load rests on the deck, not in the gap";
    EXPECT_LT(At(load).y, 2.2f);
    EXPECT_NEAR(At(load).x, 0, 0.6f);
    RigidBody* first = bridge->Plank(0);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->transform()->position().y, 2, 0.3f) << "the ends stay on the ledges";
    // The line has one more point than there are planks, as a row of n pieces has n + 1 ends and
    // seams.
    EXPECT_EQ(bridge->lineRenderer->positionCount(), int(n) + 1);
}

TEST_F(Ropes, ARopeBridgeRefusesMissingEndsAndBadSpansAndLetsGoWhereItsGroundGoes) {
    // The ledges are wide enough to have ground under both ends of the long span from -15 to 15,
    // so its length of 30 is what gets it refused. The short one measures 0.3.
    Collider* west = Ledge(-16, -2, 2);
    Ledge(2, 16, 2);
    struct Case {
        const char* what;
        Vector3 from, to;
    };
    for (Case c : {Case{"end in the air", {-2.3f, 2.05f, 0}, {0, 6, 0}}, {"too short", {-2.3f, 2.05f, 0}, {-2.6f, 2.05f, 0}},
                   {"too long", {-15, 2.05f, 0}, {15, 2.05f, 0}}}) {
        SCOPED_TRACE(c.what);
        auto* bridge = Make<RopeBridge>("RopeBridge", {0, 2});
        bridge->OnInit({c.from, c.to});
        EXPECT_FALSE(bridge->built());
        EXPECT_FALSE(InPlay(bridge));
    }
    EXPECT_EQ(Count("BridgePlank"), 0u);
    auto* bridge = Make<RopeBridge>("RopeBridge", {0, 2});
    bridge->OnInit({{-2.3f, 2.05f, 0}, {2.3f, 2.05f, 0}});
    ASSERT_TRUE(bridge->built());
    Seconds(1);
    // Unlike a rope, which drops whole when an end goes, the bridge stays in play and hangs from
    // the end that still has ground.
    west->SetEnabled(false);
    Seconds(2);
    EXPECT_LT(bridge->Plank(0)->transform()->position().y, 0) << "the west end swung down";
    EXPECT_GT(bridge->Plank(bridge->PlankCount() - 1)->transform()->position().y, 1.5f) << "the east end holds";
    GameObjectExtension::Despawn(bridge->gameObject());
    Frames(1);
    EXPECT_EQ(Count("BridgePlank"), 0u);
}

TEST_F(Ropes, TemplatesWithBadValuesTieNothing) {
    SceneObject* o = SceneObject::Create("BadRope");
    // Switched off before the component is added, so the bad distance is already in place when the
    // rope first becomes active.
    o->SetActive(false);
    auto* rope = o->AddComponent<RopeScript>();
    rope->distance = -1;
    // Quiet just for the activation, where a complaint about the bad value may be logged; logging
    // is back on for the rest.
    Log::SetQuiet(true);
    o->SetActive(true);
    Log::SetQuiet(false);
    Collider* a = Crate({0, 4}, true), *b = Crate({1, 4});
    // The ends and the spacing passed here are good, so the refusal comes from the template's own
    // bad distance.
    EXPECT_FALSE(rope->Init(Hold(a), Hold(b), 0.2f));
    EXPECT_TRUE(a->GetComponents<Joint>().empty());
}
}  // namespace
