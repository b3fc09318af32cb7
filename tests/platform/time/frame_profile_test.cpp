// The frame profile: where a frame's time goes, as the overlay and the frame benchmarks read it.
#include <gtest/gtest.h>

#include <thread>

#include "platform/time/frame_profile.h"

namespace {
using namespace std::chrono_literals;

TEST(FrameProfile, NestedPartsCountOnlyTheirOwnTimeAndThePartsAddUpToTheFrame) {
    FrameProfile& p = FrameProfile::Get();
    p.Reset();
    p.BeginFrame();
    {
        FrameProfile::Scope drawing(FramePart::Rendering);
        {
            FrameProfile::Scope step(FramePart::Physics);
            std::this_thread::sleep_for(6ms);
        }
        p.current().spritesDrawn = 12;
    }
    std::this_thread::sleep_for(2ms);  // outside every part: the game's update
    p.EndFrame();
    const FrameSample& s = p.last();
    EXPECT_GE(s.part(FramePart::Physics), 6.0);
    EXPECT_LT(s.part(FramePart::Rendering), s.part(FramePart::Physics)) << "the nested step is not drawing time";
    EXPECT_GE(s.part(FramePart::Update), 2.0);
    EXPECT_EQ(s.part(FramePart::Interface), 0.0);
    double sum = 0;
    for (double ms : s.partMs) sum += ms;
    EXPECT_NEAR(sum, s.frameMs, 1e-9);
    EXPECT_EQ(s.spritesDrawn, 12);
    EXPECT_EQ(p.framesMeasured(), 1);
    EXPECT_EQ(p.FramesPerSecond(10), 0) << "one frame has no interval yet";
}

TEST(FrameProfile, AveragesAndFramesPerSecondOverTheLastFramesAndCountsCarryOver) {
    FrameProfile& p = FrameProfile::Get();
    p.Reset();
    for (int i = 0; i < 4; i++) {
        p.BeginFrame();
        if (i < 2) p.current().bodies = 10;  // later frames have no physics step: the count stays
        p.current().contacts = i;
        std::this_thread::sleep_for(5ms);
        p.EndFrame();
    }
    EXPECT_EQ(p.last().bodies, 10);
    FrameSample two = p.Average(2);
    EXPECT_EQ(two.contacts, 3) << "counts are the last frame's";
    EXPECT_GE(two.frameMs, 5.0);
    // Three intervals of at least 5 ms between four frame starts.
    double fps = p.FramesPerSecond(100);
    EXPECT_GT(fps, 0);
    EXPECT_LE(fps, 200.0);
    EXPECT_GE(p.Average(100).frameMs, 5.0) << "asking for more frames than were measured averages those there are";
    p.Reset();
    EXPECT_EQ(p.framesMeasured(), 0);
    EXPECT_EQ(p.Average(5).frameMs, 0);
}
}  // namespace
