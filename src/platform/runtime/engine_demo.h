#pragma once
// The engine's own demo scene, shown until a game scene is chosen: crates bob on a tween, a routine
// drops balls that bounce in with an eased tween and pop with a sound.
#include "platform/assets/template.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/object.h"

class EngineDemo : public Component {
public:
    TemplateRef ball;
    float dropEvery = 0.6f;
    float groundY = -2.5f;
    float spread = 5;
    int maxBalls = 12;
    Ref<SceneObject> bobbing;
    Ref<AudioSource> popSound;

protected:
    void Start() override;

private:
    std::vector<Ref<SceneObject>> balls_;
};
