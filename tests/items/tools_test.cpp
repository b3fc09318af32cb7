// The touch tools on their shipped templates: the block builder lays blocks the player can undo,
// the fire line lights what it passes, the chest counts real time, the lucky box drops an item.
#include <gtest/gtest.h>

#include <set>

#include "fight_world.h"
#include "items/tools/block_build.h"
#include "platform/physics/collider.h"

namespace {
class Tools : public FightWorld {
protected:
    template <typename T> T* Tool(const std::string& code, Vector2 at) {
        auto d = bm->SpamItem(code, {at.x, at.y, 0});
        EXPECT_TRUE(d) << code;
        if (!d) return nullptr;
        d->MainScript->OnInit({{at.x, at.y, 0}});
        return d->Go->GetComponent<T>();
    }
    // The placed objects still in play, by position.
    std::set<std::pair<float, float>> Placed() const {
        std::set<std::pair<float, float>> at;
        for (const Ref<SceneObject>& o : bm->ObjectSpawns)
            if (o && o->activeInHierarchy()) at.insert({o->transform()->position().x, o->transform()->position().y});
        return at;
    }
};

TEST_F(Tools, ABuilderDraggedFastLaysAnUnbrokenWallOnItsGridAndEachBlockCanBeUndone) {
    auto* b = Tool<Normal_Block_Build>("BlockBuilder", {0.1f, 2.1f});
    ASSERT_TRUE(b);
    ASSERT_EQ(b->block_Build_Childs.size(), 4u);
    Frames(1);
    EXPECT_EQ(Placed().size(), 4u) << "the press lays the 2 x 2 brush at once";
    b->Use({3.1f, 2.1f, 0});  // one frame's jump of 3 units: the brush's cells sweep x from -0.15 to 3.35
    Frames(1);
    auto at = Placed();
    EXPECT_EQ(at.size(), 2u * 8) << "eight columns of two (x = 0 to 3.5), none skipped";
    for (auto [x, y] : at) {
        EXPECT_FLOAT_EQ(x * 2, std::round(x * 2)) << "on the half-unit grid";
        EXPECT_TRUE(y == 2.0f || y == 2.5f) << y;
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
}  // namespace
