#pragma once
// The audio output and the record of what was played.
//
// The device opens once, on first use or when the runner calls Open: the system's output, or SDL's
// silent "dummy" driver when headless or when no output opens. Nothing here fails hard: without any
// device sounds are still timed and recorded, only nothing is heard.
//
// A voice is one playing of a clip (AudioSource starts them). Voices are timed by the unscaled game
// clock (Time::unscaledTime), so headless runs and tests see the same playing state every time; the
// mixer only makes them heard.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "platform/scene/reflect.h"

class AudioClip;

struct PlayRecord {
    std::string clip;    // the clip's name
    float volume = 0;    // as heard at the start: 0 when muted
    double time = 0;     // Time::time when it started
    int frame = 0;       // Time::frameCount when it started
    std::string source;  // name of the playing object
    bool loop = false;
    bool oneShot = false;
};

namespace Audio {
// True when some device (real or dummy) is open. Tries once; later calls return the outcome.
bool Open(bool headless = false);
void Close();
bool IsOpen();
// SDL's name of the open driver ("dummy", "pulseaudio", ...), or empty.
std::string DriverName();

// Starts a voice at `volume` (0..1); returns its id (never 0).
int StartVoice(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, const std::string& source,
               bool oneShot);
void StopVoice(int id);
bool IsVoicePlaying(int id);
void SetVoiceVolume(int id, float volume);
int PlayingVoiceCount();
// Stops every voice and clears the record (tests start from here; the device stays open).
void Reset();

// The newest plays, oldest first, and how many there were in all.
const std::deque<PlayRecord>& Record();
size_t PlayCount();
void ClearRecord();
// {"device": ..., "plays": N, "recent": [{"clip", "volume", "time", "frame", "source", "loop", "oneShot"}]}
Json RecordJson();
}  // namespace Audio
