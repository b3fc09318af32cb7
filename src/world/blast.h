#pragma once
// The blast that explosives share (dropped bombs and exploding pieces): every collider in range is
// sorted into map cells, unit body parts, bombs (left alone) and other objects; cells and objects
// take the damage times the falloff, body parts the full damage, and loose bodies are pushed away
// by the falloff.
#include "platform/base/math.h"

struct BlastSpec {
    Vector3 center;
    float range = 0;         // colliders within this radius are caught
    float falloffRange = 0;  // the radius the falloff is measured over
    float damage = 0;
    float power = 0;         // push at the centre, continuous
    int layerCell = 0;       // layers of map cells
};

namespace Blast {
// 1 at the centre, 0 at the falloff radius and beyond.
float Falloff(float distance, float falloffRange);
void Apply(const BlastSpec& blast);
// Sets burning every material within range of the centre.
void Burn(Vector2 center, float range, float dameBurn);
// Sets burning every material within range of the way from one point to another.
void BurnAlong(Vector2 from, Vector2 to, float range, float dameBurn);
}  // namespace Blast
