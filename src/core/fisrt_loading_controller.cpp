/*
 * Spawns and at once despawns block templates, and separately loads the SceneLoading scene; both
 * steps are reflected methods.
 */
#include "core/fisrt_loading_controller.h"

#include "battle/game_object_extension.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

void FisrtLoadingController::SpawnBlock() {
    Vector3 here = transform()->position();
    // With 3 rounds and 4 templates this makes 12 spawns; zero or fewer rounds make none.
    for (int round = 0; round < blockSpawmTotal; round++)
        for (const TemplateRef& block : blockModules)
            GameObjectExtension::Despawn(GameObjectExtension::Spawn(block.Get(), here));
}

void FisrtLoadingController::SpawnEFX() { World::Get().LoadScene("SceneLoading"); }

REFLECT(FisrtLoadingController, Component, FIELD(blockModules), FIELD(blockSpawmTotal), FIELD(efxSpawmTotal),
        METHOD(SpawnBlock), METHOD(SpawnEFX))
