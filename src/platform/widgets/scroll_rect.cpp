/*
 * Moves a content rectangle inside a view by writing its anchoredPosition, in answer to drags, the
 * wheel, normalized positions and a glide run every frame. The drag handlers place the content at
 * once, and LateUpdate turns that motion into a velocity which carries it on after release.
 * CalculateOffset is the shared measure of how far the content lies past the view: dragging, the
 * wheel and LateUpdate hold or spring the content back by it. Bounds come from the current fields,
 * so a move counts at once, while pointer positions are converted through the last layout.
 */
#include "platform/widgets/scroll_rect.h"

#include <cmath>

#include "platform/time/time.h"

REFLECT_ENUM(MovementType, Unrestricted, Elastic, Clamped)

namespace {
// Past the end the content follows the finger less and less, never more than a view's length.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result nears viewSize but does not reach it, and keeps the sign of over. With over 100
    // and a view of 500 the fraction is 1 - 1 / 1.11, so the content goes about 49.5 past the end.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}

// A critically damped spring towards target (the usual smoothing of game engines).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // No overshoot past the target.
    if ((target - current > 0) == (out > target)) {
        // Landing on the target also ends the velocity, since the difference below is then zero.
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

// Scales the content's rectangle about its pivot, then moves it to the pivot's place in the
// parent. The result compares with ViewBounds only because the content is a direct child of the
// viewport. Rotation is not taken into account.
Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    if (!c) return {};
    Rect r = c->rect();
    Vector3 s = c->transform()->localScale();
    Vector2 p = c->PositionInParent();
    Rect b{p.x + r.x * s.x, p.y + r.y * s.y, r.width * s.x, r.height * s.y};
    // A negative scale gives a negative length, so the rectangle is turned round to keep min below
    // max. From x 100 and width -200 it becomes x -100 and width 200.
    if (b.width < 0) b = {b.x + b.width, b.y, -b.width, b.height};
    if (b.height < 0) b = {b.x, b.y + b.height, b.width, -b.height};
    return b;
}

// Returns the correction to add to the moved content, not the overshoot itself. With a view of
// 0..100, content at 20..220 gives -20 and content at -150..50 gives 50. An axis that does not
// scroll stays 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect view = ViewBounds(), cb = ContentBounds();
    for (int a = 0; a < 2; a++) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        float viewMin = a == 0 ? view.xMin() : view.yMin(), viewLen = AxisOf(view.size(), a);
        float min = (a == 0 ? cb.xMin() : cb.yMin()) + AxisOf(delta, a), len = AxisOf(cb.size(), a);
        // Content shorter than the view is held as if it were as long, about its pivot.
        if (len < viewLen) {
            // The pivot decides where short content rests: in a view of 100, content of 60 with
            // pivot 1 rests against the upper end, and with pivot 0.5 in the middle.
            min -= (viewLen - len) * AxisOf(content->pivot, a);
            len = viewLen;
        }
        float max = min + len, viewMax = viewMin + viewLen;
        // Content is at least as long as the view by now, so a gap can be open at one end only.
        if (min > viewMin) AxisOf(offset, a) = viewMin - min;
        else if (max < viewMax) AxisOf(offset, a) = viewMax - max;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view = ViewBounds(), cb = ContentBounds();
    Vector2 out;
    for (int a = 0; a < 2; a++) {
        float viewMin = a == 0 ? view.xMin() : view.yMin(), min = a == 0 ? cb.xMin() : cb.yMin();
        float hidden = AxisOf(cb.size(), a) - AxisOf(view.size(), a);
        // Nothing is hidden here, so there is no length to divide by and the answer is one end or
        // the other. Otherwise, with 200 hidden and the content starting 150 before the view, the
        // result is 0.75.
        if (hidden <= 0) AxisOf(out, a) = viewMin > min ? 1.f : 0.f;
        else AxisOf(out, a) = (viewMin - min) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAlong(0, p.x);
    SetNormalizedAlong(1, p.y);
}

// The reverse of normalizedPosition: with 200 hidden, value 0.75 puts the content's start 150
// before the view's. It writes anchoredPosition directly, so it also moves an axis that is
// switched off for dragging, and it stops the glide on both axes.
void ScrollRect::SetNormalizedAlong(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (movementType != MovementType::Unrestricted) value = Mathf::Clamp01(value);
    Rect view = ViewBounds(), cb = ContentBounds();
    float hidden = AxisOf(cb.size(), axis) - AxisOf(view.size(), axis);
    float wantMin = (axis == 0 ? view.xMin() : view.yMin()) - value * hidden;
    AxisOf(c->anchoredPosition, axis) += wantMin - (axis == 0 ? cb.xMin() : cb.yMin());
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    RectTransform* v = View();
    // From where the finger went down, so the content stays under it past the drag threshold.
    if (!isActiveAndEnabled() || !v || !content || !v->ScreenToLocal(e.pressPosition, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* v = View();
    Vector2 local;
    if (!dragging_ || !isActiveAndEnabled() || !v || !content || !v->ScreenToLocal(e.position, local)) return;
    // Measured from the start of the drag rather than the last event, so rounding and the rubber
    // pull do not add up.
    Vector2 position = contentStart_ + (local - pointerStart_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    // This pins the content to the end it passed. The elastic case then lets it out again by the
    // damped amount: 100 too far in a view of 500 ends up about 49.5 past.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

// The velocity is kept, as LateUpdate needs it for the glide.
void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnScroll(Vector2 delta) {
    if (!content) return;
    // One axis only: the wheel's turn goes to the axis that scrolls.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta = {0, delta.x};
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta = {delta.y, 0};
    // Turned away (y > 0) the view goes up the content, so the content moves down; x likewise.
    Vector2 position = content->anchoredPosition - delta * scrollSensitivity;
    // Elastic content may be wheeled past the end, and LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime;
    // A finger held on the view before a drag has begun stops the glide.
    if (!dragging_ && EventSystem::HeldForDrag(gameObject())) velocity_ = {};
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition;
        for (int a = 0; a < 2; a++) {
            float& v = AxisOf(velocity_, a);
            float& p = AxisOf(position, a);
            if (movementType == MovementType::Elastic && AxisOf(offset, a) != 0) {
                // The target is worked out again each frame from the remaining offset, so it stays
                // at the view's end while the content approaches it.
                p = SmoothDamp(p, p + AxisOf(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135 a speed of 1000 falls to 135 after one second, however many frames that
                // takes. Speeds under 1 are cut to end the long tail.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vector2 now = (c->anchoredPosition - prevPosition_) / dt;
        // Blending smooths out uneven pointer events: at dt 0.02 a fifth of the newest speed is
        // taken in each frame.
        velocity_ = Vector2::Lerp(velocity_, now, dt * 10);
    }
    // Comparing with the last frame reports a move from any source, including code that writes
    // anchoredPosition, at most once a frame. prevPosition_ must be updated after this and after
    // the velocity above.
    if (hasPrev_ && c->anchoredPosition != prevPosition_) onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
}

REFLECT(ScrollRect, Component, FIELD(content), FIELD(viewport), FIELD(horizontal), FIELD(vertical), FIELD(movementType),
        FIELD(elasticity), FIELD(inertia), FIELD(decelerationRate), FIELD(scrollSensitivity), FIELD(onValueChanged),
        METHOD(SetNormalizedPosition), METHOD(SetHorizontalNormalizedPosition), METHOD(SetVerticalNormalizedPosition),
        METHOD(StopMovement))
