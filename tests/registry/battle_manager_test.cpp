/*
 * Exercises the battle registry: spawning and counting units and items, undoing and clearing them,
 * searching for units and body parts, and the lists of map objects, blocks, TNT, materials and
 * events. The tests share the fixture's registry bm, its pools and its collections, and check
 * results mostly through the registry's public lists. Destruction through the registry takes
 * effect by the end of a frame, so tests run Frames(1) before checking that a Ref has turned
 * false, while DestroyImmediate needs no such wait. The TNT tests use a fixture with a fixed time
 * step, because they measure delays.
 */
#include <gtest/gtest.h>

#include "units/listening_event.h"
#include "battle_world.h"
#include "pools/game_object_extension.h"
#include "pools/base_item_controller.h"
#include "platform/base/log.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "units/activity_unit.h"
#include "units/body_parts.h"
#include "world/block_module.h"
#include "world/material_controller.h"
#include "world/material_custom.h"
#include "world/tnt_material.h"

namespace {
using BattleTest = BattleWorld;

// CurLimitUnit counts spawns, not living units: it stays at 10 after a death and after undo calls,
// and only ClearCacheObj brings it back to 0.
TEST_F(BattleTest, EveryUnitSpawnCountsUntilAFullClear) {
    std::vector<Ref<SceneObject>> spawned;
    for (int i = 0; i < 10; i++) {
        auto d = bm->SpamUnit("Soldier", {float(i), 0, 0});
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->MainScript);
        EXPECT_EQ(d->MainScript->gameObject(), d->Go.Get());
        EXPECT_EQ(d->MainScript->codeName, "Soldier");
        EXPECT_GE(d->MainScript->id.size(), 36u) << "the pool gave it an id when it made it";
        spawned.push_back(d->Go);
    }
    EXPECT_EQ(bm->CurLimitUnit, 10);
    EXPECT_EQ(bm->LimitUnit, 10);
    EXPECT_EQ(bm->units.size(), 10u);
    EXPECT_EQ(bm->CacheSpawns.size(), 10u);
    EXPECT_NE(bm->units[0]->id, bm->units[1]->id);

    bm->units[9]->isDeath = true;  // a death does not give the slot back
    DestroyImmediate(spawned[9].Get());
    bm->ClearLatestCache();  // nor does an undo
    bm->ClearLatestCache();
    EXPECT_EQ(bm->CurLimitUnit, 10);

    bm->ClearCacheObj();
    EXPECT_EQ(bm->CurLimitUnit, 0);
    EXPECT_TRUE(bm->units.empty());
    EXPECT_TRUE(bm->CacheSpawns.empty());
    Frames(1);
    for (auto& o : spawned) EXPECT_FALSE(o);
    auto again = bm->SpamUnit("Soldier", {});
    ASSERT_TRUE(again);
    EXPECT_EQ(bm->CurLimitUnit, 1);
    // Ten soldiers from the loop plus the new one make 11: the pool's count still includes
    // destroyed instances, and the new spawn had to be a fresh object.
    EXPECT_EQ(pools->FindPool(collections.GetResourceObj("Soldier", TypeResourceObj::ITEM).get())->Count(), 11)
        << "destroyed units are not handed out again";
}

// An empty result does not mean that nothing was created. When the template exists but lacks the
// wanted component, the object stays in the scene as one extra root, yet it is neither counted
// towards the limit nor put in CacheSpawns, so an undo cannot reach it.
TEST_F(BattleTest, SpawnsWithoutTheExpectedComponentGiveNothing) {
    struct Case {
        const char* code;
        bool asUnit;
        bool leavesObject;
    };
    const Case cases[] = {
        {"Rock", true, true},    // spawned, but no Unit: stays in the scene
        {"Rock", false, true},   // no BaseItemController either
        {"Gun", true, true},     // an item is not a unit
        {"Nope", true, false},   // no template at all
        {"Nope", false, false},
    };
    Log::SetQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.asUnit ? " as unit" : " as item"));
        size_t roots = World::Get().activeScene()->roots().size();
        bool got = c.asUnit ? bool(bm->SpamUnit(c.code, {})) : bool(bm->SpamItem(c.code, {}));
        EXPECT_FALSE(got);
        EXPECT_EQ(World::Get().activeScene()->roots().size(), roots + (c.leavesObject ? 1 : 0));
    }
    Log::SetQuiet(false);
    EXPECT_EQ(bm->CurLimitUnit, 0);
    EXPECT_TRUE(bm->CacheSpawns.empty());
}

// The spawn position loses its depth: (1, 2, 5) becomes (1, 2, 0). The item can be undone because
// it is cached, but it takes no unit slot.
TEST_F(BattleTest, ItemsSpawnOnTheGroundPlaneAndAreCachedButNotCounted) {
    auto d = bm->SpamItem("Gun", {1, 2, 5});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Go->transform()->position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(bm->CacheSpawns.size(), 1u);
    EXPECT_EQ(bm->CurLimitUnit, 0);
    EXPECT_TRUE(bm->units.empty());
}

// The nearest-unit searches, case by case. Units are placed in list order; `center` < 0 searches
// from the point (0, 0), otherwise from that unit.
struct Placed {
    const char* id;
    int team;
    float x, y;
    const char* code = "U";
    bool dead = false;
};
// One search and its expected outcome. unitIgones and want are indexes into units, and center
// picks the searcher by the same numbering. dis is checked even when want is -1, because a search
// can return no unit and still report a distance.
struct NearestCase {
    const char* what;
    std::vector<Placed> units;
    int center;
    bool igonesDeath;
    std::vector<std::string> codenameIgones;
    std::vector<int> unitIgones;
    int want;  // index of the answer, -1 for none
    float dis;
};

// The answer is found in two steps, first the nearest id and then the first unit with that id.
// With two units "s" at distances 5 and 1, the search reports distance 1 but returns the unit at
// 5. An empty id therefore gives no unit while its distance of 1 is kept. Ties go to the later
// unit, so of two at distance 3 the second wins. Team 0 is hostile to every team, itself included,
// while units of another shared team skip each other.
TEST_F(BattleTest, NearestEnemyTiesAndTeamRules) {
    const float none = BattleManager::NoDistance;
    const NearestCase cases[] = {
        {"equal distances: the later spawn wins", {{"a", 1, 3, 0}, {"b", 2, 0, 3}}, -1, false, {}, {}, 1, 3},
        {"team 0 finds every team", {{"me", 0, 0, 0}, {"t3", 3, 2, 0}, {"t0", 0, 1, 0}}, 0, false, {}, {}, 2, 1},
        {"team 3 skips team 3 but finds team 0",
         {{"me", 3, 0, 0}, {"mate", 3, 1, 0}, {"t0", 0, 4, 0}, {"t5", 5, 6, 0}}, 0, false, {}, {}, 2, 4},
        {"a team-0 searcher is everyone's enemy", {{"t3", 3, 4, 0}, {"me", 0, 0, 0}}, 1, false, {}, {}, 0, 4},
        {"its own id is skipped", {{"me", 0, 0, 0}, {"me", 0, 1, 0}, {"x", 0, 5, 0}}, 0, false, {}, {}, 2, 5},
        {"code names to ignore", {{"me", 0, 0, 0}, {"z", 0, 1, 0, "Zombie"}, {"x", 0, 2, 0}}, 0, false, {"Zombie"}, {}, 2, 2},
        {"the dead count unless ignored", {{"me", 0, 0, 0}, {"d", 0, 1, 0, "U", true}, {"x", 0, 2, 0}}, 0, false, {}, {}, 1, 1},
        {"the dead ignored", {{"me", 0, 0, 0}, {"d", 0, 1, 0, "U", true}, {"x", 0, 2, 0}}, 0, true, {}, {}, 2, 2},
        {"units to ignore", {{"me", 0, 0, 0}, {"a", 0, 1, 0}, {"b", 0, 2, 0}}, 0, false, {}, {1}, 2, 2},
        {"nearest with an empty id: none, its distance kept", {{"", 0, 1, 0}, {"x", 0, 2, 0}}, -1, false, {}, {}, -1, 1},
        {"a shared id answers with the first unit holding it", {{"s", 0, 5, 0}, {"s", 0, 1, 0}}, -1, false, {}, {}, 0, 1},
        {"depth is ignored", {{"a", 0, 0, 2}}, -1, false, {}, {}, 0, 2},
        {"nothing to find", {}, -1, false, {}, {}, -1, none},
    };
    for (const NearestCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the list is emptied, which is enough to keep units of earlier cases out of the next
        // search.
        bm->units.clear();
        std::vector<Unit*> placed;
        for (const Placed& p : c.units) placed.push_back(AddUnit(p.id, p.team, {p.x, p.y}, p.code, p.dead));
        std::vector<Unit*> ignore;
        for (int i : c.unitIgones) ignore.push_back(placed[size_t(i)]);
        float dis = 0;
        // The point lies at depth 7, so the case with a unit at y = 2 gets distance 2 only if z is
        // left out; with it the result would be about 7.28.
        Unit* got = c.center >= 0 ? bm->GetNearestEnemy(placed[size_t(c.center)], dis, c.codenameIgones, c.igonesDeath, ignore)
                                  : bm->GetNearestEnemy(Vector3{0, 0, 7}, dis, c.codenameIgones, c.igonesDeath, ignore);
        EXPECT_EQ(got, c.want < 0 ? nullptr : placed[size_t(c.want)]);
        EXPECT_FLOAT_EQ(dis, c.dis);
    }
}

// These overloads have no searching unit and so no team to compare: units of teams 3 and 5 are
// both candidates. From x = 0.5 the mate at x = 1 is 0.5 away, and once dead it gives way to the
// farther unit when the dead are ignored.
TEST_F(BattleTest, PointAndTransformSearchesIgnoreTeams) {
    Unit* mate = AddUnit("mate", 3, {1, 0});
    Unit* far = AddUnit("far", 5, {3, 0});
    SceneObject* from = SceneObject::Create("From");
    from->transform()->SetPosition({0.5f, 0, 0});
    float dis = 0;
    EXPECT_EQ(bm->GetNearestEnemy(from->transform(), dis, false), mate);
    EXPECT_FLOAT_EQ(dis, 0.5f);
    EXPECT_EQ(bm->GetNearestEnemy(Vector3{0, 0, 0}, dis, {}, false), mate);
    mate->isDeath = true;
    EXPECT_EQ(bm->GetNearestEnemy(from->transform(), dis, true), far);
}

// One ignored collider rules out the whole unit: near has two parts, only the second is in the
// list, and the search still moves on to far at distance 2. When no candidate is left, the
// distance is reset to NoDistance and does not keep the earlier value.
TEST_F(BattleTest, TheListSearchSkipsUnitsWithAPartWhoseColliderIsIgnored) {
    auto addPart = [](Unit* u) {
        SceneObject* part = SceneObject::Create("Part", u->transform());
        auto* col = part->AddComponent<CircleCollider>();
        auto* bp = part->AddComponent<BodyParts>();
        u->bodyParts.emplace_back(bp);
        return col;
    };
    Unit* near = AddUnit("near", 0, {1, 0});
    Unit* far = AddUnit("far", 0, {2, 0});
    addPart(near);
    Collider* grabbed = addPart(near);
    addPart(far);
    float dis = 0;
    EXPECT_EQ(bm->GetNearestEnemyWithList(Vector3{}, dis, {}, false), near);
    EXPECT_EQ(bm->GetNearestEnemyWithList(Vector3{}, dis, {grabbed}, false), far);
    EXPECT_FLOAT_EQ(dis, 2);
    far->isDeath = true;
    EXPECT_EQ(bm->GetNearestEnemyWithList(Vector3{}, dis, {grabbed}, true), nullptr);
    EXPECT_FLOAT_EQ(dis, BattleManager::NoDistance);
}

// The destroyed unit stood exactly on the search point, so it would win at distance 0 if its stale
// list entry were still considered. The lookups by id and by body part walk past such entries too.
TEST_F(BattleTest, SearchesSkipUnitsThatNoLongerExist) {
    Unit* gone = AddUnit("gone", 0, {0, 0});
    Unit* kept = AddUnit("kept", 0, {5, 0});
    DestroyImmediate(gone->gameObject());
    float dis = 0;
    EXPECT_EQ(bm->GetNearestEnemy(Vector3{}, dis, {}, false), kept);
    EXPECT_EQ(bm->GetUnitWithID("gone"), nullptr);
    EXPECT_EQ(bm->SearchBodyParts("1", false), nullptr);
}

// A part's id is the decimal text of its scene object's instance id and is compared as a string,
// so a leading zero or trailing space prevents a match. The flag leaves out dead units, and a part
// is found only while its unit lists it.
TEST_F(BattleTest, BodyPartsAreFoundByIdInUnitOrder) {
    auto d = bm->SpamUnit("Soldier", {});
    ASSERT_TRUE(d);
    Unit* u = d->MainScript.Get();
    BodyParts* head = u->gameObject()->GetComponentInChildren<BodyParts>();
    ASSERT_NE(head, nullptr);
    u->bodyParts.emplace_back(head);  // what the unit's set-up does
    const std::string id = head->BodyPartsID();
    EXPECT_EQ(id, std::to_string(head->gameObject()->GetInstanceID()));
    EXPECT_EQ(bm->SearchBodyParts(id, true), head);
    EXPECT_EQ(bm->SearchBodyParts("0" + id, false), nullptr) << "ids are exact texts";
    EXPECT_EQ(bm->SearchBodyParts(id + " ", false), nullptr);
    u->isDeath = true;
    EXPECT_EQ(bm->SearchBodyParts(id, true), nullptr);
    EXPECT_EQ(bm->SearchBodyParts(id, false), head);
    u->bodyParts.clear();  // broken off: no longer the unit's
    EXPECT_EQ(bm->SearchBodyParts(id, false), nullptr);
}

// The soldier was spawned last, so one undo takes it and leaves the gun. The unit leaves the list
// at once, the object itself goes within the frame, and the slot it used stays counted.
TEST_F(BattleTest, UndoingTheLastSpawnDestroysItAndDropsItsUnit) {
    auto gun = bm->SpamItem("Gun", {});
    auto soldier = bm->SpamUnit("Soldier", {});
    ASSERT_TRUE(gun && soldier);
    std::vector<bool> closed;
    bm->ClosePanels.AddListener([&](const bool& machineToo) { closed.push_back(machineToo); });
    bm->ClearLatestCache();
    EXPECT_TRUE(bm->units.empty());
    EXPECT_EQ(bm->CacheSpawns.size(), 1u);
    EXPECT_EQ(bm->CurLimitUnit, 1);
    EXPECT_EQ(closed, std::vector<bool>{false}) << "the machine panel stays";
    Frames(1);
    EXPECT_FALSE(soldier->Go);
    EXPECT_TRUE(gun->Go);
}

// An undo looks only at the last entry. If that object is already gone, the entry stays, no panel
// closes and the older gun is left alone. The next spawn drops the dead entry and adds its own, so
// the size goes 2 - 1 + 1 = 2, with the first gun still in front.
TEST_F(BattleTest, UndoingALastSpawnDestroyedElsewhereDoesNothingUntilTheNextSpawnPrunesIt) {
    auto gun = bm->SpamItem("Gun", {});
    auto soldier = bm->SpamUnit("Soldier", {});
    ASSERT_TRUE(gun && soldier);
    Destroy(soldier->Go.Get());
    Frames(1);
    bool closed = false;
    bm->ClosePanels.AddListener([&](const bool&) { closed = true; });
    bm->ClearLatestCache();
    EXPECT_EQ(bm->CacheSpawns.size(), 2u);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(gun->Go) << "the spawn before it is not undone instead";
    ASSERT_TRUE(bm->SpamItem("Gun", {}));
    EXPECT_EQ(bm->CacheSpawns.size(), 2u);
    EXPECT_EQ(bm->CacheSpawns[0].Get(), gun->Go.Get());
}

// A full clear reaches further than the cached spawns: it also destroys children of the registry's
// object and active items that were never spawned through it. An unrelated root object survives.
// The listener receives true here, where a single undo sends false.
TEST_F(BattleTest, ClearingEverythingTakesSpawnsChildrenOfTheRegistryAndActiveItems) {
    auto soldier = bm->SpamUnit("Soldier", {});
    auto gun = bm->SpamItem("Gun", {});
    Ref<SceneObject> idleGun = gun->Go;
    pools->Kill(idleGun.Get());  // despawned earlier, still listed
    Ref<SceneObject> child(SceneObject::Create("Under the registry", battleObject->transform()));
    SceneObject* placedObj = SceneObject::Create("Placed item");
    placedObj->AddComponent<BaseItemController>();
    Ref<SceneObject> placed(placedObj);
    Ref<SceneObject> bystander(SceneObject::Create("Bystander"));
    std::vector<bool> closed;
    bm->ClosePanels.AddListener([&](const bool& machineToo) { closed.push_back(machineToo); });
    bm->ClearCacheObj();
    EXPECT_EQ(closed, std::vector<bool>{true});
    Frames(1);
    EXPECT_FALSE(soldier->Go);
    EXPECT_FALSE(idleGun);
    EXPECT_FALSE(child);
    EXPECT_FALSE(placed);
    EXPECT_TRUE(bystander);
    // The killed gun was waiting in its pool when the clear destroyed it, so this spawn checks
    // that the pool hands out a living object and not the stale one.
    auto fresh = bm->SpamItem("Gun", {});
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->Go);
}

// A pooled object parented to a unit would be destroyed along with it, leaving its pool with a
// dead instance. Both the clear and the undo must first return it, so it ends up inactive and the
// next Spawn yields the same object.
TEST_F(BattleTest, ClearingAndUndoingGiveWhatIsPooledUnderAUnitBackToItsPool) {
    for (bool undo : {false, true}) {
        auto soldier = bm->SpamUnit("Soldier", {});
        ASSERT_TRUE(soldier);
        // An effect from the pools burning on the unit's head.
        Transform* head = soldier->Go->transform()->Find("Head");
        Ref<SceneObject> fx(GameObjectExtension::Spawn(Template::Load("Rock"), {}, head));
        if (undo) bm->ClearLatestCache();
        else bm->ClearCacheObj();
        Frames(1);
        EXPECT_FALSE(soldier->Go) << undo;
        ASSERT_TRUE(fx) << "not destroyed with the unit, " << undo;
        EXPECT_FALSE(fx->activeSelf());
        EXPECT_EQ(GameObjectExtension::Spawn(Template::Load("Rock"), {}), fx.Get()) << "handed out again";
        pools->Kill(fx.Get());
    }
}

// Adding A a second time changes nothing, so four calls leave three entries. The undos then take
// C, and B's entry alone because B is already destroyed. The reset destroys A, and an undo on the
// empty list has no effect.
TEST_F(BattleTest, PlacedMapObjectsAreListedOnceUndoneLastFirstAndReset) {
    Ref<SceneObject> a(SceneObject::Create("A")), b(SceneObject::Create("B")), c(SceneObject::Create("C"));
    for (auto* o : {a.Get(), b.Get(), a.Get(), c.Get()}) bm->AddObjectSpawn(o);
    EXPECT_EQ(bm->ObjectSpawns.size(), 3u);
    bm->UndoObjectSpawn();
    Frames(1);
    EXPECT_FALSE(c);
    EXPECT_EQ(bm->ObjectSpawns.size(), 2u);
    DestroyImmediate(b.Get());
    bm->UndoObjectSpawn();  // the last one is already gone: only the entry goes
    EXPECT_EQ(bm->ObjectSpawns.size(), 1u);
    EXPECT_TRUE(a);
    bm->ResetObjectMap();
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_TRUE(bm->ObjectSpawns.empty());
    bm->UndoObjectSpawn();
    EXPECT_TRUE(bm->ObjectSpawns.empty());
}

// Records the requested delays instead of rebuilding, so the staggering can be read back per
// block.
class TestBlock : public BlockModule {
public:
    std::vector<float> rebuilt;
    void Rebuild(float timeDelay) override { rebuilt.push_back(timeDelay); }
};

// The repeated block is listed once, and the delay grows by 0.001 per list position: 0, 0.001 and
// 0.002. The list is emptied by the rebuild and also by ResetObjectMap.
TEST_F(BattleTest, DestroyedBlocksRebuildStaggeredAndTheListEmpties) {
    std::vector<TestBlock*> blocks;
    for (int i = 0; i < 3; i++) blocks.push_back(SceneObject::Create("Block")->AddComponent<TestBlock>());
    for (TestBlock* b : {blocks[0], blocks[1], blocks[0], blocks[2]}) bm->AddBlockModuleOnDes(b);
    ASSERT_EQ(bm->BlockOnDes.size(), 3u);
    bm->ReBuildBlockDes();
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(blocks[size_t(i)]->rebuilt.size(), 1u);
        EXPECT_FLOAT_EQ(blocks[size_t(i)]->rebuilt[0], 0.001f * float(i));
    }
    EXPECT_TRUE(bm->BlockOnDes.empty());
    bm->AddBlockModuleOnDes(blocks[1]);
    bm->ResetObjectMap();
    EXPECT_TRUE(bm->BlockOnDes.empty());
}

// Replaces the explosion with a log of name and time. The log is static and outlives a test, so
// the fixture's SetUp clears it. onBlast runs after the entry is written, which lets a test change
// the scene in the middle of a chain.
class TestTNT : public TNTMaterial {
public:
    static inline std::vector<std::pair<std::string, double>> blasts;
    std::function<void()> onBlast;
    void OnItemDestroy() override {
        blasts.emplace_back(name(), Time::time);
        if (onBlast) onBlast();
    }
};

class TntTest : public BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        // With a fixed step of 0.005 the game clock does not depend on the machine's speed, so
        // blast times can be compared with a tolerance of about one step.
        Engine::Get().SetDeterministic(true, kStep, 1);
        TestTNT::blasts.clear();
    }
    TestTNT* AddTnt(const std::string& name) {
        auto* t = SceneObject::Create(name)->AddComponent<TestTNT>();
        bm->AddTNTSpawn(t);
        return t;
    }
    // Runs frames until the list empties; the time it emptied at.
    double RunUntilEmpty() {
        // The bound of 400 frames, 2 seconds of game time, stops the loop if the list never
        // empties. A chain of two pieces needs 0.03 + 0.03 + 0.2 = 0.26 seconds, or about 52
        // frames.
        for (int i = 0; i < 400 && !bm->TNTSpawns.empty(); i++) Engine::Get().Frame(kStep);
        return Time::time;
    }
    static constexpr float kStep = 0.005f;
};

TEST_F(TntTest, ThePiecesGoOffOneAfterAnotherAndTheListEmptiesAfterwards) {
    TestTNT* a = AddTnt("A");
    AddTnt("B");
    bm->AddTNTSpawn(a);
    ASSERT_EQ(bm->TNTSpawns.size(), 2u);
    Engine::Get().Frame(kStep);  // the chain starts inside a frame, as a button press does
    const double start = Time::time;
    bm->ActiveTNT();
    double emptied = RunUntilEmpty();
    ASSERT_EQ(TestTNT::blasts.size(), 2u);
    EXPECT_EQ(TestTNT::blasts[0].first, "A");
    EXPECT_EQ(TestTNT::blasts[1].first, "B");
    // A wait can end only on a frame, so a measured time may be off by up to one step; the small
    // extra term absorbs rounding.
    const double tol = kStep + 1e-6;
    EXPECT_NEAR(TestTNT::blasts[0].second - start, 0.03, tol);
    EXPECT_NEAR(TestTNT::blasts[1].second - TestTNT::blasts[0].second, 0.03, tol);
    EXPECT_NEAR(emptied - TestTNT::blasts[1].second, 0.2, tol);
}

TEST_F(TntTest, GonePiecesAreSkippedAndPiecesArmedDuringTheChainStayForTheNextOne) {
    TestTNT* a = AddTnt("A");
    TestTNT* b = AddTnt("B");
    AddTnt("C");
    TestTNT* late = nullptr;
    a->onBlast = [&] {
        DestroyImmediate(b->gameObject());  // caught in the first blast
        late = AddTnt("Late");
    };
    bm->ActiveTNT();
    // Late stays listed, so the list does not empty and this runs through all 400 frames, far
    // longer than the chain. That Late is absent from the blasts afterwards shows it was not drawn
    // into the running chain.
    RunUntilEmpty();
    std::vector<std::string> order;
    for (auto& [n, t] : TestTNT::blasts) order.push_back(n);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "C"}));
    for (int i = 0; i < 100; i++) Engine::Get().Frame(kStep);
    ASSERT_EQ(bm->TNTSpawns.size(), 1u);
    EXPECT_EQ(bm->TNTSpawns[0].Get(), late);
}

// Two materials share id 42, and the lookup returns whichever comes first in the list: m1, then m2
// once m1 is removed. Removing m1 again is harmless, and registering it anew puts it at the back,
// behind m2.
TEST_F(BattleTest, MaterialsAreRegisteredOnceAndFoundByIdInListOrder) {
    auto* m1 = SceneObject::Create("M1")->AddComponent<MaterialCustom>();
    auto* m2 = SceneObject::Create("M2")->AddComponent<MaterialCustom>();
    m1->IDMaterial = 42;
    m2->IDMaterial = 42;
    for (MaterialCustom* m : {m1, m2, m1}) bm->AddMaterialCustoms(m);
    EXPECT_EQ(bm->materialCustoms.size(), 2u);
    EXPECT_EQ(bm->GetMaterialCustoms(42), m1);
    bm->RemoveMaterialCustoms(m1);
    bm->RemoveMaterialCustoms(m1);
    EXPECT_EQ(bm->GetMaterialCustoms(42), m2);
    EXPECT_EQ(bm->GetMaterialCustoms(7), nullptr);
    bm->AddMaterialCustoms(m1);
    EXPECT_EQ(bm->materialCustoms.back().Get(), m1) << "removed, it may register again";

    auto* mc = SceneObject::Create("Object")->AddComponent<MaterialController>();
    bm->materials.emplace_back(mc);
    EXPECT_EQ(bm->GetMaterials(mc->gameObject()->GetInstanceID()), mc);
    EXPECT_EQ(bm->GetMaterials(mc->GetInstanceID()), nullptr) << "the scene object's id, not the component's";
}

// Of the three units with an activity, the middle one is already fighting and must stay so. The
// fourth has no activity and must be passed over without a crash.
TEST_F(BattleTest, StartBattleStartsEveryIdleUnitOnce) {
    std::vector<ActivityUnit*> acts;
    for (bool fighting : {false, true, false}) {
        Unit* u = AddUnit("u" + std::to_string(acts.size()), 0, {0, 0});
        auto* act = u->gameObject()->AddComponent<ActivityUnit>();
        act->ReadyFight = fighting;
        u->activityUnit.Reset(act);
        acts.push_back(act);
    }
    AddUnit("no activity", 0, {0, 0});
    bm->StartBattle();
    for (ActivityUnit* a : acts) EXPECT_TRUE(a->ReadyFight);
    // The test does not set this link itself, so it has to be made by the code under test.
    EXPECT_EQ(acts[0]->unit.Get(), bm->units[0].Get());
}

TEST_F(BattleTest, TheSkyTurnsDayOrNight) {
    auto* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
    bm->CamBattle.Reset(cam);
    bm->PlaneClound.Reset(SceneObject::Create("Clouds"));
    bm->PlaneStar.Reset(SceneObject::Create("Stars"));
    struct Case {
        Color color;
        bool night;
    };
    for (const Case& c : {Case{{0.1f, 0.1f, 0.3f, 1}, true}, Case{{0.6f, 0.8f, 1, 1}, false}}) {
        bm->SetSkyColor(c.color, c.night);
        EXPECT_EQ(cam->backgroundColor, c.color);
        EXPECT_EQ(bm->PlaneStar->activeSelf(), c.night);
        EXPECT_EQ(bm->PlaneClound->activeSelf(), !c.night);
    }
}

// Registration happens on spawn and not just on creation: an instance first spawned while no
// registry existed joins the new one when it is spawned again. The key is the instance id of the
// scene object, not of the component.
TEST_F(BattleTest, ListeningEventsRegisterUnderTheirObjectOnceARegistryExists) {
    const Json node = Json::parse(R"({"name": "Rope end", "components": [{"type": "ListeningEvent"}]})");
    auto tpl = Make(node);
    // Warmed up before the battle: no registry to join yet.
    DestroyImmediate(battleObject);
    ASSERT_EQ(BattleManager::Instance, nullptr);
    pools->Kill(pools->Spawn(tpl, {}, nullptr));
    // The old bm went with its object, so it must be pointed at the new registry before it is used
    // again.
    bm = SceneObject::Create("Battle")->AddComponent<BattleManager>();
    EXPECT_TRUE(bm->listeningEvents.empty());
    SceneObject* o = pools->Spawn(tpl, {}, nullptr);
    ASSERT_EQ(bm->listeningEvents.count(o->GetInstanceID()), 1u);
    EXPECT_EQ(bm->listeningEvents[o->GetInstanceID()]->gameObject(), o);
    DestroyImmediate(o);
    EXPECT_EQ(bm->listeningEvents.size(), 1u) << "entries stay until the scene ends";
}

// Destroying an older registry must not clear Instance, which by then refers to the newer one.
// Only the end of the current registry sets it to null.
TEST_F(BattleTest, TheLastRegistryCreatedIsTheCurrentOne) {
    auto* second = SceneObject::Create("Battle 2")->AddComponent<BattleManager>();
    EXPECT_EQ(BattleManager::Instance, second);
    DestroyImmediate(battleObject);
    EXPECT_EQ(BattleManager::Instance, second);
    DestroyImmediate(second->gameObject());
    EXPECT_EQ(BattleManager::Instance, nullptr);
}
}  // namespace
