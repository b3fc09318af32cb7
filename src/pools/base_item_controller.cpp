/*
 * Converts points between the screen and the battle world through the camera that a spawn hook
 * supplies. The camera is asked for on each call, so nothing here holds on to an old one.
 */
#include "pools/base_item_controller.h"

#include "platform/render/camera.h"
#include "platform/scene/reflect.h"
#include "pools/spawn_hooks.h"

void BaseItemController::OnInit(const std::vector<Vector3>& currentScreenPos) {
    // Replaces the whole list, so a reused instance keeps no points from its previous gesture.
    WorldList = ConvertToWorld(currentScreenPos);
}

std::vector<Vector3> BaseItemController::ConvertToWorld(const std::vector<Vector3>& currentScreenPos) {
    Camera* cam = CallHook(SpawnHooks::Get().BattleCamera);
    std::vector<Vector3> world;
    world.reserve(currentScreenPos.size());
    for (Vector3 p : currentScreenPos) {
        Vector3 w = cam ? cam->ScreenToWorldPoint({p.x, p.y, 0}) : Vector3{p.x, p.y, 0};
        world.push_back(w);
    }
    return world;
}

Vector3 BaseItemController::ConvertToScreen(Vector3 worldPos) {
    Camera* cam = CallHook(SpawnHooks::Get().BattleCamera);
    Vector3 s = cam ? cam->WorldToScreenPoint(worldPos) : worldPos;
    // The depth is dropped, with or without a camera.
    return {s.x, s.y, 0};
}

REFLECT(BaseItemController, Component, FIELD(spawnSerial))
