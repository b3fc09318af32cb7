#pragma once
// Part of the loading scene: fills the block pools before play and moves on to the loading scene.
#include <vector>

#include "platform/assets/template.h"
#include "platform/scene/object.h"

class FisrtLoadingController : public Component {
public:
    std::vector<TemplateRef> blockModules;
    int blockSpawmTotal = 0;
    int efxSpawmTotal = 0;  // not used

    // Makes blockSpawmTotal idle instances of each block template in its pool.
    void SpawnBlock();
    // Loads the scene "SceneLoading" in place of the current one.
    void SpawnEFX();
};
