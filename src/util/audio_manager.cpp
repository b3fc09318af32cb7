/*
 * Builds one audio source per table entry at start, and later finds entries by name to play, loop
 * or stop them. Start must have run first, since it fills the Source that the three calls check
 * before using.
 */
#include "util/audio_manager.h"

#include "util/key_save.h"
#include "platform/storage/settings.h"

void AudioManager::Awake() {
    Instance.Claim(this);
}

void AudioManager::Start() {
    for (Sound& sound : sounds) {
        // Set up before it is attached, so it does not try to play as it is enabled.
        auto source = std::make_unique<AudioSource>();
        source->clip = sound.clip;
        source->volume = sound.volume;
        source->playOnAwake = false;
        // Taken before the move below empties source, which hands ownership to the game object.
        sound.Source.Reset(source.get());
        gameObject()->AttachComponent(std::move(source));
    }
}

void AudioManager::OnDestroy() {
    Instance.Release(this);
}

// The pointer leads into sounds, so it holds only until that vector is resized.
Sound* AudioManager::Find(const std::string& codeName) {
    for (Sound& s : sounds)
        if (s.CodeName == codeName) return &s;
    return nullptr;
}

void AudioManager::Play(const std::string& codeName) {
    // A missing setting reads as 1, so sound is on by default.
    if (StoredSettings::GetInt(KeySave::SoundValue, 1) == 0) return;
    Sound* s = Find(codeName);
    if (s && s->Source && s->clip) s->Source->PlayOneShot(s->clip);
}

void AudioManager::PlayLoop(const std::string& codeName) {
    Sound* s = Find(codeName);
    if (!s || !s->Source) return;
    s->Source->loop = true;
    s->Source->Play();
}

void AudioManager::Stop(const std::string& codeName) {
    Sound* s = Find(codeName);
    if (!s || !s->Source) return;
    s->Source->Stop();
    s->Source->loop = false;
}

REFLECT_STRUCT(Sound, FIELD(CodeName), FIELD(clip), FIELD(typeSound), FIELD(volume), FIELD(pitch))
REFLECT(AudioManager, Component, FIELD(sounds), METHOD(Play), METHOD(PlayLoop), METHOD(Stop))
