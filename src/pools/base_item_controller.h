#pragma once
// The root component of everything the player spawns into the battle: items, bombs, effects,
// building pieces, explosives and units. The battle registry finds spawned things by this type.
// Whoever spawns a thing hands it the gesture's screen points (OnInit); they are kept as world
// points, converted through the battle camera.
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/object.h"

class BaseItemController : public Component {
public:
    std::vector<Vector3> WorldList;  // the gesture's points in the world, in gesture order
    // Counts the times its pool handed this instance out: a pooled thing that comes back is a new
    // spawn, and whoever held on to the old one can tell.
    int spawnSerial = 0;

    virtual void OnInit(const std::vector<Vector3>& currentScreenPos);
    // Each screen point (x, y, depth 0) as the battle camera sees it; the points unchanged when
    // there is no battle camera.
    static std::vector<Vector3> ConvertToWorld(const std::vector<Vector3>& currentScreenPos);
    // The screen point (depth 0) where the battle camera shows a world point; the point unchanged
    // when there is no battle camera.
    static Vector3 ConvertToScreen(Vector3 worldPos);
};
