/*
 * Checks how resource collections are read from JSON, how a code name resolves to a template or
 * sprite, and how the pool warm-up uses the result. The fixture writes small prefabs and SVG
 * sprites into a temporary asset tree; tests that need the whole set call WriteAll before
 * ResourceCollections::Load, which reads those files. One test breaks a single collection file in
 * several ways, and another loads the game's own assets. The last makes a loaded set current and
 * steps the engine by frames to watch the pools fill.
 */
#include <gtest/gtest.h>

#include "pools/resource_collections.h"
#include "platform/assets/resources.h"
#include "platform/base/log.h"
#include "support/pool_probe.h"
#include "support/temp_assets.h"

namespace {
// Turns a null result into "(none)", so the tables can state a failed lookup as text.
std::string NameOf(const std::shared_ptr<Template>& t) { return t ? t->name() : "(none)"; }

class CollectionsTest : public PoolWorld {
protected:
    void SetUp() override {
        PoolWorld::SetUp();
        for (const char* n : {"Crate", "Spark", "Bolt", "Sword", "Boulder"})
            assets.Write(std::string("Prefabs/") + n + ".json", std::string(R"({"name": ")") + n + R"("})");
        // "Flags/Star" sits in a subfolder, which separates a lookup by file name from one by
        // path.
        for (const char* n : {"flag_general", "flag_icon", "hat_clothes", "Flags/Star"})
            assets.Write(std::string("Sprites/") + n + ".svg",
                         R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" viewBox="0 0 4 4">)"
                         R"(<rect width="4" height="4" fill="#c33"/></svg>)");
        Sprites::ClearCache();
    }
    // The entries are pasted in as they stand, so the caller supplies whole JSON objects and the
    // commas between them.
    void WriteObjects(const std::string& file, const std::string& entries) const {
        assets.Write("Objects/" + file + ".json", R"({"type": "GameObjectCollection", "gameObjects": [)" + entries + "]}");
    }
    void WriteSprites(const std::string& file, const std::string& entries) const {
        assets.Write("Sprites/" + file + ".json", R"({"type": "SpriteCollection", "sprites": [)" + entries + "]}");
    }
    void WriteAll() const {
        // Order matters: Ghost comes first without a source and then with one, so a lookup that
        // skipped the null entry would return Crate instead of nothing. The last entry has neither
        // name nor source, which leaves a search for "" without a template to return.
        WriteObjects("GameObjectCollection", R"({"CodeName": "Crate", "Source": "template:Crate"},
            {"CodeName": "", "Source": "template:Boulder"},
            {"CodeName": "Ghost", "Source": null},
            {"CodeName": "Ghost", "Source": "template:Crate"},
            {"CodeName": "", "Source": null})");
        WriteObjects("VFXCollection", R"({"CodeName": "Spark", "Source": "template:Spark"},
            {"CodeName": "Crate", "Source": "template:Spark"})");
        WriteObjects("ObjectProjectileCollection", R"({"CodeName": "Bolt", "Source": "template:Bolt"})");
        WriteObjects("ItemObjectCollection", R"({"CodeName": "Sword", "Source": "template:Sword"})");
        WriteSprites("SpritesCollection", R"({"CodeName": "Flag", "Source": "sprite:flag_general"},
            {"CodeName": "", "Source": "sprite:Flags/Star"})");
        WriteSprites("SpritesCollectionIcon", R"({"CodeName": "Flag", "Source": "sprite:flag_icon"})");
        WriteSprites("SpritesCollectionClothes", R"({"CodeName": "Hat", "Source": "sprite:hat_clothes"})");
    }
    TempAssets assets;
};

// Bolt as ITEM shows both steps failing: neither the item collection nor the general one holds it.
// The value 7 names no kind and still gets the general collection's answer.
TEST_F(CollectionsTest, TemplateLookupsTryTheKindThenTheGeneralCollection) {
    WriteAll();
    const ResourceCollections c = ResourceCollections::Load();
    struct Case {
        const char* code;
        TypeResourceObj type;
        const char* want;
    };
    const Case cases[] = {
        {"Crate", TypeResourceObj::NONE, "Crate"},
        {"Crate", TypeResourceObj::VFX, "Spark"},         // the kind's own entry comes first
        {"Crate", TypeResourceObj::PROJECTILE, "Crate"},  // fallback to the general collection
        {"Spark", TypeResourceObj::NONE, "(none)"},       // NONE searches the general collection only
        {"Spark", TypeResourceObj::VFX, "Spark"},
        {"Bolt", TypeResourceObj::PROJECTILE, "Bolt"},
        {"Bolt", TypeResourceObj::ITEM, "(none)"},
        {"Sword", TypeResourceObj::ITEM, "Sword"},
        {"Boulder", TypeResourceObj::VFX, "Boulder"},     // empty code name: found by the template's name
        {"Ghost", TypeResourceObj::NONE, "(none)"},       // the first match has no source
        {"", TypeResourceObj::NONE, "(none)"},
        {"Crate", static_cast<TypeResourceObj>(7), "Crate"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.code) + " / " + std::to_string(int(k.type)));
        EXPECT_EQ(NameOf(c.GetResourceObj(k.code, k.type)), k.want);
    }
}

// Flag as CLOTHES is absent from the clothes file, so the general entry answers with flag_general.
// The nameless entry matches only the last part of its path: "Star" finds it and "Flags/Star" does
// not, although the sprite's own name keeps the folder.
TEST_F(CollectionsTest, SpriteLookupsTryTheKindThenTheGeneralCollection) {
    WriteAll();
    const ResourceCollections c = ResourceCollections::Load();
    struct Case {
        const char* code;
        TypeResourceSprite type;
        const char* want;
    };
    const Case cases[] = {
        {"Flag", TypeResourceSprite::NONE, "flag_general"},
        {"Flag", TypeResourceSprite::ICON, "flag_icon"},
        {"Flag", TypeResourceSprite::CLOTHES, "flag_general"},
        {"Hat", TypeResourceSprite::NONE, "(none)"},
        {"Hat", TypeResourceSprite::CLOTHES, "hat_clothes"},
        {"Star", TypeResourceSprite::ICON, "Flags/Star"},  // empty code name: found by the file's name
        {"Flags/Star", TypeResourceSprite::NONE, "(none)"},
        {"Nope", TypeResourceSprite::ICON, "(none)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.code) + " / " + std::to_string(int(k.type)));
        SpritePtr s = c.GetResourceSprite(k.code, k.type);
        EXPECT_EQ(s ? s->name : "(none)", k.want);
    }
}

// The message must name the file and also the spot. For the unknown template that spot is a path
// into the JSON, where 0 is the index of the first entry.
TEST_F(CollectionsTest, BrokenCollectionsFailLoudlyWithTheFileAndPlace) {
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        const char* where;
    };
    const Case cases[] = {
        {"missing file", nullptr, "Objects/VFXCollection"},
        {"not JSON", "{", "valid JSON"},
        {"another type", R"({"type": "SpriteCollection", "gameObjects": []})", "/type"},
        {"unknown field", R"({"type": "GameObjectCollection", "objects": []})", "unknown field 'objects'"},
        {"unknown template", R"({"type": "GameObjectCollection", "gameObjects": [{"CodeName": "A", "Source": "template:Nope"}]})",
         "/gameObjects/0/Source"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Removes the previous case's file, so that a null text really means no file. On the first
        // pass there is nothing to remove, which makes the call return false, not throw.
        std::filesystem::remove(assets.root() / "Objects/VFXCollection.json");
        if (k.text) assets.Write("Objects/VFXCollection.json", k.text);
        try {
            LoadGameObjectCollection("Objects/VFXCollection");
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("Objects/VFXCollection"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(k.where), std::string::npos) << e.what();
        }
    }
}

TEST(ShippedCollections, TheGamesSevenCollectionsLoad) {
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    // Templates cached while another root was set must not stand in for the shipped ones.
    Template::ClearCache();
    EXPECT_NO_THROW(ResourceCollections::Load());
}

// The warm-up runs one template per three frames (a code name without template costs one) and
// reports when both phases are over.
TEST_F(CollectionsTest, WarmUpFillsThePoolsPhaseByPhaseAndReportsCompletion) {
    assets.Write("Prefabs/Crate.json", R"({"name": "Crate", "components": [{"type": "PoolProbe", "tag": "crate"}]})");
    WriteAll();
    struct Case {
        int missingCount;
        bool wantDone;
    };
    // Both runs make five instances, three crates and two sparks, out of 7 requested and then 9.
    // The completion flag is true for the first run and false for the second.
    for (const Case& k : {Case{2, true}, Case{4, false}}) {
        SCOPED_TRACE(k.missingCount);
        Engine::Get().Reset();
        PoolProbe::log.clear();
        const ResourceCollections c = ResourceCollections::Load();
        // This stores the address of a loop local, so it is reset to null before the pass ends and
        // the object dies.
        ResourceCollections::SetCurrent(&c);
        auto* pm = SceneObject::Create("Managers")->AddComponent<PoolManager>();
        pm->DataPrefabsLoading = {{"Crate", 3}, {"Missing", k.missingCount}};
        pm->DataPrefabsVFS = {{"Spark", 2}};
        int reports = 0;
        bool reported = false;
        int id = PoolManager::OnPoolLoadDone.AddListener([&](const bool& done) {
            reports++;
            reported = done;
        });
        auto count = [](const char* line) { return std::count(PoolProbe::log.begin(), PoolProbe::log.end(), line); };
        Frames(1);
        EXPECT_TRUE(PoolProbe::log.empty());
        Frames(1);
        EXPECT_EQ(count("crate:created"), 3);
        EXPECT_EQ(count("crate:spawn"), 3);
        EXPECT_EQ(count("crate:despawn(on)"), 0);
        Frames(1);
        EXPECT_EQ(count("crate:despawn(on)"), 3);
        // Crate takes frames 1 to 3, Missing frame 4 and Spark frames 5 to 7. These three steps
        // end at frame 6, one short of the report.
        Frames(3);
        EXPECT_EQ(reports, 0);
        Frames(1);
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(reported, k.wantDone);
        EXPECT_EQ(pm->FinishLoading(), k.wantDone);
        for (auto [prefab, made] : {std::pair{c.GetResourceObj("Crate", TypeResourceObj::NONE), 3},
                                    std::pair{c.GetResourceObj("Spark", TypeResourceObj::VFX), 2}}) {
            Pool* pool = pm->FindPool(prefab.get());
            ASSERT_NE(pool, nullptr) << NameOf(prefab);
            EXPECT_EQ(pool->Count(), made);
            EXPECT_EQ(pool->pooledInstances.size(), size_t(made));
            EXPECT_TRUE(pool->activeInstances.empty());
        }
        Frames(5);
        EXPECT_EQ(reports, 1) << "the warm-up runs once";
        // The listener holds references to this pass's locals and must go before they do.
        PoolManager::OnPoolLoadDone.RemoveListener(id);
        ResourceCollections::SetCurrent(nullptr);
    }
}
}  // namespace
