#pragma once
// A pool-aware test component that writes every pool call it hears into a shared log, and a
// fixture with a fresh world and a pool manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pools/pool_manager.h"
#include "pools/pool_object.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"

class PoolProbe : public Component, public IPoolObject {
public:
    static inline std::vector<std::string> log;
    std::string tag = "p";
    void OnSpawn() override { Note("spawn"); }
    void OnDespawn() override { Note(gameObject()->activeInHierarchy() ? "despawn(on)" : "despawn(off)"); }
    void OnCreated() override { Note("created"); }

private:
    void Note(const std::string& what) { log.push_back(tag + ":" + what); }
};

class PoolWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().SetDeterministic(true, 0.02f, 1);
        PoolProbe::log.clear();
        managerObject = SceneObject::Create("Managers");
        pools = managerObject->AddComponent<PoolManager>();
    }
    void TearDown() override { Engine::Get().Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(0.02f);
    }
    // A template from JSON held in memory.
    static std::shared_ptr<Template> Make(const Json& node) { return Template::FromJson(node, "test"); }

    SceneObject* managerObject = nullptr;
    PoolManager* pools = nullptr;
};
