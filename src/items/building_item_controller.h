#pragma once
// A house the player places: it lands whole and comes alive at once, so it settles and can fall.
#include "pools/base_item_controller.h"

class HomeController;

class BuildingItemController : public BaseItemController {
public:
    Ref<HomeController> homeController;

    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
};
