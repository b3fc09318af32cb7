#include <gtest/gtest.h>

#include "pools/fisrt_loading_controller.h"
#include "support/pool_probe.h"
#include "support/temp_assets.h"

TEST_F(PoolWorld, TheLoadingControllerFillsTheBlockPools) {
    TempAssets assets;
    assets.Write("Prefabs/Blocks/Brick.json", R"({"name": "Brick"})");
    assets.Write("Prefabs/Blocks/Wood.json", R"({"name": "Wood"})");
    // Authored as the loading scene would hold it.
    Json node = Json::parse(R"({"name": "Loading", "components": [{"type": "FisrtLoadingController",
        "blockModules": ["template:Prefabs/Blocks/Brick", "template:Prefabs/Blocks/Wood"], "blockSpawmTotal": 3}]})");
    SceneObject* o = Template::FromJson(node, "test")->Instantiate();
    auto* loading = o->GetComponent<FisrtLoadingController>();
    ASSERT_NE(loading, nullptr);
    loading->SpawnBlock();
    // Three instances of each template wait idle in its pool; none is left in play.
    for (const char* block : {"Prefabs/Blocks/Brick", "Prefabs/Blocks/Wood"}) {
        Pool* pool = pools->FindPool(Template::Load(block).get());
        ASSERT_NE(pool, nullptr) << block;
        EXPECT_EQ(pool->Count(), 3) << block;
        EXPECT_EQ(pool->pooledInstances.size(), 3u) << block;
        EXPECT_TRUE(pool->activeInstances.empty()) << block;
    }
}
