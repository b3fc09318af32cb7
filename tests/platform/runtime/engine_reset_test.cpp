/*
 * Checks that resets bring the engine's shared state back to its starting values. Subsystems are
 * listed by name for resetting, and the first test looks for the expected names. The second
 * changes state in several subsystems and sees which call undoes it: Reset restores what belongs
 * to the running process, while ResetDevice removes the stored settings as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/assets/template.h"
#include "platform/base/datetime.h"
#include "platform/base/resets.h"
#include "platform/physics/physics.h"
#include "platform/scene/layers.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"

namespace {
TEST(EngineReset, EverySubsystemJoinsTheResetList) {
    const auto names = Resets::Names();
    for (const char* want :
         {"physics settings", "layers and sorting layers", "input state and script", "pointer and selection",
          "outside services", "clock override", "template cache", "sprite cache", "audio clip cache",
          "playing voices and their record", "log quiet switch", "stored settings"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want << " did not join";
}

TEST(EngineReset, AResetIsAFreshProcessAndADeviceResetAFreshDevice) {
    // Starting from a device reset means that the gravity noted next is the default one, and that
    // no DayPlay value is left from before.
    Engine::Get().ResetDevice();
    const Vector2 gravity = Physics::gravity();
    Physics::SetGravity({0, 3});
    Layers::Load(nlohmann::ordered_json::parse(R"({"layers": {"9": "Lava"}})"));
    Clock::SetOverride(DateTime{});
    StoredSettings::SetInt("DayPlay", 4);
    SceneObject::Create("Left over");
    Time::timeScale = 0;

    Engine::Get().Reset();
    EXPECT_EQ(Physics::gravity().y, gravity.y);
    EXPECT_EQ(Layers::NameToLayer("Lava"), -1);
    EXPECT_FALSE(Clock::Override().has_value());
    EXPECT_TRUE(World::Get().AllRoots().empty());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(StoredSettings::GetInt("DayPlay"), 4) << "the device's store outlives the process";

    Engine::Get().ResetDevice();
    EXPECT_FALSE(StoredSettings::HasKey("DayPlay"));
}
}  // namespace
