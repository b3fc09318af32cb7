/*
 * Checks that instantiating an EnvironmentManager writes its Gravity into the global physics
 * settings, which are reset before and after the test.
 */
#include <gtest/gtest.h>

#include "core/environment_manager.h"
#include "platform/assets/template.h"
#include "platform/physics/physics.h"
#include "platform/time/loop.h"

TEST(EnvironmentManager, SetsTheWorldGravityAsItIsCreated) {
    Engine::Get().Reset();
    Physics::ResetSettings();
    Json node = Json::parse(R"({"name": "Env", "components": [{"type": "EnvironmentManager", "Gravity": [0.5, -3]}]})");
    Template::FromJson(node, "test")->Instantiate();
    EXPECT_EQ(Physics::gravity(), Vector2(0.5f, -3));
    // With no Gravity given, the component's default replaces the earlier (0.5, -3).
    SceneObject::Create("Default")->AddComponent<EnvironmentManager>();
    EXPECT_EQ(Physics::gravity(), Vector2(0, -9.81f));
    Engine::Get().Reset();
    Physics::ResetSettings();
}
