/*
 * Turns each child's index into an angle and the angle into an offset, so the order of the
 * children decides their places.
 */
#include "ui/circle_layout.h"

#include <cmath>
#include <numbers>

#include "platform/widgets/rect_transform.h"

void CircleLayout::SetPosition() {
    const auto& children = transform()->children();
    const size_t n = children.size();
    const Vector3 centre = transform()->position();
    for (size_t i = 0; i < n; i++) {
        // Four children stand at 0, 90, 180 and 270 degrees; dividing by n, not n - 1, keeps the
        // last off the first.
        const float theta = 2 * std::numbers::pi_v<float> * float(i) / float(n);
        const Vector2 offset = Vector2{std::cos(theta), std::sin(theta)} * radius;
        // An interface element is placed by its anchored position (anchored on the element's centre).
        if (auto* r = children[i]->gameObject()->GetComponent<RectTransform>()) r->anchoredPosition = offset;
        else children[i]->SetPosition(centre + Vector3{offset.x, offset.y, 0});
    }
}

REFLECT(CircleLayout, Component, FIELD(radius), METHOD(SetPosition))
