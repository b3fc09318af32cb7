/*
 * Plays short synthesized sounds while stepping the engine by hand, then compares the voices still
 * sounding and the record of plays with values worked out from frame times. Tests usually get a
 * source from MakeSource, start it, advance time with Frames and read the shared state in Audio.
 * The fixture has to reset the engine and switch it to fixed steps before anything plays, or frame
 * numbers and end times could not be predicted. Further tests cover sounds named by templates, WAV
 * conversion and the JSON form of the record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/assets/template.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"
#include "support/temp_assets.h"

namespace {

// Seconds per frame. The 0.1 s sound lasts 5 frames and the 0.3 s one lasts 15.
constexpr float kStep = 0.02f;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().SetDeterministic(true, kStep, 1);
        // 0.1 s and 0.3 s beeps.
        assets.Write("Sounds/Short.json", R"({"synth": {"wave": "sine", "freq": 600, "duration": 0.1}})");
        // Stored one folder deeper than Short, so loading it as plain "Long" also tests the search
        // through subfolders.
        assets.Write("Sounds/UI/Long.json", R"({"synth": {"wave": "square", "freq": 300, "duration": 0.3}})");
    }
    void TearDown() override {
        Engine::Get().Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(kStep);
    }
    // The clip is set after the component is added, so the source has nothing to play when it
    // wakes, and the tests decide when the first play happens.
    AudioSource* MakeSource(const std::string& name, const char* clipName) {
        auto* src = SceneObject::Create(name)->AddComponent<AudioSource>();
        src->clip = AudioClip::Load(clipName);
        return src;
    }
    TempAssets assets;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndAreRecorded) {
    AudioSource* src = MakeSource("Manager", "Short");
    src->volume = 0.5f;
    // Moves on to frame 1, so a recorded frame number differs from a default of 0.
    Frames(1);
    src->PlayOneShot(src->clip);
    Frames(2);
    // The scale multiplies the source's own volume: 0.5 * 0.5 gives the 0.25 expected below.
    src->PlayOneShot(AudioClip::Load("Long"), 0.5f);
    src->PlayOneShot(src->clip);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 3);
    EXPECT_FALSE(src->isPlaying());  // one-shots are not the source's own voice

    // Stops the test on a mismatch, because the loop below reads three entries by index.
    ASSERT_EQ(Audio::Record().size(), 3u);
    struct Want {
        const char* clip;
        float volume;
        int frame;
    };
    const Want want[] = {{"Short", 0.5f, 1}, {"Long", 0.25f, 3}, {"Short", 0.5f, 3}};
    for (size_t i = 0; i < 3; i++) {
        const PlayRecord& r = Audio::Record()[i];
        EXPECT_EQ(r.clip, want[i].clip);
        EXPECT_FLOAT_EQ(r.volume, want[i].volume);
        EXPECT_EQ(r.frame, want[i].frame);
        EXPECT_EQ(r.source, "Manager");
        EXPECT_TRUE(r.oneShot);
        EXPECT_FALSE(r.loop);
    }
    EXPECT_NEAR(Audio::Record()[1].time, 3 * kStep, 1e-6);

    // At 0.14 s the first short one (0.02 to 0.12 s) is over; the others are still sounding.
    Frames(4);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 2);
    // Brings the time to 19 frames, or 0.38 s. The long sound began at 0.06 s and ended at 0.36 s.
    Frames(12);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsItsOwnVoiceAndLoopsRunUntilStopped) {
    AudioSource* src = MakeSource("Engine", "Short");
    src->Play();
    Frames(2);
    src->Play();  // cuts the first
    EXPECT_EQ(Audio::PlayingVoiceCount(), 1);
    // Now at 0.12 s. The first play would have ended at 0.1 s, so a source still playing shows
    // that the second call started the clip from its beginning.
    Frames(4);  // 0.08 s into the second play
    EXPECT_TRUE(src->isPlaying());
    Frames(2);
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->Play();
    // Started while loop is set, yet the one-shot must end by itself; only the source's own voice
    // repeats.
    src->PlayOneShot(src->clip);
    // One second is ten times the clip's length, so only a looping voice can still be sounding.
    Frames(50);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(Audio::Record().back().oneShot);
    // The looping Play came just before the one-shot, so it is the second entry from the end.
    EXPECT_TRUE(Audio::Record()[Audio::Record().size() - 2].loop);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, MutedPlaysAreRecordedSilentAndInactiveSourcesStop) {
    AudioSource* src = MakeSource("Radio", "Long");
    src->mute = true;
    src->Play();
    EXPECT_FLOAT_EQ(Audio::Record().back().volume, 0.0f);
    // Muting changes the volume, not the playback: the voice exists and counts as playing.
    EXPECT_TRUE(src->isPlaying());

    src->gameObject()->SetActive(false);
    // No frame has run since SetActive, so deactivating must stop the voice at once.
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0);

    AudioSource* other = MakeSource("Horn", "Long");
    // A looping voice cannot run out, so only destroying its object can bring the count to zero.
    other->loop = true;
    other->Play();
    Destroy(other->gameObject());
    Frames(1);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, TemplatesNameSoundsAndPlayOnAwake) {
    // Leaves playOnAwake unset, and the checks expect sound straight after Instantiate, so the
    // setting is on by default.
    assets.Write("Prefabs/Siren.json", R"({"name": "Siren", "components": [
        {"type": "AudioSource", "clip": "sound:Long", "volume": 0.8, "loop": true}]})");
    assets.Write("Prefabs/Quiet.json", R"({"name": "Quiet", "components": [
        {"type": "AudioSource", "clip": "sound:Sounds/Short", "playOnAwake": false}]})");
    SceneObject* siren = Template::Load("Siren")->Instantiate();
    auto* src = siren->GetComponent<AudioSource>();
    ASSERT_TRUE(src->clip);
    EXPECT_EQ(src->clip->path(), "Sounds/UI/Long.json");
    EXPECT_TRUE(src->isPlaying());
    ASSERT_EQ(Audio::Record().size(), 1u);
    EXPECT_EQ(Audio::Record()[0].clip, "Long");
    EXPECT_FLOAT_EQ(Audio::Record()[0].volume, 0.8f);
    EXPECT_TRUE(Audio::Record()[0].loop);
    // Writing the clip back gives the short name the template used, not the full path.
    EXPECT_EQ(reflect::Codec<std::shared_ptr<AudioClip>>::Dump(src->clip), "sound:Long");

    SceneObject* quiet = Template::Load("Quiet")->Instantiate();
    EXPECT_EQ(quiet->GetComponent<AudioSource>()->clip->name(), "Short");
    // Still one entry, as Quiet turned playOnAwake off.
    EXPECT_EQ(Audio::Record().size(), 1u);

    // Re-enabling plays again.
    siren->SetActive(false);
    siren->SetActive(true);
    EXPECT_EQ(Audio::Record().size(), 2u);
}

TEST_F(AudioSourceTest, AMissingSoundFailsTheTemplateAtItsField) {
    assets.Write("Prefabs/Broken.json", R"({"name": "Broken", "components": [
        {"type": "AudioSource", "volume": 1, "clip": "sound:Nowhere"}]})");
    try {
        // Load alone must throw: the clip is looked up while the template is read, before any
        // object is built.
        Template::Load("Broken");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "Prefabs/Broken.json");
        EXPECT_EQ(e.pointer(), "/components/0/clip");
        EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
    }
}

// A 16-bit mono WAV file.
std::string Wav(int rate, const std::vector<int16_t>& samples) {
    // Copies the integer's bytes as they lie in memory. WAV stores numbers with the low byte
    // first, so this relies on a little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(samples.size() * 2);
    // The RIFF size leaves out the first 8 bytes. The 36 is 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header. The two ones mean PCM and a single channel.
    std::string w = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(uint32_t(rate)) +
                    u32(uint32_t(rate) * 2) + u16(2) + u16(16) + "data" + u32(bytes);
    w.append(reinterpret_cast<const char*>(samples.data()), bytes);
    return w;
}

TEST_F(AudioSourceTest, WavFilesComeOutInTheMixingFormat) {
    std::vector<int16_t> mono(11025);
    // A square wave whose sign flips every 25 samples, which at 22050 samples a second is 441 Hz.
    for (size_t i = 0; i < mono.size(); i++) mono[i] = int16_t((i / 25) % 2 ? 12000 : -12000);
    assets.Write("Sounds/Thud.wav", Wav(22050, mono));
    auto clip = AudioClip::Load("Thud");
    // Half a second at half the rate becomes half a second at the mixing rate, in stereo.
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
    EXPECT_EQ(clip->samples().size(), size_t(clip->frames()) * 2);
    int loud = 0;
    for (int16_t s : clip->samples()) loud += std::abs(s) > 6000;
    // Samples are counted over both channels, so one filled channel could give at most frames()
    // loud ones. More than that means the mono sound reached both.
    EXPECT_GT(loud, clip->frames());

    // Begins with the right four letters but has no usable chunks, so looking at the start of the
    // file is not enough to accept it.
    assets.Write("Sounds/Junk.wav", "RIFF but not really");
    EXPECT_THROW(AudioClip::Load("Junk"), LoadError);
}

TEST_F(AudioSourceTest, TheRecordDumpsAsJson) {
    AudioSource* src = MakeSource("Boom", "Short");
    src->PlayOneShot(src->clip, 0.5f);
    Json j = Audio::RecordJson();
    EXPECT_EQ(j["plays"], 1);
    // Compared with the driver in use, not a fixed name, so the test holds on any output.
    EXPECT_EQ(j["device"], Audio::DriverName());
    EXPECT_EQ(j["recent"][0]["clip"], "Short");
    EXPECT_EQ(j["recent"][0]["source"], "Boom");
    EXPECT_EQ(j["recent"][0]["oneShot"], true);
    // The source's volume was left at its default of 1, so the recorded value is the scale alone.
    EXPECT_NEAR(j["recent"][0]["volume"].get<float>(), 0.5f, 1e-6);
}

}  // namespace
