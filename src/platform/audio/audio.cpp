/*
 * Opens an SDL_mixer output and tracks each started sound as a voice whose playing state is worked
 * out from the unscaled game clock, not asked of the mixer. StartVoice drops finished voices,
 * opens the device if needed, hands the clip to a mixer channel and logs the play; the id it
 * returns is used to stop, query or change the voice later. The mixer gives finished channels to
 * new sounds, so channelVoice holds the last voice given each channel, and a voice may act on its
 * channel only while that entry is still its own id.
 */
#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/bounded_log.h"
#include "platform/base/log.h"
#include "platform/base/resets.h"
#include "platform/time/time.h"

namespace {

constexpr int kMixChannels = 32;
constexpr size_t kRecordCapacity = 4096;

struct Voice {
    int id = 0;
    std::shared_ptr<AudioClip> clip;
    // -1 while the voice has no mixer channel: no device, an empty clip or no free channel. It is
    // timed all the same.
    int channel = -1;
    double start = 0;
    bool loop = false;
};

struct State {
    bool tried = false;
    bool open = false;
    std::string driver;
    int nextId = 1;
    std::vector<Voice> voices;
    std::vector<int> channelVoice;  // which voice each mixer channel was last given
    BoundedLog<PlayRecord> record{kRecordCapacity};
};

// Never destroyed: the mixer's thread may still read clip samples while the process exits.
State& S() {
    static State* s = new State;
    return *s;
}

bool TryOpen(const char* driver) {
    // Over the SDL_AUDIODRIVER variable too, which may name the driver that just failed.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    else SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("audio: no {} driver: {}", driver ? driver : "system", SDL_GetError());
        return false;
    }
    // Allowing no format changes (the last 0) makes SDL convert for the hardware, so clips can be
    // handed over in their own rate and layout.
    if (Mix_OpenAudioDevice(AudioClip::kRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr, 0) != 0) {
        Log::Warningf("audio: cannot open the {} output: {}", driver ? driver : "system", Mix_GetError());
        // Undoes the init above, so a following try with another driver starts the subsystem
        // afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kMixChannels);
    // 0 marks a channel no voice was given yet, as ids start at 1.
    S().channelVoice.assign(kMixChannels, 0);
    S().driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    Log::Infof("audio: {} output open", S().driver);
    return true;
}

double Now() { return Time::unscaledTime; }

// A one-second clip started at 10.0 sounds until just before 11.0; a loop sounds until it is
// stopped.
bool Sounding(const Voice& v) { return v.loop || Now() < v.start + v.clip->length(); }

void Prune() {
    std::erase_if(S().voices, [](const Voice& v) { return !Sounding(v); });
}

Voice* Find(int id) {
    for (auto& v : S().voices)
        if (v.id == id) return &v;
    return nullptr;
}

int MixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// If voice 3 had channel 5 and voice 9 got it since, halting for voice 3 must not cut off voice 9.
void Halt(const Voice& v) {
    if (S().open && v.channel >= 0 && S().channelVoice[size_t(v.channel)] == v.id) Mix_HaltChannel(v.channel);
}

}  // namespace

namespace Audio {

bool Open(bool headless) {
    State& s = S();
    // A failure is remembered too, so StartVoice does not retry the device for each sound. Close
    // clears this.
    if (s.tried) return s.open;
    s.tried = true;
    s.open = (!headless && TryOpen(nullptr)) || TryOpen("dummy");
    if (!s.open) Log::Error("audio: no output at all; sounds are timed and recorded but not heard");
    return s.open;
}

void Close() {
    State& s = S();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Voices outlive the device and keep their timing, but must not act on channels of a device
    // opened later.
    for (auto& v : s.voices) v.channel = -1;
    s.open = s.tried = false;
    s.driver.clear();
}

bool IsOpen() { return S().open; }

std::string DriverName() { return S().driver; }

int StartVoice(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, const std::string& source,
               bool oneShot) {
    State& s = S();
    Prune();
    Voice v;
    v.id = s.nextId++;
    v.clip = clip;
    v.start = Now();
    v.loop = loop;
    if (Open() && clip->frames() > 0) {
        // -1 takes a free channel, and the call returns -1 when all are busy. A loop count of -1
        // repeats without end, 0 plays once.
        v.channel = Mix_PlayChannel(-1, clip->chunk(), loop ? -1 : 0);
        if (v.channel >= 0) {
            Mix_Volume(v.channel, MixVolume(volume));
            s.channelVoice[size_t(v.channel)] = v.id;
        }
    }
    // The voice's share of the clip keeps the samples alive while the mixer reads them.
    s.voices.push_back(std::move(v));
    s.record.Add({clip->name(), volume, Time::time, Time::frameCount, source, loop, oneShot});
    return s.nextId - 1;
}

void StopVoice(int id) {
    if (Voice* v = Find(id)) {
        Halt(*v);
        std::erase_if(S().voices, [id](const Voice& x) { return x.id == id; });
    }
}

bool IsVoicePlaying(int id) {
    Voice* v = Find(id);
    // Finished voices stay listed until the next Prune, so being found is not enough.
    return v && Sounding(*v);
}

void SetVoiceVolume(int id, float volume) {
    Voice* v = Find(id);
    if (v && S().open && v->channel >= 0 && S().channelVoice[size_t(v->channel)] == id)
        Mix_Volume(v->channel, MixVolume(volume));
}

int PlayingVoiceCount() {
    Prune();
    return int(S().voices.size());
}

void Reset() {
    for (auto& v : S().voices) Halt(v);
    // nextId keeps counting, so an id held from before the reset cannot name a later voice.
    S().voices.clear();
    ClearRecord();
}

const std::deque<PlayRecord>& Record() { return S().record.entries(); }
size_t PlayCount() { return S().record.total(); }
void ClearRecord() { S().record.Clear(); }

Json RecordJson() {
    Json recent = Json::array();
    for (auto& r : Record())
        recent.push_back({{"clip", r.clip},
                          {"volume", r.volume},
                          {"time", r.time},
                          {"frame", r.frame},
                          {"source", r.source},
                          {"loop", r.loop},
                          {"oneShot", r.oneShot}});
    return {{"device", DriverName()}, {"plays", PlayCount()}, {"recent", recent}};
}

}  // namespace Audio

namespace {
[[maybe_unused]] const bool kResetJoined = Resets::Join("playing voices and their record", [] { Audio::Reset(); });
}  // namespace
