/*
 * Finishes the base set-up first, then reports block damage to the house, if one is assigned.
 */
#include "items/building_item_controller.h"

#include "platform/scene/reflect.h"
#include "world/home_controller.h"

void BuildingItemController::OnInit(const std::vector<Vector3>& currentScreenPos) {
    BaseItemController::OnInit(currentScreenPos);
    if (homeController) homeController->OnBlockTakeDmg();
}

REFLECT(BuildingItemController, BaseItemController, FIELD(homeController))
