#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"

namespace {

// Points SDL at a driver that does not exist, for one test.
class MissingDriver {
public:
    MissingDriver() {
        const char* v = std::getenv("SDL_AUDIODRIVER");
        had_ = v != nullptr;
        if (v) saved_ = v;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        Audio::Close();
    }
    ~MissingDriver() {
        Audio::Close();
        if (had_) setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    bool had_ = false;
    std::string saved_;
};

// A machine whose named driver does not exist still gets the silent output, and sounds still play.
TEST(AudioDevice, FallsBackToTheSilentOutputWhenTheNamedDriverIsMissing) {
    MissingDriver missing;
    EXPECT_TRUE(Audio::Open());
    EXPECT_EQ(Audio::DriverName(), "dummy");
    EXPECT_TRUE(Audio::Open());  // once open, stays open

    Engine::Get().Reset();
    auto* src = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    src->clip = AudioClip::FromMono("Blip", std::vector<float>(4410, 0.5f));
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Engine::Get().Reset();

    Audio::Close();
    EXPECT_FALSE(Audio::IsOpen());
    Audio::Reset();
}

// Headless runs do not even try the named driver: no warning about it.
TEST(AudioDevice, HeadlessGoesStraightToTheSilentOutput) {
    MissingDriver missing;
    int warnings = Log::WarningCount();
    EXPECT_TRUE(Audio::Open(true));
    EXPECT_EQ(Audio::DriverName(), "dummy");
    EXPECT_EQ(Log::WarningCount(), warnings);
}

}  // namespace
