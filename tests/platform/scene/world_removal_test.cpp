// Removing many components at once (hiding or destroying a big tree) leaves the rest hearing
// their hooks once each, in activation order, whether or not the list has been compacted yet.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/world.h"
#include "platform/time/loop.h"

namespace {
std::vector<int> g_updates;

class Counter : public Component {
public:
    int id = 0;
    void Update() override { g_updates.push_back(id); }
};

TEST(WorldRemoval, SurvivorsKeepTheirOrderAfterManyRemovals) {
    Engine::Get().Reset();
    g_updates.clear();
    std::vector<SceneObject*> objs;
    for (int i = 0; i < 40; i++) {
        objs.push_back(SceneObject::Create("O" + std::to_string(i)));
        objs.back()->AddComponent<Counter>()->id = i;
    }
    // Every third one hidden, every fourth one destroyed: fewer holes than survivors at times,
    // more at others.
    for (int i = 0; i < 40; i++) {
        if (i % 3 == 0) objs[size_t(i)]->SetActive(false);
        else if (i % 4 == 0) DestroyImmediate(objs[size_t(i)]);
    }
    std::vector<int> want;
    for (int i = 0; i < 40; i++)
        if (i % 3 != 0 && i % 4 != 0) want.push_back(i);
    EXPECT_EQ(World::Get().activeCount(), want.size());
    Engine::Get().Frame(0.02f);
    EXPECT_EQ(g_updates, want);
    // Shown again, a hidden one joins at the end.
    objs[3]->SetActive(true);
    g_updates.clear();
    Engine::Get().Frame(0.02f);
    want.push_back(3);
    EXPECT_EQ(g_updates, want);
    size_t live = 0;
    for (Component* c : World::Get().activeComponents()) live += c != nullptr;
    EXPECT_EQ(live, want.size());
    Engine::Get().Reset();
}
}  // namespace
