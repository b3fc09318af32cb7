#pragma once
// Where content sits inside a rectangle: text in its box, children in a layout group.
#include "platform/base/math.h"
#include "platform/scene/reflect.h"

enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
REFLECT_ENUM(Alignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
             LowerCenter, LowerRight)

// Fraction of the free room before the content along an axis: x from the left, y from the top.
inline float AlignmentFraction(Alignment a, int axis) {
    int i = static_cast<int>(a);
    return (axis == 0 ? i % 3 : i / 3) * 0.5f;
}
