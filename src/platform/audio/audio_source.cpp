/*
 * Plays clips by holding voice ids from Audio: voice_ for the source's own sound, 0 when there is
 * none, and shots_ for overlapping one-shots. Update sends the current volume and mute to those
 * voices, and Stop, which OnDisable also runs, ends them and forgets their ids.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/scene/reflect.h"

REFLECT(AudioSource, Component, FIELD(clip), FIELD(volume), FIELD(loop), FIELD(playOnAwake), FIELD(mute),
        METHOD(Play), METHOD(Stop));

// Only volume is clamped here, before scaling: volume 1.5 with scale 0.5 gives 0.5.
float AudioSource::Heard(float scale) const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * scale; }

void AudioSource::Play() {
    if (voice_) Audio::StopVoice(voice_);
    voice_ = 0;
    if (!clip) {
        Log::Warningf("audio: '{}' has no clip to play", name());
        return;
    }
    voice_ = Audio::StartVoice(clip, Heard(1), loop, name(), false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c) {
        Log::Warningf("audio: '{}' was given no clip for a one-shot", name());
        return;
    }
    // Forgets finished one-shots, or the list would grow with each shot until Stop.
    std::erase_if(shots_, [](auto& s) { return !Audio::IsVoicePlaying(s.first); });
    shots_.emplace_back(Audio::StartVoice(c, Heard(volumeScale), false, name(), true), volumeScale);
}

void AudioSource::Stop() {
    if (voice_) Audio::StopVoice(voice_);
    voice_ = 0;
    for (auto& s : shots_) Audio::StopVoice(s.first);
    shots_.clear();
}

bool AudioSource::isPlaying() const { return voice_ && Audio::IsVoicePlaying(voice_); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    if (voice_) Audio::SetVoiceVolume(voice_, Heard(1));
    for (auto& [id, scale] : shots_) Audio::SetVoiceVolume(id, Heard(scale));
}

void AudioSource::OnDisable() { Stop(); }
