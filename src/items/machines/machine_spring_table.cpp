/*
 * Rescales the coils each frame from the distance between the two plates, collapsing their height
 * to zero while either plate is missing.
 */
#include "items/machines/machine_spring_table.h"

#include <cmath>

#include "platform/scene/reflect.h"

Vector3 SpringTable::CoilScale() const {
    if (!target1 || !target2) return {CoilWidth, 0, 1};
    Vector3 a = target1->position(), b = target2->position();
    float gap = Vector2{a.x - b.x, a.y - b.y}.Magnitude();
    float sx = transform()->localScale().x;
    // A gap of 2 with parameter 1 and x scale 0.5 gives 4; a near-zero scale gives 0 instead of
    // dividing.
    float h = std::fabs(sx) > 0.00001f ? gap * parameter / sx : 0;
    return {CoilWidth, std::isfinite(h) ? h : 0, 1};
}

void SpringTable::Update() {
    if (Loxos.empty()) return;
    Vector3 s = CoilScale();
    for (const Ref<Transform>& coil : Loxos)
        if (coil) coil->SetLocalScale(s);
}

REFLECT(SpringTable, Component, FIELD(target1), FIELD(target2), FIELD(parameter), FIELD(Loxos))
