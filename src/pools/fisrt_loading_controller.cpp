#include "pools/fisrt_loading_controller.h"

#include "pools/game_object_extension.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

void FisrtLoadingController::SpawnBlock() {
    // All rounds are spawned before any is handed back, so each pool ends up holding
    // blockSpawmTotal idle instances rather than one instance reused every round.
    Vector3 here = transform()->position();
    std::vector<SceneObject*> made;
    for (int round = 0; round < blockSpawmTotal; round++)
        for (const TemplateRef& block : blockModules) made.push_back(GameObjectExtension::Spawn(block.Get(), here));
    for (SceneObject* obj : made) GameObjectExtension::Despawn(obj);
}

void FisrtLoadingController::SpawnEFX() { World::Get().LoadScene("SceneLoading"); }

REFLECT(FisrtLoadingController, Component, FIELD(blockModules), FIELD(blockSpawmTotal), FIELD(efxSpawmTotal),
        METHOD(SpawnBlock), METHOD(SpawnEFX))
