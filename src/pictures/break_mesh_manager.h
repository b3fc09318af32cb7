#pragma once
// Remembers the scene's first breakable picture as its ground; one per scene.
#include "platform/scene/object.h"

class MeshCanBreak;

class BreakMeshManager : public Component {
public:
    static inline BreakMeshManager* singleton = nullptr;
    Ref<MeshCanBreak> groundScript;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
