// The touch tools on their shipped templates: the block builder lays blocks the player can undo,
// the fire line lights what it passes, the chest counts real time, the lucky box drops an item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "fight_world.h"
#include "items/tools/block_build.h"
#include "items/tools/chest_wheel.h"
#include "items/tools/fire_line.h"
#include "items/tools/spawn_random_item.h"
#include "platform/base/log.h"
#include "platform/widgets/text.h"
#include "world/material_custom.h"

namespace {
// Stands in for the player's finger. Tool spawns a shipped template and gives it one touch point,
// Use then carries the touch on, and Frames or Seconds lets the world act on it. Results are read
// from two lists of bm, ObjectSpawns for blocks that can be undone and CacheSpawns for spawned
// items, from the pieces' state and from the log's counters.
class Tools : public FightWorld {
protected:
    // Returns null after recording the failure, or when the object has no T, so callers assert the
    // result before using it.
    template <typename T> T* Tool(const std::string& code, Vector2 at) {
        auto d = bm->SpamItem(code, {at.x, at.y, 0});
        EXPECT_TRUE(d) << code;
        if (!d) return nullptr;
        // OnInit with a point is the press itself: a builder lays blocks and a lucky box drops an
        // item from it, before any Use.
        d->MainScript->OnInit({{at.x, at.y, 0}});
        return d->Go->GetComponent<T>();
    }
    // The placed objects still in play, by position.
    std::set<std::pair<float, float>> Placed() const {
        // A set merges blocks at the same position; the test checks the length of ObjectSpawns as
        // well to catch doubles.
        std::set<std::pair<float, float>> at;
        for (const Ref<SceneObject>& o : bm->ObjectSpawns)
            if (o && o->activeInHierarchy()) at.insert({o->transform()->position().x, o->transform()->position().y});
        return at;
    }
};

TEST_F(Tools, ABuilderDraggedFastLaysAnUnbrokenWallOnItsGridAndEachBlockCanBeUndone) {
    // The brush's cells are half a unit apart around the point: x -0.15 and 0.35 fall into the
    // squares centred at -0.25 and 0.25, y 1.85 and 2.35 into 1.75 and 2.25.
    auto* b = Tool<Normal_Block_Build>("BlockBuilder", {0.1f, 2.1f});
    ASSERT_TRUE(b);
    ASSERT_EQ(b->block_Build_Childs.size(), 4u);
    Frames(1);
    EXPECT_EQ(Placed().size(), 4u) << "the press lays the 2 x 2 brush at once";
    b->Use({3.1f, 2.1f, 0});  // one frame's jump of 3 units: the brush's cells sweep x from -0.15 to 3.35
    Frames(1);
    auto at = Placed();
    // From -0.25 to 3.25 in steps of 0.5 makes 8 columns; the press laid two of them, so this move
    // adds 12 blocks.
    EXPECT_EQ(at.size(), 2u * 8) << "eight columns of two (x = -0.25 to 3.25), none skipped";
    for (auto [x, y] : at) {
        // A square's centre gives a whole number here, 3.25 gives 6, while the raw finger position
        // 3.1 would give 5.7.
        EXPECT_FLOAT_EQ((x - 0.25f) * 2, std::round((x - 0.25f) * 2)) << "in the squares of the half-unit grid";
        EXPECT_TRUE(y == 1.75f || y == 2.25f) << y;
    }
    b->Use({3.1f, 2.1f, 0});
    Frames(1);
    EXPECT_EQ(Placed().size(), 16u) << "no block laid twice in the same place";
    EXPECT_EQ(bm->ObjectSpawns.size(), 16u);
    for (int i = 16; i > 0; i--) {
        bm->UndoObjectSpawn();
        Frames(1);
        EXPECT_EQ(Placed().size(), size_t(i - 1));
    }
}

class ToolsOnPieces : public Tools {
protected:
    // A wooden piece resting on the floor at x.
    MaterialCustom* Piece(float x) {
        // Spawned at the same height as the strokes below, so a fire line runs through the pieces.
        auto d = bm->SpamItem("PieceWood", {x, -0.5f, 0});
        EXPECT_TRUE(d);
        return d ? d->Go->GetComponent<MaterialCustom>() : nullptr;
    }
};

TEST_F(ToolsOnPieces, ADrawnFireLineLightsEveryMaterialAlongItsWayAndNothingBeside) {
    // The stroke runs from -3.5 to 3, through these three; the fourth piece stands 3 units past
    // its end.
    std::vector<MaterialCustom*> onPath{Piece(-2), Piece(0), Piece(2)};
    MaterialCustom* aside = Piece(6);
    Frames(5);
    auto* fire = Tool<FireLine>("FireLine", {-3.5f, -0.5f});
    ASSERT_TRUE(fire);
    Frames(1);
    fire->Use({3, -0.5f, 0});  // the whole stroke in one frame's move: nothing in between is skipped
    Frames(1);
    for (MaterialCustom* m : onPath) EXPECT_TRUE(m->isBurn) << m->gameObject()->name();
    EXPECT_FALSE(aside->isBurn) << "beyond the stroke's end and the flame's reach";
    Seconds(0.5f);
    for (MaterialCustom* m : onPath) EXPECT_LT(m->CurrentHp, m->MaxHp) << "the fire keeps taking hit points";
    EXPECT_EQ(aside->CurrentHp, aside->MaxHp);
}

TEST_F(ToolsOnPieces, AToolTheMenuBringsOutWithoutAFingerLaysBurnsAndDropsNothing) {
    MaterialCustom* piece = Piece(0);
    Frames(5);
    size_t spawns = bm->CacheSpawns.size();
    for (const char* code : {"BlockBuilder", "FireLine", "LuckyBox"}) {
        // Spawned by hand because Tool would pass a touch point, the very thing this case leaves
        // out.
        auto d = bm->SpamItem(code, {0, -0.5f, 0});
        ASSERT_TRUE(d) << code;
        d->MainScript->OnInit({});  // chosen in the menu: no touch points
        auto* tool = d->Go->GetComponent<ItemControl>();
        ASSERT_TRUE(tool) << code;
        tool->Use({-2, 1.5f, 0});
        Frames(3);
        EXPECT_TRUE(bm->ObjectSpawns.empty()) << code;
        EXPECT_FALSE(piece->isBurn) << code;
        EXPECT_EQ(bm->CacheSpawns.size(), spawns + 1) << code << ": the tool, and nothing it dropped";
        // Taken before the despawn, so the next round's + 1 also relies on despawning leaving the
        // list's length alone.
        spawns = bm->CacheSpawns.size();
        GameObjectExtension::Despawn(d->Go.Get());
    }
}

// The shipped chest shows its seconds on an interface badge (a layer above items); a bare chest
// with a label counts the same.
TEST_F(Tools, TheChestCountsRealSecondsFrom35AndGoesBackToItsPoolWhileTheGameStandsStill) {
    auto chestTemplate = Template::FromJson(Json::parse(R"({"name": "Chest",
        "components": [{"type": "ChestWheel", "TextTime": "@Time:Text"}],
        "children": [{"name": "Time", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})"),
                                            "chest.json");
    auto* chest = GameObjectExtension::Spawn(chestTemplate, {0, 0, 0})->GetComponent<ChestWheel>();
    ASSERT_TRUE(chest && chest->TextTime);
    // The template sets no RateTime, so 35 is the component's own default.
    EXPECT_EQ(chest->RateTime, 35);
    // With game time stopped only real time can move the count. The scale is global and must be
    // set back for later tests.
    Time::timeScale = 0;
    Frames(1);
    EXPECT_EQ(chest->TextTime->text, "35") << "the first frame shows the whole time";
    Seconds(20);
    EXPECT_EQ(chest->TextTime->text, "15");
    SceneObject* go = chest->gameObject();
    // 34.9 s and a frame have passed after this wait, 35.1 and a frame after the next, so the end
    // is pinned to 35 from both sides.
    Seconds(14.9f);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(go->activeSelf()) << "gone after 35 s of real time";
    EXPECT_FALSE(go->IsDestroyQueued()) << "despawned into its pool, not destroyed";
    Time::timeScale = 1;
    auto* again = GameObjectExtension::Spawn(chestTemplate, {0, 0, 0})->GetComponent<ChestWheel>();
    ASSERT_EQ(again, chest) << "the pooled chest comes back";
    Frames(1);
    EXPECT_EQ(again->TextTime->text, "35") << "and counts from the start again";
}

TEST_F(Tools, TheLuckyBoxDropsOneItemOfItsListWhereTheFingerIs) {
    size_t before = bm->CacheSpawns.size();
    auto* box = Tool<SpawnRandomItem>("LuckyBox", {2, 3});
    ASSERT_TRUE(box);
    ASSERT_FALSE(box->Items.empty());
    // Every name on the shipped list drops (bombs and guns alike), at the box.
    const std::vector<std::string> shipped = box->Items;
    for (const std::string& code : shipped) {
        box->Items = {code};
        EXPECT_EQ(box->Use(), code);
        // Use appends its drop at the end of the list, and no frame runs in between, so the item
        // has not moved from the box yet.
        SceneObject* dropped = bm->CacheSpawns.back().Get();
        ASSERT_TRUE(dropped) << code;
        EXPECT_EQ(dropped->name().rfind(code, 0), 0u) << dropped->name();
        EXPECT_NEAR(dropped->transform()->position().x, 2, 0.05f) << code;
    }
    EXPECT_EQ(bm->CacheSpawns.size(), before + 2 + shipped.size()) << "the box, its press's drop, one per Use";
    box->Items = {"NoSuchItem"};
    int warnings = Log::WarningCount();
    size_t now = bm->CacheSpawns.size();
    EXPECT_EQ(box->Use(), "");
    EXPECT_GT(Log::WarningCount(), warnings) << "an unknown name is told, not dropped silently";
    EXPECT_EQ(bm->CacheSpawns.size(), now);
}

// Authored values a tool cannot work with are refused, named in the log, with a harmless value.
TEST_F(Tools, ToolValuesOutOfRangeAreRefusedWithTheObjectNamed) {
    struct Case {
        const char* what;
        std::function<float(SceneObject*)> setBadAndWake;
        float fallback;
    };
    // Waking comes last, after the bad value is in place, and `set` then reads back what the
    // component made of it.
    auto wake = [](SceneObject* o, auto set) {
        o->SetActive(true);
        return set();
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<Case> cases = {
        {"Range NaN", [&](SceneObject* o) { auto* c = o->AddComponent<ItemControl>(); c->Range = nan;
             return wake(o, [c] { return c->Range; }); }, 0},
        {"Range far", [&](SceneObject* o) { auto* c = o->AddComponent<ItemControl>(); c->Range = 1e6f;
             return wake(o, [c] { return c->Range; }); }, 0},
        {"DameBurn -1", [&](SceneObject* o) { auto* c = o->AddComponent<FireLine>(); c->DameBurn = -1;
             return wake(o, [c] { return c->DameBurn; }); }, 0},
        {"RangeFire inf", [&](SceneObject* o) { auto* c = o->AddComponent<FireLine>(); c->RangeFire = inf;
             return wake(o, [c] { return c->RangeFire; }); }, 0},
        {"Grid -0.5", [&](SceneObject* o) { auto* c = o->AddComponent<NormalBlockBuildChild>(); c->Grid = -0.5f;
             return wake(o, [c] { return c->Grid; }); }, 0},
        {"RateTime 0", [&](SceneObject* o) { auto* c = o->AddComponent<ChestWheel>(); c->RateTime = 0;
             return wake(o, [c] { return c->RateTime; }); }, 35},
        {"RateTime NaN", [&](SceneObject* o) { auto* c = o->AddComponent<ChestWheel>(); c->RateTime = nan;
             return wake(o, [c] { return c->RateTime; }); }, 35},
    };
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create(c.what);
        // Asleep before the component is added; on an active object it would wake with its default
        // and the bad value would come too late.
        o->SetActive(false);
        int errors = Log::ErrorCount();
        EXPECT_EQ(c.setBadAndWake(o), c.fallback) << c.what;
        // Exactly one error: a silent fallback fails as surely as a repeated message.
        EXPECT_EQ(Log::ErrorCount(), errors + 1) << c.what;
    }
}
}  // namespace
