#pragma once
// A tool the player uses with the finger: spawned when the touch begins, told every move, taken
// back when the touch ends. The tools themselves (fire line, block builder) build on it.
#include "pools/base_item_controller.h"

class ItemControl : public BaseItemController {
public:
    float Range = 0;  // clearance radius

    static constexpr float MaxRange = 10;

    // The finger moved to posUse (world point).
    virtual void Use(Vector3 posUse) {}
    // Nothing overlaps the circle of Range around posSpawn.
    bool CheckSpawnNoProblem(Vector3 posSpawn) const;

protected:
    void Awake() override;
};
