#pragma once
// The air strike: a marker where the player tapped shrinks onto the target, and after a delay its
// bombs come in from high up and to the right, each from its own offset, straight at the marker.
#include <vector>

#include "platform/assets/template.h"
#include "platform/base/math.h"
#include "pools/base_item_controller.h"

class BombLocation : public BaseItemController {
public:
    std::vector<TemplateRef> bombPrefab;
    Ref<SceneObject> aim;  // the target marker
    float timeDelayShoot = 1;
    int _speed = 120;
    Vector2 posStart;
    std::vector<Vector2> posStartList;  // one offset per bomb; a missing one counts as zero
    Vector2 endPoint, _force;
    float Config = 0.1f;
    int _posYStart = 40;  // used when the map has no bomber start point
    int _posXStart = 15;

    static constexpr float MarkerSeconds = 0.6f;
    static constexpr float MarkerStartScale = 5;

    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
    // Sends the bombs in at once (the strike routine does it after timeDelayShoot).
    void Strike();
    // Where bomb i starts.
    Vector2 StartOf(size_t i) const;
};
