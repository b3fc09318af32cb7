#pragma once
// Small 2D conversions, angles and grid steps.
#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "util/vector2_int.h"

namespace ExtensionSpace {
Vector2 ToVector2XY(Vector3 posV3);
// Degrees of the vector from B to A in the plane, in (-180, 180]; 0 when the two nearly coincide.
float Angle2D(Vector3 vectorA, Vector3 vectorB);
// Turns the object in the world to face along the direction.
void RotateDirection2D(Transform* obj, Vector2 Direction);
// Grid steps: the step's sign says the direction (+1 up or right, -1 down or left).
Vector2Int Up(Vector2Int vector, int y);
Vector2Int Down(Vector2Int vector, int y);
Vector2Int Right(Vector2Int vector, int x);
Vector2Int Left(Vector2Int vector, int x);
}  // namespace ExtensionSpace
