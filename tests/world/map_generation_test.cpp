// Laying out a map: zone rows, the weighted pick, rooms cut into the ground and houses on top.
#include <set>

#include "platform/base/random.h"
#include "world_fixture.h"

namespace {
using Cells = std::vector<Vector2Int>;

// A map laid out at once (no frame runs, so its own routines never fire).
class LayoutTest : public WorldTest {
protected:
    // Entries in extra replace the defaults of the same name, Zones and SizeHorizontal included.
    // GenerateLayout is called directly, so the Raw tables are filled on return without a frame
    // having run.
    MapGenerateManager* Layout(int width, Json zones, Json extra = Json::object()) {
        Json f = {{"Zones", zones}, {"SizeHorizontal", width}};
        f.update(extra);
        MapGenerateManager* map = MakeMap(f);
        map->GenerateLayout();
        return map;
    }
    // Rooms and houses share this Source and Size shape, so one helper feeds both DataVaults and
    // DataAboveEnvironment; only the source differs.
    static Json Vaults(std::initializer_list<std::pair<int, int>> sizes, const char* source = "template:Room") {
        Json out = Json::array();
        for (auto [w, h] : sizes) out.push_back({{"Source", source}, {"Size", {w, h}}});
        return out;
    }
    // Keeps the table's own visiting order. The room and house tests rely on it, because they
    // match the n-th key with the n-th size they asked for.
    static Cells Keys(const CellTable<TemplateRef>& t) {
        Cells out;
        t.ForEach([&](Vector2Int c, const TemplateRef&) { out.push_back(c); });
        return out;
    }
};

// Row 0 is the top one. With 10 columns, entry 37 must be cell {7, 3}, which lies in the two B
// rows under the three A rows.
TEST_F(LayoutTest, ZonesFillTheirRowsTopToBottomAndCellsAreListedRowByRow) {
    MapGenerateManager* map = Layout(10, Zones({{"A", 3}, {"B", 2}}));
    ASSERT_EQ(map->SizeVertical(), 5);
    ASSERT_EQ(map->RawSpawnsBlock.size(), 50u);
    int i = 0;
    map->RawSpawnsBlock.ForEach([&](Vector2Int c, const std::string& code) {
        EXPECT_EQ(c, Vector2Int(i % 10, i / 10)) << "entry " << i;
        EXPECT_EQ(code, c.y < 3 ? "A" : "B") << c.x << "," << c.y;
        // RawDataMap holds the same codes by row and then column, so both views of the layout have
        // to agree.
        EXPECT_EQ(map->RawDataMap[size_t(c.y)].MaterialsPool[size_t(c.x)], code);
        i++;
    });
    EXPECT_EQ(map->CanPickToPivots.size(), 50u);
}

// The running sums of aThenB are 1 and 4, so draw 0 gives A and draws 1 to 3 give B. In withEmpty
// they are 2, 2 and 3: draw 2 skips C, whose sum does not exceed it, and draw 3 lies past the
// total and gives an empty code.
TEST_F(LayoutTest, TheRouletteAnswersTheFirstEntryWhoseRunningSumExceedsTheDraw) {
    std::vector<DataMaterialsConfig> aThenB = {{1, "A"}, {3, "B"}};
    std::vector<DataMaterialsConfig> withEmpty = {{2, "A"}, {0, "C"}, {1, "B"}};
    struct Case {
        const std::vector<DataMaterialsConfig>* pool;
        int r;
        const char* expected;
    } cases[] = {{&aThenB, 0, "A"}, {&aThenB, 1, "B"}, {&aThenB, 2, "B"},    {&aThenB, 3, "B"},
                 {&withEmpty, 1, "A"}, {&withEmpty, 2, "B"}, {&withEmpty, 3, ""}};
    for (const Case& c : cases) EXPECT_EQ(MapGenerateManager::MaterialAt(*c.pool, c.r), c.expected) << "r = " << c.r;
    // The draw covers 0 .. total - 1 evenly: B comes three times as often as A.
    int a = 0;
    const int n = 8000;
    for (int i = 0; i < n; i++) a += MapGenerateManager::GetRamdonRawMaterial(aThenB) == "A";
    // A quarter of 8000 is 2000 picks. The tolerance allows 160 either way, about four standard
    // deviations, so an even draw hardly ever fails here.
    EXPECT_NEAR(double(a) / n, 0.25, 0.02);
    // An empty pool and a pool whose weights add up to 0 have nothing to draw from, and both
    // answer an empty code.
    EXPECT_EQ(MapGenerateManager::GetRamdonRawMaterial({}), "");
    EXPECT_EQ(MapGenerateManager::GetRamdonRawMaterial({{0, "A"}}), "");
}

TEST_F(LayoutTest, AVaultKeepsItsBorderAsWallsLosesItsInsideAndTakesItsCellsOutOfThePicks) {
    MapGenerateManager* map = Layout(20, Zones({{"A", 15}}));
    // Emptied so that the key check at the end sees just the room placed by hand.
    map->RawSpawnsVaults.clear();
    map->PlaceVault({5, 6}, {Named("Room"), {4, 3}});
    for (int y = 0; y < 15; y++)
        for (int x = 0; x < 20; x++) {
            // Size counts steps from corner to corner, so both ends belong to the room: a 4 x 3
            // room at {5, 6} covers 5 x 4 cells and hollows out 3 x 2 of them.
            bool inRect = x >= 5 && x <= 9 && y >= 6 && y <= 9;
            bool inside = x >= 6 && x <= 8 && y >= 7 && y <= 8;
            EXPECT_EQ(map->CanPickToPivots.Contains({x, y}), !inRect) << x << "," << y;
            EXPECT_EQ(map->RawSpawnsBlock.Contains({x, y}), !inside) << x << "," << y;
        }
    // The room is filed under its first inside cell, one right of and one below the anchor.
    EXPECT_EQ(Keys(map->RawSpawnsVaults), Cells({{6, 7}}));
    EXPECT_EQ(map->RawSpawnsVaults.Find({6, 7})->name, "Room");
}

TEST_F(LayoutTest, TheVaultAnchorKeepsThreeCellsFromTheTopAndLeftAndRoomBelowAndRight) {
    // Each grid is exactly big enough (or one cell short) for one anchor of a 4 x 3 room.
    struct Case {
        // For this room 9 columns leave x = 3 alone and a tenth adds x = 4. With 8 columns or 8
        // rows no anchor is left and the answer is {0, 0}.
        int width, rows;
        Vector2Int expected;
    } cases[] = {{9, 9, {3, 3}}, {8, 9, {0, 0}}, {9, 8, {0, 0}}, {10, 9, {-1, 3}}};
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 6; seed++) {
            Random::InitState(seed);
            MapGenerateManager* map = Layout(c.width, Zones({{"A", c.rows}}));
            Vector2Int a = map->RandomPosVault({4, 3});
            // A negative x in the table marks the grid with two possible anchors, where either one
            // is right.
            if (c.expected.x < 0) EXPECT_TRUE(a == Vector2Int(3, 3) || a == Vector2Int(4, 3)) << a.x << "," << a.y;
            else EXPECT_EQ(a, c.expected) << c.width << "x" << c.rows << " seed " << seed;
        }
    }
}

TEST_F(LayoutTest, RoomsNeverOverlapAndEveryRoomIsWalledAndHollow) {
    // Must list the same sizes in the same order as the vaults passed to Layout below, since
    // anchors are matched to sizes by index.
    const std::vector<Vector2Int> sizes = {{5, 4}, {4, 3}, {6, 3}, {3, 3}, {4, 4}};
    for (uint64_t seed = 1; seed <= 25; seed++) {
        Random::InitState(seed);
        MapGenerateManager* map =
            Layout(60, Zones({{"A", 10}, {"B", 20}}), {{"DataVaults", Vaults({{5, 4}, {4, 3}, {6, 3}, {3, 3}, {4, 4}})}});
        Cells anchors = Keys(map->RawSpawnsVaults);
        ASSERT_EQ(anchors.size(), sizes.size()) << "seed " << seed;
        std::set<std::pair<int, int>> taken;
        for (size_t v = 0; v < anchors.size(); v++) {
            // Steps back from the filed inside cell to the room's top left wall corner.
            Vector2Int a = anchors[v] - Vector2Int{1, 1};
            EXPECT_GE(a.x, 3);
            EXPECT_GE(a.y, 3);
            for (int y = a.y; y <= a.y + sizes[v].y; y++)
                for (int x = a.x; x <= a.x + sizes[v].x; x++) {
                    // Walls count as taken too, so two rooms may not even share a wall cell.
                    EXPECT_TRUE(taken.insert({x, y}).second) << "seed " << seed << ": rooms share " << x << "," << y;
                    bool inside = x > a.x && x < a.x + sizes[v].x && y > a.y && y < a.y + sizes[v].y;
                    // Wall cells must still hold a block, which also shows that no other room has
                    // carved into this one.
                    EXPECT_EQ(map->RawSpawnsBlock.Contains({x, y}), !inside);
                }
        }
        // A w x h room loses (w - 1) * (h - 1) blocks. The five rooms lose 12 + 6 + 10 + 4 + 9 =
        // 41, leaving 1759 of 1800.
        EXPECT_EQ(map->RawSpawnsBlock.size(), size_t(60 * 30 - (4 * 3 + 3 * 2 + 5 * 2 + 2 * 2 + 3 * 3)));
        World::Reset();
    }
}

TEST_F(LayoutTest, AVaultWithNoRoomFallsBackToTheCornerAndStillCarves) {
    // 3 rows are fewer than h + 6 = 9: no anchor.
    MapGenerateManager* map = Layout(12, Zones({{"A", 8}}), {{"DataVaults", Vaults({{4, 3}})}});
    // The fallback anchor {0, 0} files the room under {1, 1}. Its inside is columns 1 to 3 of rows
    // 1 and 2, and the cells {0, 0} and {4, 3} checked last are opposite wall corners.
    EXPECT_EQ(Keys(map->RawSpawnsVaults), Cells({{1, 1}}));
    for (int y = 1; y <= 2; y++)
        for (int x = 1; x <= 3; x++) EXPECT_FALSE(map->RawSpawnsBlock.Contains({x, y})) << x << "," << y;
    EXPECT_TRUE(map->RawSpawnsBlock.Contains({0, 0}));
    EXPECT_TRUE(map->RawSpawnsBlock.Contains({4, 3}));
}

TEST_F(LayoutTest, HousesTakeTheirColumnsOfTheTopRowAndTwoWithoutRoomCancelOut) {
    // A wide map: three houses stand side by side, each on column x + 1, never sharing a column.
    for (uint64_t seed = 1; seed <= 10; seed++) {
        Random::InitState(seed);
        MapGenerateManager* map =
            Layout(40, Zones({{"A", 6}}), {{"DataAboveEnvironment", Vaults({{5, 2}, {6, 2}, {4, 2}}, "template:House")}});
        Cells spots = Keys(map->RawAboveEnvironment);
        ASSERT_EQ(spots.size(), 3u) << "seed " << seed;
        std::set<int> columns;
        // Same order as the houses above. Each takes its width plus one columns, so the three need
        // 6 + 7 + 5 = 18 of the 40.
        const int widths[] = {5, 6, 4};
        for (size_t i = 0; i < spots.size(); i++) {
            EXPECT_EQ(spots[i].y, 0);
            for (int x = spots[i].x - 1; x <= spots[i].x - 1 + widths[i]; x++) {
                EXPECT_TRUE(columns.insert(x).second) << "seed " << seed << ": houses share column " << x;
                EXPECT_FALSE(map->CanPickToPivots.Contains({x, 0}));
            }
        }
        World::Reset();
    }
    // Too narrow for any house: the first falls back to column 1, the second lands there too and
    // both are gone; a third stands there again.
    MapGenerateManager* narrow = Layout(7, Zones({{"A", 6}}));
    DataVault house{Named("House"), {4, 2}};
    for (int i = 0; i < 3; i++) {
        // The fallback start is column 0, so the key is {1, 0}. Placing a house on an occupied key
        // removes the one there and adds none, which is why the table goes one, none, one.
        narrow->PlaceHouse(narrow->RandomPosHome(house.Size).x, house);
        EXPECT_EQ(Keys(narrow->RawAboveEnvironment), i == 1 ? Cells{} : Cells({{1, 0}})) << "house " << i;
    }
}

TEST_F(LayoutTest, CellKeysJoinColumnAndRowWithABar) {
    // Without the bar this cell and the next one would both read 123.
    EXPECT_EQ(MapGenerateManager::PosToKey(12, 3), "12|3");
    EXPECT_EQ(MapGenerateManager::PosToKey({1, 23}), "1|23");
    EXPECT_EQ(MapGenerateManager::PosToKey(0, 0), "0|0");
}

TEST_F(LayoutTest, OneSeedGivesOneLayoutAndAnotherSeedAnother) {
    auto layout = [&](uint64_t seed) {
        // Seeded before the map is made, so every draw of the layout comes from this seed.
        Random::InitState(seed);
        // Two materials are needed for the seed to show in the blocks: one alone would fill every
        // zone cell alike.
        Json pool = Json::array({{{"WeightRandom", 2}, {"CodeName", "A"}}, {{"WeightRandom", 1}, {"CodeName", "B"}}});
        MapGenerateManager* map = Layout(30, Json::array({{{"VollumFloor", 20}, {"MaterialsPool", pool}}}),
                                         {{"DataVaults", Vaults({{4, 3}, {5, 3}})},
                                          {"DataAboveEnvironment", Vaults({{5, 2}}, "template:House")}});
        std::string text;
        // The order of the cells goes into the text as well, so equal strings mean equal tables in
        // equal order.
        map->RawSpawnsBlock.ForEach([&](Vector2Int c, const std::string& code) { text += MapGenerateManager::PosToKey(c) + code + ";"; });
        for (Vector2Int c : Keys(map->RawSpawnsVaults)) text += "V" + MapGenerateManager::PosToKey(c);
        for (Vector2Int c : Keys(map->RawAboveEnvironment)) text += "H" + MapGenerateManager::PosToKey(c);
        World::Reset();
        return text;
    };
    std::string first = layout(11);
    EXPECT_EQ(layout(11), first);
    EXPECT_NE(layout(12), first);
}
}  // namespace
