// Spawning a laid-out map frame by frame: blocks, then rooms, then houses, all under the map.
#include "pools/pool.h"
#include "platform/physics/collider.h"
#include "world_fixture.h"

namespace {

// The grid is 12 x 12 = 144 cells and the 4 x 3 room hollows out 3 x 2 of them, which leaves 138
// blocks.
TEST_F(WorldTest, TheMapIsLaidOutAtTheFirstFrameEndAndSpawnedBlocksThenRoomsThenHouses) {
    Json f = {{"Zones", Zones({{"A", 3}, {"B", 9}})},
              {"materialPrefabs", Prefabs()},
              {"SizeHorizontal", 12},
              {"PivotSpawn", {-6, -3.5}},
              {"DataVaults", {{{"Source", "template:Room"}, {"Size", {4, 3}}}}},
              {"DataAboveEnvironment", {{{"Source", "template:House"}, {"Size", {4, 2}}}}}};
    MapGenerateManager* map = MakeMap(f);
    // The map claims Instance on waking, before it has any layout.
    EXPECT_EQ(MapGenerateManager::Instance, map);
    EXPECT_EQ(map->SizeVertical(), 0) << "nothing before the first frame ends";
    // Counts after each frame: rows laid out, blocks, rooms, houses. Both routines wake at the end
    // of the first frame, the layout first.
    struct Expect {
        int rows;
        // Each kind arrives one frame after the one before it. The fourth row repeats the third to
        // show that nothing is spawned twice.
        size_t blocks, rooms, houses;
    } frames[] = {{12, 144 - 6, 0, 0}, {12, 138, 1, 0}, {12, 138, 1, 1}, {12, 138, 1, 1}};
    for (const Expect& e : frames) {
        Frames(1);
        EXPECT_EQ(map->SizeVertical(), e.rows);
        EXPECT_EQ(map->DataSpawnsBlock.size(), e.blocks) << "frame " << Time::frameCount;
        EXPECT_EQ(map->SpawnsVaults.size(), e.rooms) << "frame " << Time::frameCount;
        EXPECT_EQ(map->SpawnsAboveEnvironment.size(), e.houses) << "frame " << Time::frameCount;
    }
    map->RawSpawnsBlock.ForEach([&](Vector2Int cell, const std::string& code) {
        DataMaterial* d = map->GetNeighbor(cell);
        ASSERT_TRUE(d && d->module) << cell.x << "," << cell.y;
        EXPECT_EQ(d->CodeName, code);
        EXPECT_EQ(d->PosData, cell);
        Vector3 p = d->module->transform()->position();
        // Columns run right and rows run down from PivotSpawn, one unit a cell: cell {2, 3} stands
        // at (-4, -6.5).
        EXPECT_EQ(Vector2(p), Vector2(-6.f + float(cell.x), -3.5f - float(cell.y)));
        EXPECT_EQ(d->module->transform()->parent(), map->transform());
        // Compares six letters, the length of BlockA, so anything after the template's name is
        // ignored.
        EXPECT_EQ(d->module->gameObject()->name().substr(0, 6), "Block" + code);
        // The block and the map's table must share one data object, otherwise a change made
        // through one would be missed by the other.
        EXPECT_EQ(d->module->data.get(), d);
        EXPECT_TRUE(d->module->Col->InWorld());
        // The registry finds a block's body by the identity of the block's object. The count of
        // 138 at the end shows one entry for each block.
        EXPECT_EQ(bm->GetMaterialCustoms(d->module->gameObject()->GetInstanceID()), d->module->Body());
    });
    map->RawSpawnsVaults.ForEach([&](Vector2Int cell, const TemplateRef&) {
        Vector3 p = map->SpawnsVaults[0]->transform()->position();
        EXPECT_EQ(Vector2(p), map->CellToWorld(cell));
    });
    // A house stands on the ground line, whatever the grid's height.
    Vector3 house = map->SpawnsAboveEnvironment[0]->transform()->position();
    // PivotSpawn lies at -3.5 here, so a house placed relative to the grid would fail this.
    EXPECT_EQ(house.y, 0);
    EXPECT_EQ(map->SpawnsAboveEnvironment[0]->transform()->parent(), map->transform());
    EXPECT_EQ(bm->materialCustoms.size(), 138u);
}

TEST_F(WorldTest, ASecondMapRemovesItselfAndTheFirstKeepsTheGround) {
    MapGenerateManager* first = SpawnedMap(8, 4);
    MapGenerateManager* second = MakeMap({{"Zones", Zones({{"B", 2}})}, {"materialPrefabs", Prefabs()}, {"SizeHorizontal", 4}});
    // The second map is destroyed while the frames run, so it is watched through a Ref, which then
    // turns false, and its raw pointer is not used again.
    Ref<MapGenerateManager> gone(second);
    Frames(5);
    EXPECT_FALSE(gone);
    EXPECT_EQ(MapGenerateManager::Instance, first);
    EXPECT_EQ(first->DataSpawnsBlock.size(), 32u);
}

TEST_F(WorldTest, CellsWithoutABlockTemplateStayEmpty) {
    // The extra zones replace the default one. Nope has no entry in materialPrefabs, so its row of
    // 6 cells is laid out but gets no blocks, and GetNeighbor answers null there.
    MapGenerateManager* map = SpawnedMap(6, 2, {{"Zones", Zones({{"A", 1}, {"Nope", 1}})}});
    EXPECT_EQ(map->RawSpawnsBlock.size(), 12u);
    EXPECT_EQ(map->DataSpawnsBlock.size(), 6u);
    EXPECT_FALSE(map->GetNeighbor({0, 1}));
}
}  // namespace
