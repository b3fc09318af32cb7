#pragma once
// The root component of everything the player spawns into the battle: items, bombs, effects,
// building pieces, explosives and units. The battle registry finds spawned things by this type;
// the item behaviour built on it arrives with the items.
#include <vector>

#include "platform/scene/object.h"

class BaseItemController : public Component {
public:
    // World points of the gesture that spawned the thing, in gesture order (after OnInit).
    std::vector<Vector3> WorldList;

    // Touch control hands over the gesture's screen points right after the spawn.
    virtual void OnInit(const std::vector<Vector3>& currentScreenPos) { WorldList = ConvertToWorld(currentScreenPos); }
    // Screen points (depth 0) to world points through the battle camera, the scene's main one.
    static std::vector<Vector3> ConvertToWorld(const std::vector<Vector3>& currentScreenPos);
};
