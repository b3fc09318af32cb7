#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/assets/resources.h"
#include "platform/audio/audio_clip.h"

namespace {

// Every authored sound loads, is heard, never hits full scale and starts and ends without a click.
TEST(SoundAssets, EverySoundIsCleanAndAudible) {
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    AudioClip::ClearCache();
    auto files = Resources::List("Sounds", {".json", ".wav", ".ogg"});
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        SCOPED_TRACE(path);
        auto clip = AudioClip::Load(path);
        EXPECT_GT(clip->length(), 0.02);
        EXPECT_LT(clip->length(), 3.0);
        const auto& s = clip->samples();
        double sum = 0;
        int full = 0;
        for (int16_t v : s) {
            sum += double(v) * v;
            full += std::abs(int(v)) >= 32767;
        }
        EXPECT_GT(std::sqrt(sum / double(s.size())), 0.02 * 32767) << "too quiet";
        EXPECT_EQ(full, 0) << "clipped";
        // A sound that jumps in or is cut off clicks: both ends sit at silence.
        EXPECT_LT(std::abs(int(s.front())), 0.01 * 32767) << "starts with a click";
        EXPECT_LT(std::abs(int(s.back())), 0.01 * 32767) << "ends with a click";
    }
    AudioClip::ClearCache();
}

}  // namespace
