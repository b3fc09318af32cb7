#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging (gliding on after a fling
// and springing back past the ends when elastic) or by the wheel. The content must be a child of
// the viewport; the viewport usually carries a RectMask. Normalized positions run 0..1: x from the
// content's left end, y from its bottom end (1 shows the top).
#include "platform/scene/event_list.h"
#include "platform/widgets/event_system.h"
#include "platform/widgets/rect_transform.h"

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 60;   // canvas units per wheel step
    EventList<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedAlong(0, x); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedAlong(1, y); }
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // Content and viewport bounds in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    // Public so a nested view can hand a drag that belongs to this one over.
    int PointerMask() const override { return PointerHooks::AnyDrag; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(Vector2 delta) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    void SetNormalizedAlong(int axis, float value);
    // How far the content, moved by delta, lies past the viewport's ends (0 when unrestricted).
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_;
    Vector2 velocity_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};
