#pragma once
// A spawned house piece: its spawn makes every piece of its house dynamic.
#include "pools/base_item_controller.h"

class HomeController;

class BuildingItemController : public BaseItemController {
public:
    Ref<HomeController> homeController;

    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
};
