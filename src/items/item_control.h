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
    // Handed a touch when it came: a finger holds it. A tool the menu brings out when it is
    // chosen comes without one and waits, harmless, for the finger.
    bool UnderFinger() const { return !WorldList.empty(); }

protected:
    void Awake() override;
};
