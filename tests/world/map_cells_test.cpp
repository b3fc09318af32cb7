// The cell registry: finding blocks, damaging them, the grid-wide blast, destruction, rebuild.
#include <cmath>

#include "pools/pool.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "world_fixture.h"

namespace {

TEST_F(WorldTest, CellsAreFoundByTheirWorldPositionWithinATinyDistance) {
    // The pivot is the centre of cell (0,0); columns go right and rows go down in the world. Cell
    // (3,3) therefore lies at (-2.5 + 3, 1.5 - 3) = (0.5, -1.5).
    MapGenerateManager* map = SpawnedMap(6, 4, {{"PivotSpawn", {-2.5, 1.5}}});
    struct Case {
        Vector2 at;
        bool found;
        Vector2Int cell;
    } cases[] = {{{-2.5f, 1.5f}, true, {0, 0}},       {{0.5f, -1.5f}, true, {3, 3}},
                 {{0.5f + 3e-6f, -1.5f}, true, {3, 3}}, {{0.5f + 1e-4f, -1.5f}, false, {}},
                 {{0.9f, -1.5f}, false, {}},         {{10.5f, 1.5f}, false, {}}};
    // An offset of 3e-6 still finds the cell and 1e-4 does not. A position is not rounded to the
    // nearest cell, so callers have to pass a centre.
    for (const Case& c : cases) {
        DataMaterial* d = map->GetDataMaterial(c.at);
        ASSERT_EQ(d != nullptr, c.found) << c.at.x << "," << c.at.y;
        if (d) EXPECT_EQ(d->PosData, c.cell);
    }
    map->DmgInCell(Vector2{0.5f, -1.5f}, 30);
    map->DmgInCell(Vector2{0.6f, -1.5f}, 500);  // no cell there: nothing
    // The two overloads differ: a Vector2 is a world position, a Vector2Int is a cell index.
    map->DmgInCell(Vector2Int{1, 2}, 20);
    map->DmgInCell(Vector2Int{40, 2}, 20);
    EXPECT_FLOAT_EQ(Lost(map, {3, 3}), 30);
    EXPECT_FLOAT_EQ(Lost(map, {1, 2}), 20);
    // Summing the loss over the whole registry shows that the two misses harmed no other block: 30
    // + 20 = 50.
    float total = 0;
    map->DataSpawnsBlock.ForEach([&](const std::string&, const std::shared_ptr<DataMaterial>& d) {
        total += d->module->Body()->MaxHp - d->module->Body()->CurrentHp;
    });
    EXPECT_FLOAT_EQ(total, 50);
}

TEST_F(WorldTest, NeighboursComeBelowAboveRightLeftAndOnlyWhereCellsAre) {
    MapGenerateManager* map = SpawnedMap(5, 4);
    // Collects the cells in the order returned, so the comparisons below check the order as well
    // as the members.
    auto cells = [&](Vector2Int at) {
        std::vector<Vector2Int> out;
        for (DataMaterial* d : map->GetNeighbors(at)) out.push_back(d->PosData);
        return out;
    };
    using V = std::vector<Vector2Int>;
    // Row numbers grow downwards, so the block below (2,1) is (2,2) and comes first. At a corner
    // the absent sides are left out rather than returned as null.
    EXPECT_EQ(cells({2, 1}), V({{2, 2}, {2, 0}, {3, 1}, {1, 1}}));
    EXPECT_EQ(cells({0, 0}), V({{0, 1}, {1, 0}}));
    EXPECT_EQ(cells({4, 3}), V({{4, 2}, {3, 3}}));
    EXPECT_TRUE(cells({9, 9}).empty());
    EXPECT_EQ(map->GetNeighbor({4, 3})->PosData, Vector2Int(4, 3));
    // Column 5 lies just past a map 5 wide, and such a lookup gives an empty result instead of
    // failing.
    EXPECT_FALSE(map->GetNeighbor({5, 0}));
}

TEST_F(WorldTest, TheGridBlastFallsOffWithDistanceAndStopsAtItsRange) {
    MapGenerateManager* map = SpawnedMap(21, 21);
    // The centre is far enough from the borders that the blast cannot be cut short by the map's
    // edge.
    map->ExplosionBlocks(100, {10, 10}, 2);
    const float diagonal = 100 * (1 - std::sqrt(2.0f) / 2);
    for (int y = 0; y < 21; y++)
        for (int x = 0; x < 21; x++) {
            float d = std::hypot(float(x - 10), float(y - 10));
            // Neighbouring cells are 1 apart: distance 1 gives 100 * (1 - 1 / 2) = 50, a diagonal
            // about 29.3, and distance 2 exactly nothing. Scanning the full grid also catches
            // damage that lands too far out.
            float expected = d < 2 ? 100 * (1 - d / 2) : 0;
            EXPECT_NEAR(Lost(map, {x, y}), expected, 1e-3) << x << "," << y;
        }
    EXPECT_FLOAT_EQ(Lost(map, {10, 10}), 100);
    EXPECT_FLOAT_EQ(Lost(map, {10, 11}), 50);
    EXPECT_NEAR(Lost(map, {11, 11}), diagonal, 1e-3);
    EXPECT_FLOAT_EQ(Lost(map, {10, 12}), 0);
}

TEST_F(WorldTest, TheGridBlastReachesTheCentresNeighboursWhateverItsRange) {
    MapGenerateManager* map = SpawnedMap(9, 9);
    // The direct neighbours are pushed without the range test and take a falloff of 0.
    map->ExplosionBlocks(100, {4, 4}, 0.5f);
    EXPECT_FLOAT_EQ(Lost(map, {4, 4}), 100);
    // At distance 1 and range 0.5 the bare formula gives 1 - 2 = -1. Without a floor at zero the
    // neighbours would gain 100 hit points instead of losing none.
    for (Vector2Int c : {Vector2Int{4, 5}, Vector2Int{4, 3}, Vector2Int{5, 4}, Vector2Int{3, 4}, Vector2Int{5, 5}})
        EXPECT_FLOAT_EQ(Lost(map, c), 0);
}

TEST_F(WorldTest, ABlockThatDiesHidesShowsItsEffectAndIsListedOnce) {
    MapGenerateManager* map = SpawnedMap(4, 3);
    BlockModule* block = map->GetNeighbor({2, 1})->module.Get();
    const Template* dust = Template::Load("Dust").get();
    // A block here has 1000 hit points. 999 leaves it standing with one, and the next single point
    // kills it.
    map->DmgInCell(Vector2Int{2, 1}, 999);
    EXPECT_TRUE(block->Visual->gameObject()->activeSelf());
    EXPECT_TRUE(block->Col->enabled());
    EXPECT_TRUE(bm->BlockOnDes.empty());
    map->DmgInCell(Vector2Int{2, 1}, 1);
    EXPECT_TRUE(block->stateBody());
    EXPECT_FALSE(block->Visual->gameObject()->activeSelf());
    EXPECT_FALSE(block->Col->enabled());
    ASSERT_EQ(bm->BlockOnDes.size(), 1u);
    Pool* fx = pools->FindPool(dust);
    ASSERT_TRUE(fx);
    ASSERT_EQ(fx->activeInstances.size(), 1u);
    // With the default pivot cell (2,1) lies at world (2,-1), and the effect appears on the block.
    EXPECT_EQ(Vector2(fx->activeInstances[0]->transform()->position()), Vector2(2, -1));
    // Hit again while destroyed: still in the registry, takes the damage, does not die again.
    map->DmgInCell(Vector2{2, -1}, 50);
    // The block stopped at 0 and goes on to -50, so hit points are not held at zero. The death
    // flag is what prevents a second death.
    EXPECT_FLOAT_EQ(block->Body()->CurrentHp, -50);
    EXPECT_EQ(bm->BlockOnDes.size(), 1u);
    EXPECT_EQ(fx->activeInstances.size(), 1u);
    // The effect goes back to its pool three seconds later.
    Frames(int(3.1f / kFrame));
    EXPECT_TRUE(fx->activeInstances.empty());
}

TEST_F(WorldTest, RebuiltBlocksPopUpOneAfterAnotherAndDropBackWithFullHitPoints) {
    MapGenerateManager* map = SpawnedMap(5, 1);
    std::vector<BlockModule*> blocks;
    for (int x = 0; x < 5; x++) {
        blocks.push_back(map->GetNeighbor({x, 0})->module.Get());
        map->DmgInCell(Vector2Int{x, 0}, 2000);
    }
    ASSERT_EQ(bm->BlockOnDes.size(), 5u);
    // Blocks rise 1 ms apart, so the frame must be much shorter than that for the loop to see them
    // appear one by one.
    const float step = 0.0002f;
    double start = Time::time;
    bm->ReBuildBlockDes();
    // The list is emptied as the rebuild begins, not when the blocks are back, so a block that
    // breaks afterwards can be listed afresh.
    EXPECT_TRUE(bm->BlockOnDes.empty());
    std::vector<double> shown(5, -1);
    // The last block appears after about 4 + 10 = 14 ms, so 50 ms covers all five.
    while (Time::time - start < 0.05) {
        Frames(1, step);
        for (size_t i = 0; i < 5; i++)
            if (shown[i] < 0 && blocks[i]->Visual->gameObject()->activeSelf()) shown[i] = Time::time - start;
    }
    for (size_t i = 0; i < 5; i++) {
        // Delay i ms, then the 10 ms rise out of sight.
        EXPECT_NEAR(shown[i], 0.001 * double(i) + 0.01, 0.0015) << "block " << i;
        if (i > 0) EXPECT_GT(shown[i], shown[i - 1]);
        EXPECT_FLOAT_EQ(blocks[i]->Body()->CurrentHp, blocks[i]->Body()->MaxHp);
        EXPECT_FALSE(blocks[i]->Body()->IsDeath);
        EXPECT_TRUE(blocks[i]->Col->enabled());
    }
    // The drop is linear from 5 to 0 over 0.4 s.
    double dropStart = shown[0];
    while (Time::time - start < dropStart + 0.2) Frames(1, 0.002f);
    // Half way through the drop the height is 5 * (1 - 0.2 / 0.4) = 2.5. The expected value uses
    // the time actually reached, since the last frame may overshoot.
    EXPECT_NEAR(blocks[0]->Visual->transform()->localPosition().y, 5 * (1 - (Time::time - start - dropStart) / 0.4), 0.1);
    // These frames add 0.4 seconds to the 0.2 already spent, which ends the drop for the later
    // blocks too.
    Frames(200, 0.002f);
    for (BlockModule* b : blocks) EXPECT_FLOAT_EQ(b->Visual->transform()->localPosition().y, 0);
    // Rebuilt blocks break again, once.
    map->DmgInCell(Vector2Int{3, 0}, 2000);
    EXPECT_EQ(bm->BlockOnDes.size(), 1u);
}

TEST_F(WorldTest, RebuildingABlockThatNeverBrokeRestoresItAndItStillBreaksOnce) {
    MapGenerateManager* map = SpawnedMap(3, 1);
    BlockModule* block = map->GetNeighbor({1, 0})->module.Get();
    int deaths = 0;
    block->Body()->OnDeath.AddListener([&] { deaths++; });
    map->DmgInCell(Vector2Int{1, 0}, 300);
    // The block has lost 300 of 1000 and is still alive, so this rebuild is not preceded by a
    // death.
    block->Rebuild(0);
    Frames(40);
    EXPECT_FLOAT_EQ(block->Body()->CurrentHp, block->Body()->MaxHp);
    map->DmgInCell(Vector2Int{1, 0}, 5000);
    // If a rebuild hooked up the block's death handling a second time, one break would list the
    // block or spawn its effect twice, which the next two checks would show.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(bm->BlockOnDes.size(), 1u);
    EXPECT_EQ(pools->FindPool(Template::Load("Dust").get())->activeInstances.size(), 1u) << "one break, one effect";
}

TEST_F(WorldTest, AResetClearsTheMapAndLiftsTheCoverOnlyOverTheNewOne) {
    MapGenerateManager* map = SpawnedMap(10, 9, {{"DataVaults", {{{"Source", "template:Room"}, {"Size", {3, 2}}}}},
                                                 {"DataAboveEnvironment", {{{"Source", "template:House"}, {"Size", {3, 2}}}}}});
    ASSERT_EQ(map->SpawnsVaults.size(), 1u);
    ASSERT_EQ(map->SpawnsAboveEnvironment.size(), 1u);
    // Handles are taken before the reset so that the old room and house can be told from the new
    // ones.
    Ref<SceneObject> room = map->SpawnsVaults[0], house = map->SpawnsAboveEnvironment[0];
    std::vector<Ref<BlockModule>> oldBlocks;
    map->DataSpawnsBlock.ForEach([&](const std::string&, const std::shared_ptr<DataMaterial>& d) { oldBlocks.emplace_back(d->module.Get()); });
    // One block is broken first, so the reset has to take back a destroyed block along with the
    // intact ones.
    map->DmgInCell(Vector2Int{2, 2}, 5000);
    bm->ResetObjectMap();
    int ended = 0;
    size_t blocksAtEnd = 0, housesAtEnd = 0;
    bool allActive = true;
    // The event is static while the listener refers to locals of this test, so it has to be
    // removed again before the test returns.
    int listener = MapGenerateManager::EndResetMap.AddListener([&] {
        ended++;
        blocksAtEnd = map->DataSpawnsBlock.size();
        for (const Ref<SceneObject>& h : map->SpawnsAboveEnvironment) housesAtEnd += bool(h);
        map->DataSpawnsBlock.ForEach([&](const std::string&, const std::shared_ptr<DataMaterial>& d) {
            allActive = allActive && d->module && d->module->gameObject()->activeInHierarchy() &&
                        d->module->Body()->CurrentHp == d->module->Body()->MaxHp;
        });
    });
    map->ResetMap();
    map->ResetMap();  // a second press while resetting changes nothing
    // Stops in the middle of the reset: the old map is gone, and the end has not been announced.
    Frames(3);
    EXPECT_FALSE(room);
    EXPECT_FALSE(house);
    for (const Ref<BlockModule>& b : oldBlocks) {
        // The handle is still valid although the block left the map, which is how a pooled block
        // differs from the destroyed room and house.
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->gameObject()->activeSelf()) << "back in its pool";
        EXPECT_FALSE(b->data);
    }
    EXPECT_TRUE(bm->materialCustoms.empty());
    EXPECT_EQ(ended, 0);
    Frames(10);
    MapGenerateManager::EndResetMap.RemoveListener(listener);
    // One announcement for two calls of ResetMap shows that the second did not queue another
    // rebuild.
    EXPECT_EQ(ended, 1);
    // The counts were taken inside the listener, so the new map was already complete when the end
    // was announced, with the broken block replaced: 90 - 2 = 88.
    EXPECT_EQ(blocksAtEnd, 90u - 2);
    EXPECT_EQ(housesAtEnd, 1u);
    EXPECT_TRUE(allActive);
    EXPECT_EQ(map->SizeVertical(), 9);
    EXPECT_EQ(bm->materialCustoms.size(), 88u);
    // The pool handed the old blocks out again rather than making new ones.
    EXPECT_EQ(pools->FindPool(Template::Load("BlockA").get())->Count(), 88);
}
}  // namespace
