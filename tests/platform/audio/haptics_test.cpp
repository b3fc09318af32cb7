/*
 * Steps a deterministic engine by hand and checks the pulses Haptics records: one before a 0.02 s
 * frame and two after it, so they carry frames 0 and 1. The engine and the record are shared
 * state, so both are cleared at either end.
 */
#include <gtest/gtest.h>

#include "platform/audio/haptics.h"
#include "platform/time/loop.h"

namespace {

TEST(Haptics, PulsesAreRecordedInOrderWithTheirTime) {
    Engine::Get().Reset();
    Engine::Get().SetDeterministic(true, 0.02f, 1);
    Haptics::ClearRecord();
    Haptics::Play(HapticType::HeavyImpact);
    Engine::Get().Frame(0.02f);
    Haptics::Play(HapticType::Selection);
    Haptics::Play(HapticType::HeavyImpact);

    ASSERT_EQ(Haptics::Record().size(), 3u);
    EXPECT_EQ(Haptics::Record()[1].type, HapticType::Selection);
    EXPECT_EQ(Haptics::Record()[0].frame, 0);
    EXPECT_EQ(Haptics::Record()[2].frame, 1);
    EXPECT_FALSE(Haptics::Supported());

    Json j = Haptics::RecordJson();
    EXPECT_EQ(j["pulses"], 3);
    EXPECT_EQ(j["recent"][0]["type"], "HeavyImpact");
    EXPECT_NEAR(j["recent"][2]["time"].get<double>(), 0.02, 1e-6);
    Haptics::ClearRecord();
    EXPECT_EQ(Haptics::PlayCount(), 0u);
    Engine::Get().Reset();
}

}  // namespace
