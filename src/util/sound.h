#pragma once
// One named sound of the audio manager's table.
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/reflect.h"

enum class TypeSound { EFFECT = 0, MUSIC = 1 };
REFLECT_ENUM(TypeSound, EFFECT, MUSIC)

struct Sound {
    std::string CodeName;
    std::shared_ptr<AudioClip> clip;
    TypeSound typeSound = TypeSound::EFFECT;  // not used by behaviour
    float volume = 1;
    float pitch = 1;  // not applied
    // Made by the audio manager when it starts, one per sound.
    Ref<AudioSource> Source;
};
