#pragma once
// The digger: drawn as a path on the map, it sets off from the path's first point and bores along
// it point after point (its TunneDame eating what it touches), then goes away at the last one.
#include <string>
#include <vector>

#include "pools/base_item_controller.h"
#include "util/shared_loop.h"

class TunnelMilitary : public BaseItemController {
public:
    int MoveIndex = 0;     // the point it last reached
    float speed = 3;       // world units a second
    std::string CodeName;  // loop sound while it digs
    bool _isMove = false;

    // How close to a point counts as there.
    static constexpr float Reach = 0.05f;

    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
    // One physics step along the path.
    void Step(float dt);

protected:
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void End();
    SharedLoop loop_;
};
