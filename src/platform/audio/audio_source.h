#pragma once
// A component that plays clips.
//
// Play() starts `clip` from the beginning on the source's own voice (looping when `loop` is set at
// that moment), cutting off what that voice was playing. PlayOneShot plays a clip beside it, and
// one-shots overlap each other freely. Stop() silences the voice and every one-shot of the source,
// as do disabling and destroying it. `volume` and `mute` reach sounding voices in the next Update.
// isPlaying() tells about the own voice only, not about one-shots.
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/object.h"

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;  // play whenever the source becomes active
    bool mute = false;

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    float Heard(float scale) const;
    int voice_ = 0;
    std::vector<std::pair<int, float>> shots_;  // voice id and volume scale
};
