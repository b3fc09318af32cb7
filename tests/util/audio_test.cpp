/*
 * Checks sound and vibration by what the audio and haptics layers record, not by listening. Most
 * tests build a small AudioManager from JSON with generated clips, call it directly or through
 * controllers and shared loops, and then compare the list of plays. The manager instance, the
 * stored settings and the loop holders are global, so the device is reset before and after each of
 * these tests. The last test loads the shipped sound table instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "util/key_save.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/storage/settings.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "support/temp_assets.h"
#include "util/audio_manager.h"
#include "util/shared_loop.h"
#include "util/sounds_controller.h"
#include "util/vibration.h"

namespace {
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().ResetDevice();
        Haptics::ClearRecord();
        assets.Write("Sounds/Beep.json", R"({"synth": {"layers": [{"wave": "sine", "freq": 440, "duration": 0.3}]}})");
        assets.Write("Sounds/Boop.json", R"({"synth": {"layers": [{"wave": "square", "freq": 220, "duration": 0.3}]}})");
    }
    void TearDown() override {
        Engine::Get().ResetDevice();
    }
    // A manager whose table holds "Alarm" twice (Beep first, then Boop) and "Blip" (Boop); null
    // when it removed itself in its first frame (a manager was already there).
    AudioManager* MakeManager() {
        Json node = Json::parse(R"({"name": "Audio", "components": [{"type": "AudioManager", "sounds": [
            {"CodeName": "Alarm", "clip": "sound:Beep", "volume": 0.5},
            {"CodeName": "Alarm", "clip": "sound:Boop"},
            {"CodeName": "Blip", "clip": "sound:Boop", "typeSound": "MUSIC"}]}]})");
        // Held by handle: a second manager destroys its object within the frame.
        Ref<SceneObject> o = Template::FromJson(node, "test")->Instantiate();
        Engine::Get().Frame(0.02f);  // the manager starts and makes its sources
        // The handle is false if the object was destroyed during the frame. That is how a surplus
        // manager turns into null here.
        return o ? o->GetComponent<AudioManager>() : nullptr;
    }
    static std::vector<std::string> Played() {
        std::vector<std::string> clips;
        // Plays are listed in the order they began, and looping ones get a suffix so that one
        // comparison covers both clip and mode.
        for (const PlayRecord& r : Audio::Record()) clips.push_back(r.clip + (r.loop ? " loop" : ""));
        return clips;
    }
    TempAssets assets;
};
}  // namespace

TEST_F(AudioTest, OneShotsFollowTheSwitchButLoopsDoNot) {
    AudioManager* audio = MakeManager();
    ASSERT_EQ(AudioManager::Instance, audio);
    audio->Play("Alarm");
    audio->Play("Alarm");  // overlapping plays of one sound
    EXPECT_EQ(Played(), (std::vector<std::string>{"Beep", "Beep"}));
    EXPECT_EQ(Audio::PlayingVoiceCount(), 2);

    // With the switch at 0 the one-shot is dropped before it reaches the audio layer, so the count
    // stays at 2. The loop started next is still recorded.
    StoredSettings::SetInt(KeySave::SoundValue, 0);
    audio->Play("Blip");
    EXPECT_EQ(Audio::PlayCount(), 2u);
    audio->PlayLoop("Blip");
    EXPECT_EQ(Played().back(), "Boop loop");

    audio->Stop("Blip");
    EXPECT_FALSE(audio->sounds[2].Source->isPlaying());
    // Stop also clears the loop flag, so a later Play on this source would not repeat by accident.
    EXPECT_FALSE(audio->sounds[2].Source->loop);
    // Sound is switched on again before the unknown names are tried, so their silence comes from
    // the name and not from the switch.
    StoredSettings::SetInt(KeySave::SoundValue, 1);
    audio->Play("Nothing");  // unknown names play nothing
    audio->Stop("Nothing");
    audio->PlayLoop("Nothing");
    // Two Alarm plays and one Blip loop make three.
    EXPECT_EQ(Audio::PlayCount(), 3u);
}

TEST_F(AudioTest, OnlyTheFirstSoundOfANameIsPlayedOrStopped) {
    AudioManager* audio = MakeManager();
    audio->PlayLoop("Alarm");
    EXPECT_EQ(Played(), std::vector<std::string>{"Beep loop"});
    EXPECT_TRUE(audio->sounds[0].Source->isPlaying());
    // The volume of 0.5 belongs to the first Alarm entry, which confirms that this entry was the
    // one used.
    EXPECT_NEAR(Audio::Record().back().volume, 0.5f, 1e-6f);
    // Both Alarm sources are now playing. If Stop went through all entries with that name, it
    // would silence this one too.
    audio->sounds[1].Source->Play();  // the second "Alarm", started by hand
    audio->Stop("Alarm");
    EXPECT_FALSE(audio->sounds[0].Source->isPlaying());
    EXPECT_TRUE(audio->sounds[1].Source->isPlaying());
}

TEST_F(AudioTest, ASecondManagerRemovesItselfAndControllersPlayThroughTheFirst) {
    AudioManager* first = MakeManager();
    // The second manager must give way in its first frame and leave Instance pointing at the
    // first.
    EXPECT_EQ(MakeManager(), nullptr);
    EXPECT_EQ(AudioManager::Instance, first);
    int managers = 0;
    // Counting over all roots shows that the surplus manager is really gone from the world, not
    // merely no longer the current one.
    for (SceneObject* root : World::Get().AllRoots()) managers += root->GetComponent<AudioManager>() ? 1 : 0;
    EXPECT_EQ(managers, 1);

    Json node = Json::parse(R"({"name": "Door", "components": [{"type": "SoundsController", "CodeName": "Blip", "StatAwake": true}]})");
    SceneObject* door = Template::FromJson(node, "test")->Instantiate();
    Json quiet = Json::parse(R"({"name": "Quiet", "components": [{"type": "SoundsController", "CodeName": "Blip"}]})");
    Template::FromJson(quiet, "test")->Instantiate();
    Engine::Get().Frame(0.02f);
    // Both controllers have started by now, but Quiet lacks the StatAwake flag and so adds no
    // play.
    EXPECT_EQ(Played(), std::vector<std::string>{"Boop"});  // only the one that plays as it starts
    door->GetComponent<SoundsController>()->PlaySound();
    EXPECT_EQ(Audio::PlayCount(), 2u);
}

TEST_F(AudioTest, ASharedLoopPlaysFromItsFirstHolderAndStopsWithItsLast) {
    AudioManager* audio = MakeManager();
    AudioSource* blip = audio->sounds[2].Source.Get();
    SharedLoop first, second, other;
    first.Start("Blip");
    second.Start("Blip");
    first.Start("Blip");  // holding it again counts once
    // The count goes by holder and not by call: three Start calls from two holders give 2.
    EXPECT_EQ(SharedLoop::Holders("Blip"), 2);
    EXPECT_EQ(Played(), std::vector<std::string>{"Boop loop"}) << "one voice, started once";
    first.Stop();
    // If the second Stop were counted, the number of holders would drop to zero and cut off the
    // loop that second still needs.
    first.Stop();  // letting go twice counts once
    EXPECT_TRUE(blip->isPlaying()) << "the other still holds it";
    other.Start("Alarm");
    // The holder was the only one on Alarm, so that loop stops. Blip is now held by second and
    // other.
    other.Start("Blip");  // a holder moving to another loop lets go of the first
    EXPECT_FALSE(audio->sounds[0].Source->isPlaying());
    // One holder remains after this, so the voice keeps playing until other stops as well.
    second.Stop();
    EXPECT_TRUE(blip->isPlaying());
    other.Stop();
    EXPECT_FALSE(blip->isPlaying()) << "the last one let go";
    EXPECT_EQ(SharedLoop::Holders("Blip"), 0);
    SharedLoop unnamed;
    unnamed.Start("");
    EXPECT_FALSE(unnamed.on());
    // A reset forgets every holder, as a fresh process would.
    first.Start("Blip");
    // The counts live outside the holder objects, so the reset must clear them even though first
    // never called Stop.
    Engine::Get().Reset();
    EXPECT_EQ(SharedLoop::Holders("Blip"), 0);
}

TEST_F(AudioTest, VibrationFollowsItsSwitchAndIsOnByDefault) {
    struct Case {
        std::optional<int> stored;
        bool pulses;
    };
    // Only a stored 0 turns vibration off. A missing value counts as on, and so does a number such
    // as 2.
    const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, true}};
    for (const Case& c : cases) {
        // The previous row's value is wiped so that the row with nothing stored really tests the
        // default.
        StoredSettings::DeleteAll();
        if (c.stored) StoredSettings::SetInt(KeySave::VibrationValue, *c.stored);
        Haptics::ClearRecord();
        Vibration::Vibrate();
        EXPECT_EQ(Haptics::PlayCount(), c.pulses ? 1u : 0u) << c.stored.value_or(-1);
        if (c.pulses) {
            // Called without an argument, Vibrate uses the heavy pulse; the last lines of the test
            // check that a given type is passed on.
            EXPECT_EQ(Haptics::Record().back().type, HapticType::HeavyImpact);
        }
    }
    StoredSettings::DeleteAll();
    Vibration::Vibrate(HapticType::LightImpact);
    EXPECT_EQ(Haptics::Record().back().type, HapticType::LightImpact);
}

// The sound table the game ships loads, with a clip for every name, and no name twice.
TEST(ShippedSounds, TheTableLoadsWithEveryClip) {
    // This test has no fixture, so it resets the engine and clears the template cache itself.
    // Otherwise a template cached under another asset root could be used in place of the shipped
    // one.
    Engine::Get().Reset();
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    Template::ClearCache();
    SceneObject* o = Template::Load("Prefabs/Managers/AudioManager")->Instantiate();
    auto* audio = o->GetComponent<AudioManager>();
    ASSERT_NE(audio, nullptr);
    ASSERT_FALSE(audio->sounds.empty());
    std::set<std::string> names;
    for (const Sound& s : audio->sounds) {
        EXPECT_TRUE(s.clip) << s.CodeName;
        // The insertion reports false for a name already in the set. A repeated name matters
        // because only its first entry would ever be played.
        EXPECT_TRUE(names.insert(s.CodeName).second) << s.CodeName << " twice";
    }
    EXPECT_TRUE(names.count("Explosion"));
    Engine::Get().Reset();
    Template::ClearCache();
}
