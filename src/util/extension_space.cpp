/*
 * Plane geometry on vectors, with angles in degrees counted anticlockwise from +x, plus grid steps
 * that only add.
 */
#include "util/extension_space.h"

#include <cmath>

namespace ExtensionSpace {

Vector2 ToVector2XY(Vector3 posV3) { return {posV3.x, posV3.y}; }

float Angle2D(Vector3 vectorA, Vector3 vectorB) {
    Vector2 d = ToVector2XY(vectorA) - ToVector2XY(vectorB);
    if (d.Magnitude() < 0.00001f) return 0;
    float degrees = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    return degrees <= -180.f ? 180.f : degrees;  // atan2 gives -180 for a y of -0
}

void RotateDirection2D(Transform* obj, Vector2 Direction) {
    if (!obj) return;
    // The length of Direction does not matter: {0, 2} and {0, 5} both give 90 degrees.
    obj->SetEulerAngles({0, 0, std::atan2(Direction.y, Direction.x) * Mathf::Rad2Deg});
}

Vector2Int Up(Vector2Int vector, int y) { return {vector.x, vector.y + y}; }
// Adds just as Up does, because the step carries the sign: from {2, 5} a step of -1 gives {2, 4}.
Vector2Int Down(Vector2Int vector, int y) { return {vector.x, vector.y + y}; }
Vector2Int Right(Vector2Int vector, int x) { return {vector.x + x, vector.y}; }
Vector2Int Left(Vector2Int vector, int x) { return {vector.x + x, vector.y}; }

}  // namespace ExtensionSpace
