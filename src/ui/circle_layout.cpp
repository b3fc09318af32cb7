#include "ui/circle_layout.h"

#include <cmath>
#include <numbers>

void CircleLayout::SetPosition() {
    const auto children = transform()->children();
    const size_t n = children.size();
    const Vector3 centre = transform()->position();
    for (size_t i = 0; i < n; i++) {
        const float theta = 2 * std::numbers::pi_v<float> * float(i) / float(n);
        children[i]->SetPosition(centre + Vector3{std::cos(theta), std::sin(theta), 0} * radius);
    }
}

REFLECT(CircleLayout, Component, FIELD(radius), METHOD(SetPosition))
