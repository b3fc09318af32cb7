#pragma once
// Keeps its scene object (and everything below it) across scene loads, for managers authored in
// a scene that later scenes replace (the pools warmed up in the loading scene).
#include "platform/scene/object.h"

class KeepAcrossScenes : public Component {
protected:
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};
