#include "pools/base_item_controller.h"

#include "platform/render/camera.h"
#include "platform/scene/reflect.h"

std::vector<Vector3> BaseItemController::ConvertToWorld(const std::vector<Vector3>& currentScreenPos) {
    std::vector<Vector3> out;
    Camera* cam = Camera::main();
    out.reserve(currentScreenPos.size());
    for (Vector3 p : currentScreenPos) {
        Vector3 w = cam ? cam->ScreenToWorldPoint({p.x, p.y, 0}) : Vector3{p.x, p.y, 0};
        out.push_back(w);
    }
    return out;
}

REFLECT(BaseItemController, Component)
