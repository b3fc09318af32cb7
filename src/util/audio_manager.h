#pragma once
// Sound effects by code name: an authored table of named clips, one audio source per clip. One-shot
// plays respect the player's sound switch; loops are started and stopped by name.
#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "util/manager_instance.h"
#include "util/sound.h"

class AudioManager : public Component {
public:
    // The first live manager; later ones remove their scene object.
    static inline FirstInstance<AudioManager> Instance;

    std::vector<Sound> sounds;

    // Plays the first sound of that name once (plays overlap), unless the sound switch is off.
    void Play(const std::string& codeName);
    // Starts the first sound of that name from the beginning, looping, whatever the switch says.
    void PlayLoop(const std::string& codeName);
    // Stops the first sound of that name and ends its looping.
    void Stop(const std::string& codeName);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Sound* Find(const std::string& codeName);
};
