/*
 * Covers the life of pooled objects from first spawn to reuse: numbering, placement, calls to
 * components, delayed despawns, destroyed instances and scene changes. A pool belongs to one
 * template and keeps its idle instances as a stack under a holder object, so the last one returned
 * is the next one out. Spawn and Kill go through the manager, while the GameObjectExtension calls
 * also cope with objects no pool handed out and with a missing manager. Tests compare raw pointers
 * to prove reuse, and hold a Ref where the object may be destroyed. Frames last 0.02 seconds.
 */
#include <gtest/gtest.h>

#include "pools/game_object_extension.h"
#include "platform/base/log.h"
#include "support/pool_probe.h"

namespace {
using PoolTest = PoolWorld;

const Json kCrate = {{"name", "Crate"}};

TEST_F(PoolTest, FirstSpawnMakesThePoolAndInstanceZeroAndDespawnedItComesBack) {
    auto crate = Make(kCrate);
    SceneObject* a = pools->Spawn(crate, {}, nullptr);
    ASSERT_NE(a, nullptr);
    // An instance is named after its template plus the number of instances made before it, so the
    // first one ends in 0.
    EXPECT_EQ(a->name(), "Crate0");
    Pool* pool = pools->FindPool(crate.get());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Count(), 1);
    ASSERT_NE(pool->holder(), nullptr);
    EXPECT_EQ(pool->holder()->gameObject()->name(), "Crate");
    EXPECT_EQ(pool->holder()->parent(), managerObject->transform());

    pools->Kill(a);
    EXPECT_FALSE(a->activeSelf());
    // A returned instance is moved under the pool's holder, and so under the manager. The scene
    // change test further down depends on this.
    EXPECT_EQ(a->transform()->parent(), pool->holder());
    EXPECT_EQ(pools->Spawn(crate, {}, nullptr), a);
    EXPECT_TRUE(a->activeSelf());
    // Reuse must not raise the count, which covers instances in use as well as idle ones.
    EXPECT_EQ(pool->Count(), 1);
}

TEST_F(PoolTest, InstancesInUseAreNumberedAndTheLastDespawnedComesOutFirst) {
    auto crate = Make(kCrate);
    SceneObject* a = pools->Spawn(crate, {}, nullptr);
    SceneObject* b = pools->Spawn(crate, {}, nullptr);
    EXPECT_EQ(a->name(), "Crate0");
    EXPECT_EQ(b->name(), "Crate1");
    pools->Kill(a);
    // b goes back last and so lies on top of the stack; it comes out before a.
    pools->Kill(b);
    EXPECT_EQ(pools->Spawn(crate, {}, nullptr), b);
    EXPECT_EQ(pools->Spawn(crate, {}, nullptr), a);
    SceneObject* c = pools->Spawn(crate, {}, nullptr);
    EXPECT_EQ(c->name(), "Crate2") << "the pool grows only when every instance is in use";
    EXPECT_EQ(pools->FindPool(crate.get())->Count(), 3);
}

TEST_F(PoolTest, ASpawnTakesTheTemplatesRotationAndUnitScaleWhereverItGoes) {
    struct Case {
        const char* where;
        bool hasParent;
        Vector3 parentPos, parentEuler, parentScale;
    };
    const Case cases[] = {
        {"scene root", false, {}, {}, {1, 1, 1}},
        {"moved, turned and scaled parent", true, {3, 1, 0}, {0, 0, 45}, {2, 2, 1}},
        {"mirrored parent", true, {-2, 0, 0}, {0, 180, 0}, {1, 1, 1}},
    };
    auto arrow = Make({{"name", "Arrow"}, {"rotation", {0, 0, 30}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Transform* parent = nullptr;
        if (c.hasParent) {
            parent = SceneObject::Create("Parent")->transform();
            // The parent has no parent of its own, so these local values are also its values in
            // the world.
            parent->SetLocalPosition(c.parentPos);
            parent->SetLocalEulerAngles(c.parentEuler);
            parent->SetLocalScale(c.parentScale);
        }
        SceneObject* o = pools->Spawn(arrow, {0, 0, 0}, nullptr);
        // The instance is turned and stretched before it goes back, so the next spawn has to undo
        // a former user's changes. A freshly made object would pass without any reset.
        o->transform()->SetRotation(100);
        o->transform()->SetLocalScale({3, 0.5f, 1});
        pools->Kill(o);
        // The position is in world space. Under the turned parent at (3, 1), scaled by 2 and
        // rotated by 45 degrees, (5, -2) becomes about (-0.35, -1.77) locally, and the local turn
        // is 30 - 45 = -15 degrees.
        ASSERT_EQ(pools->Spawn(arrow, {5, -2, 0}, parent), o);
        EXPECT_EQ(o->transform()->parent(), parent);
        EXPECT_NEAR(o->transform()->position().x, 5, 1e-4);
        EXPECT_NEAR(o->transform()->position().y, -2, 1e-4);
        EXPECT_NEAR(o->transform()->rotation(), 30, 1e-3);
        EXPECT_FLOAT_EQ(o->transform()->eulerAngles().y, 0) << "not mirrored in the world";
        // Only the local scale is set to one, so under a parent scaled by 2 the instance still
        // appears twice as large.
        EXPECT_EQ(o->transform()->localScale(), (Vector3{1, 1, 1}));
        // Handing it back leaves the pool with one idle instance, so the next case starts with the
        // same object.
        pools->Kill(o);
    }
}

TEST_F(PoolTest, PoolCallsReachActiveComponentsInHierarchyOrder) {
    // Two probes must stay silent: b, because its object is switched off, and c, because the
    // component itself is disabled. c2 sits on the same object as c and is still called.
    auto rig = Make(Json::parse(R"({"name": "Rig", "components": [{"type": "PoolProbe", "tag": "root"}],
        "children": [
          {"name": "A", "components": [{"type": "PoolProbe", "tag": "a"}],
           "children": [{"name": "A1", "components": [{"type": "PoolProbe", "tag": "a1"}]}]},
          {"name": "B", "active": false, "components": [{"type": "PoolProbe", "tag": "b"}]},
          {"name": "C", "components": [{"type": "PoolProbe", "tag": "c", "enabled": false},
                                       {"type": "PoolProbe", "tag": "c2"}]}]})"));
    SceneObject* o = pools->Spawn(rig, {}, nullptr);
    // Every part hears of its creation before the first one hears of the spawn. Both rounds go
    // down the tree parent first, and a parent's subtree is finished before its next sibling.
    EXPECT_EQ(PoolProbe::log, (std::vector<std::string>{"root:created", "a:created", "a1:created", "c2:created",
                                                        "root:spawn", "a:spawn", "a1:spawn", "c2:spawn"}));
    PoolProbe::log.clear();
    pools->Kill(o);
    EXPECT_EQ(PoolProbe::log, (std::vector<std::string>{"root:despawn(on)", "a:despawn(on)", "a1:despawn(on)",
                                                        "c2:despawn(on)"}));
    PoolProbe::log.clear();
    // Asking for an inactive instance gives the same object without a spawn call. It is no new
    // object either, so no creation call is logged.
    SceneObject* off = pools->Spawn(rig, {}, nullptr, false);
    EXPECT_EQ(off, o);
    EXPECT_FALSE(off->activeSelf());
    pools->Kill(off);
    EXPECT_TRUE(PoolProbe::log.empty()) << "a switched-off instance hears nothing and is not taken back";
}

TEST_F(PoolTest, PoolCallsReachTheInstancesTreeAsItIsNowAfterAnyChange) {
    const Json rigJson = Json::parse(R"({"name": "Rig", "components": [{"type": "PoolProbe", "tag": "root"}],
        "children": [{"name": "A", "components": [{"type": "PoolProbe", "tag": "a"}]},
                     {"name": "B", "components": [{"type": "PoolProbe", "tag": "b"}]}]})");
    struct Case {
        const char* what;
        // A plain function pointer is enough, as these lambdas capture nothing and get the
        // instance as their argument.
        void (*change)(SceneObject* instance);
        std::vector<std::string> hearing;  // in the order they hear
    };
    const Case cases[] = {
        {"a part added to the root", [](SceneObject* o) { o->AddComponent<PoolProbe>()->tag = "new"; }, {"root", "new", "a", "b"}},
        {"a part added to a child",
         [](SceneObject* o) { o->transform()->Find("A")->gameObject()->AddComponent<PoolProbe>()->tag = "new"; },
         {"root", "a", "new", "b"}},
        {"something stuck in it",
         [](SceneObject* o) {
             SceneObject* stuck = SceneObject::Create("Stuck");
             stuck->AddComponent<PoolProbe>()->tag = "stuck";
             // The new object becomes a child of A, so it hears after A's own probe and before B,
             // which is A's next sibling.
             stuck->transform()->SetParent(o->transform()->Find("A"));
         },
         {"root", "a", "stuck", "b"}},
        {"a child taken away", [](SceneObject* o) { o->transform()->Find("A")->SetParent(nullptr); }, {"root", "b"}},
        {"a child destroyed", [](SceneObject* o) { DestroyImmediate(o->transform()->Find("B")->gameObject()); }, {"root", "a"}},
        {"a part destroyed", [](SceneObject* o) { DestroyImmediate(o->transform()->Find("A")->gameObject()->components()[0].get()); },
         {"root", "b"}},
        {"children reordered", [](SceneObject* o) { o->transform()->Find("B")->SetAsFirstSibling(); }, {"root", "b", "a"}},
    };
    // Turns tags into log entries, so "a" with "spawn" becomes "a:spawn".
    auto heard = [](const std::vector<std::string>& tags, const char* call) {
        std::vector<std::string> out;
        for (const std::string& t : tags) out.push_back(t + ":" + call);
        return out;
    };
    // Each change is tried both on an instance lying in the pool and on one in use, so a list of
    // listeners remembered from an earlier call would show up either way.
    for (bool idle : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (idle ? ", while idle" : ", while in use"));
            // A new template for each case means a new pool, so no altered instance from the case
            // before can be handed out.
            auto rig = Make(rigJson);
            SceneObject* o = pools->Spawn(rig, {}, nullptr);
            std::vector<std::string> expected;
            if (idle) {
                pools->Kill(o);
                c.change(o);
                // Cleared after the change, so that calls from the first use and from the change
                // itself stay out of the comparison.
                PoolProbe::log.clear();
                ASSERT_EQ(pools->Spawn(rig, {}, nullptr), o);
                pools->Kill(o);
                // The order of the two halves depends on the branch: an idle instance is spawned
                // and then despawned, while one in use is despawned first and then spawned.
                expected = heard(c.hearing, "spawn");
                for (const std::string& d : heard(c.hearing, "despawn(on)")) expected.push_back(d);
            } else {
                c.change(o);
                PoolProbe::log.clear();
                pools->Kill(o);
                ASSERT_EQ(pools->Spawn(rig, {}, nullptr), o);
                expected = heard(c.hearing, "despawn(on)");
                for (const std::string& d : heard(c.hearing, "spawn")) expected.push_back(d);
            }
            EXPECT_EQ(PoolProbe::log, expected);
            DestroyImmediate(o);
        }
}

TEST_F(PoolTest, DespawningWhatNoPoolHandedOutDestroysItAndLeavesSwitchedOffThingsAlone) {
    Ref<SceneObject> loose(SceneObject::Create("Loose"));
    SceneObject* offObj = SceneObject::Create("Off");
    offObj->SetActive(false);
    Ref<SceneObject> off(offObj);
    GameObjectExtension::Despawn(loose.Get());
    GameObjectExtension::Despawn(off.Get());
    // Null is accepted and does nothing.
    GameObjectExtension::Despawn(nullptr);
    // The destruction is only queued at this point, so the reference still holds until a frame has
    // run.
    EXPECT_TRUE(loose) << "destroyed at the end of the frame";
    Frames(1);
    EXPECT_FALSE(loose);
    EXPECT_TRUE(off);
}

TEST_F(PoolTest, DelayedDespawnHappensOnTheFirstFrameWhoseTimeReachesTheDelay) {
    struct Case {
        float delay;
        int frames;  // at 0.02 s per frame
    };
    // A zero delay still waits for the next frame. 0.04 is reached exactly on the second frame, so
    // equality counts; 0.05 is passed only on the third, at 0.06.
    const Case cases[] = {{0, 1}, {0.04f, 2}, {0.05f, 3}};
    auto crate = Make(kCrate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        SceneObject* o = pools->Spawn(crate, {}, nullptr);
        GameObjectExtension::DespawnDelay(o, c.delay);
        int frames = 0;
        // The cap ends the loop if the despawn never comes; the comparison below then fails with
        // 10.
        while (o->activeSelf() && frames < 10) {
            Frames(1);
            frames++;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(pools->FindPool(crate.get())->pooledInstances.back().Get(), o);
        // The request is removed once it has been carried out, so the list does not grow with use.
        EXPECT_TRUE(pools->deSpamDelays.empty());
    }
}

TEST_F(PoolTest, ADelayedDespawnNeverCutsShortTheInstancesNextUse) {
    auto crate = Make(kCrate);
    // Despawned early by someone else, then handed out again at once.
    SceneObject* a = pools->Spawn(crate, {}, nullptr);
    // The delay of 0.1 would fall due on the fifth frame. Ten frames are run after the reuse, so a
    // request that outlived the early despawn would have switched the object off by then.
    pools->KillDelay(a, 0.1f);
    pools->Kill(a);
    ASSERT_EQ(pools->Spawn(crate, {}, nullptr), a);
    Frames(10);
    EXPECT_TRUE(a->activeSelf());
    // Despawned by the request on the exact frame, then reused: the same request is spent.
    pools->KillDelay(a, 0.04f);
    Frames(2);
    EXPECT_FALSE(a->activeSelf());
    ASSERT_EQ(pools->Spawn(crate, {}, nullptr), a);
    // Three more frames go past a second 0.04, so a request that was kept or started over would be
    // noticed here.
    Frames(3);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(PoolTest, InstancesDestroyedBehindThePoolsBackAreNeverHandedOutAgain) {
    struct Case {
        const char* how;
        void (*destroy)(SceneObject*);
    };
    const Case cases[] = {
        {"destroyed at once", [](SceneObject* o) { DestroyImmediate(o); }},
        {"queued for the end of the frame", [](SceneObject* o) { Destroy(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto crate = Make(kCrate);
        SceneObject* a = pools->Spawn(crate, {}, nullptr);
        SceneObject* b = pools->Spawn(crate, {}, nullptr);
        pools->Kill(a);
        pools->Kill(b);
        // In the queued case b still exists when the next spawn asks for an instance, so being
        // marked for destruction has to be enough for the pool to pass over it.
        c.destroy(b);  // the idle instance on top of the stack
        EXPECT_EQ(pools->Spawn(crate, {}, nullptr), a);
        SceneObject* fresh = pools->Spawn(crate, {}, nullptr);
        // a and b took the numbers 0 and 1. The destroyed b does not free its number, so the new
        // instance is the third.
        EXPECT_EQ(fresh->name(), "Crate2");
        // Carries out the queued destruction, so both cases go on from the same state.
        Frames(1);
        // One in use destroyed outright, as clearing the battle does: forgotten on the next despawn.
        DestroyImmediate(a);
        // a was never returned, so the pool still listed it as in use. Returning another instance
        // drops it along with the one returned.
        pools->Kill(fresh);
        Pool* pool = pools->FindPool(crate.get());
        EXPECT_TRUE(pool->activeInstances.empty());
        EXPECT_EQ(pools->Spawn(crate, {}, nullptr), fresh);
        pools->Kill(fresh);
    }
}

TEST_F(PoolTest, DestroyAllChildWithPoolEmptiesTheParent) {
    auto crate = Make(kCrate);
    SceneObject* shelf = SceneObject::Create("Shelf");
    SceneObject* a = pools->Spawn(crate, {}, shelf->transform());
    SceneObject* b = pools->Spawn(crate, {}, shelf->transform());
    Ref<SceneObject> loose(SceneObject::Create("Loose", shelf->transform()));
    ExtensionMethods::DestroyAllChildWithPool(shelf->transform());
    // All three have left the shelf at once, even the loose one, whose destruction is checked only
    // after a frame.
    EXPECT_EQ(shelf->transform()->childCount(), 0);
    Pool* pool = pools->FindPool(crate.get());
    for (SceneObject* o : {a, b}) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->transform()->parent(), pool->holder());
    }
    Frames(1);
    EXPECT_FALSE(loose);
}

TEST_F(PoolTest, TypedSpawnFindsTheComponentOnTheRootOnly) {
    // Json::array is needed for the component list: a bare brace list of pairs that begin with a
    // string would be read as an object.
    auto onRoot = Make({{"name", "R"}, {"components", Json::array({{{"type", "PoolProbe"}, {"tag", "r"}}})}});
    auto onChild = Make({{"name", "C"},
                         {"children", Json::array({{{"name", "Kid"}, {"components", Json::array({{{"type", "PoolProbe"}}})}}})}});
    DataPool<PoolProbe> r = pools->SpawnSpecial<PoolProbe>(onRoot, {}, nullptr);
    ASSERT_TRUE(r.Go);
    ASSERT_TRUE(r.MainScript);
    EXPECT_EQ(r.MainScript->gameObject(), r.Go.Get());
    DataPool<PoolProbe> c = pools->SpawnSpecial<PoolProbe>(onChild, {}, nullptr);
    // The spawn itself succeeds without the component; just the script reference stays empty, so
    // callers have to test MainScript separately from Go.
    EXPECT_TRUE(c.Go);
    EXPECT_FALSE(c.MainScript);
}

TEST_F(PoolTest, OnlyTheFirstManagerServesAndASpawnWithoutTemplateGivesNothing) {
    Ref<SceneObject> secondObject(SceneObject::Create("Other"));
    Ref<PoolManager> second(secondObject->AddComponent<PoolManager>());
    // The first manager stays in charge even before the second one has gone, which happens within
    // the next frame.
    EXPECT_EQ(PoolManager::Instance(), pools);
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_FALSE(secondObject) << "a later manager goes with its object, as every later manager does";
    Log::SetQuiet(true);
    EXPECT_EQ(GameObjectExtension::Spawn(nullptr, {}), nullptr);
    Log::SetQuiet(false);
    // A spawn without a template must not leave an empty pool behind under a null key.
    EXPECT_TRUE(pools->currentPools().empty());
}

TEST_F(PoolTest, SpawnsWithoutParentBelongToTheSceneBeingPlayed) {
    // The manager has to outlive the scene change, and the idle instances under its pool holders
    // survive along with it.
    DontDestroyOnLoad(managerObject);
    auto crate = Make(kCrate);
    Ref<SceneObject> inPlay(pools->Spawn(crate, {}, nullptr));
    Ref<SceneObject> idle(pools->Spawn(crate, {}, nullptr));
    // Returned before the load, this one sits under the manager, while the other stays in the
    // scene that is about to go.
    pools->Kill(idle.Get());
    EXPECT_EQ(inPlay->scene(), World::Get().activeScene());
    Log::SetQuiet(true);
    World::Get().LoadScene("Next");
    Log::SetQuiet(false);
    EXPECT_FALSE(inPlay) << "things in play go with their scene";
    ASSERT_TRUE(idle) << "idle instances stay with the manager";
    EXPECT_EQ(pools->Spawn(crate, {}, nullptr), idle.Get());
    // Surviving the load is not enough: on its next spawn the instance must move out of the
    // manager's keeping and into the new scene.
    EXPECT_EQ(idle->scene(), World::Get().activeScene());
}

TEST_F(PoolTest, WithoutAManagerTheVerbsMakeOne) {
    // Removes the fixture's manager at once, so the assertion below can confirm that none is left
    // before the spawn has to make its own.
    DestroyImmediate(managerObject);
    ASSERT_EQ(PoolManager::Instance(), nullptr);
    auto crate = Make(kCrate);
    SceneObject* o = GameObjectExtension::Spawn(crate, {1, 1, 0});
    ASSERT_NE(PoolManager::Instance(), nullptr);
    GameObjectExtension::Despawn(o);
    // Getting the same object back shows that the despawn reached the pool of the new manager and
    // did not destroy the instance.
    EXPECT_EQ(GameObjectExtension::Spawn(crate, {}), o);
}
}  // namespace

namespace {
TEST_F(PoolWorld, APoolMadeWithAnInitialSizeStartsWithThatManyIdleInstances) {
    auto rig = Make({{"name", "Rig"}, {"components", Json::array({{{"type", "PoolProbe"}, {"tag", "rig"}}})}});
    SceneObject* holder = SceneObject::Create("Holder");
    // The pool is built directly, without a manager, so the holder and the initial size are given
    // by hand.
    Pool pool(rig, holder->transform(), 2);
    EXPECT_EQ(pool.Count(), 2);
    ASSERT_EQ(pool.pooledInstances.size(), 2u);
    for (auto& r : pool.pooledInstances) {
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->transform()->parent(), holder->transform());
    }
    // Filling the pool tells each instance that it was created, but sends no spawn or despawn
    // call, since none has been in use yet.
    EXPECT_EQ(PoolProbe::log, (std::vector<std::string>{"rig:created", "rig:created"}));
    SceneObject* first = pool.Spawn({}, nullptr, true);
    EXPECT_EQ(first->name(), "Rig1") << "the instance made last is on top";
    // The spawn took one of the two idle instances, so nothing new was made.
    EXPECT_EQ(pool.Count(), 2);
}
}  // namespace
