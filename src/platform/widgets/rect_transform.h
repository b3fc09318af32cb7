#pragma once
// The interface rectangle of a widget: anchors in the parent's rectangle, a pivot, a position of
// the pivot relative to the anchors and a size beyond the anchors' span. The canvas lays these out
// every frame into the object's Transform (its local position); local rotation and scale stay the
// Transform's own.
//
// Interface world space is the screen in pixels with the origin at the bottom-left and y up, so
// rotations turn the same way as in the battle. Screen points (touches, the mouse, scripts) have
// their origin at the top-left and y down; the conversions below take and give screen points.
#include <vector>

#include "platform/scene/object.h"

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // The object's rectangle; one is added (centred, 100 x 100) when it has none.
    static RectTransform* Require(SceneObject* obj);

    // Own rectangle in local space (the pivot at the origin), from the fields as they are now and
    // the parent's rectangle.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The pivot's place in the parent's rectangle along an axis, for a parent rectangle starting
    // at parentMin and parentSize long.
    float PivotAlong(int axis, float parentMin, float parentSize) const;
    // The pivot's place in the parent's local space, from the fields as they are now.
    Vector2 PositionInParent() const;
    // The rectangle as the last layout left it (what is shown), in local space.
    const Rect& shownRect() const { return laidOut_; }
    // Makes the rectangle this long along an axis (0 x, 1 y) whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors on one point of the parent (both corners equal).
    void SetAnchors(Vector2 min, Vector2 max);
    void Stretch();  // fill the parent: anchors 0..1, no size delta, centred

    // Conversions through the pose of the last layout (Canvas::ForceUpdateCanvases lays out now).
    // Interface world space: bottom-left, top-left, top-right, bottom-right corners.
    void GetWorldCorners(Vector2 out[4]) const;
    Vector2 LocalToScreen(Vector2 local) const;
    // False when the rectangle is degenerate (zero scale).
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // Axis-aligned bounds of the corners in interface world space.
    Rect WorldBounds() const;
    // Screen-aligned bounds of the rectangle as shown: top-left corner and size, y down.
    Rect ScreenRect() const;
    Vector2 ScreenCenter() const;
    // The root canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;

    // Interface world (y up) <-> screen (y down) for the current screen size.
    static Vector2 ScreenToWorld(Vector2 screen);
    static Vector2 WorldToScreen(Vector2 world);

protected:
    void OnDestroy() override;

private:
    friend class CanvasLayout;
    friend class Canvas;
    friend class CanvasGroup;
    friend class ContentSizeFitter;
    friend class Graphic;
    friend class LayoutElement;
    friend class LayoutGroup;
    friend class RectMask;
    // Puts a part (graphic, group, mask...) in its slot on the object's rectangle while it is awake.
    template <typename T> static RectTransform* Claim(T* part, T* RectTransform::*slot) {
        RectTransform* r = Require(part->gameObject());
        r->*slot = part;
        return r;
    }
    template <typename T> static void Release(const Ref<RectTransform>& r, T* part, T* RectTransform::*slot) {
        if (r && r.Get()->*slot == part) r.Get()->*slot = nullptr;
    }
    Rect RectIn(Vector2 parentSize) const;
    Vector2 ParentSize() const;
    // Rectangles of the children, checked against the transform's children each time.
    const std::vector<RectTransform*>& RectChildren();

    std::vector<Ref<RectTransform>> childRefs_;
    std::vector<RectTransform*> children_;
    // The parts on this object that the layout, the drawing and the ray cast ask for.
    Canvas* canvas_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Graphic* graphic_ = nullptr;
    LayoutGroup* layoutGroup_ = nullptr;
    LayoutElement* element_ = nullptr;
    ContentSizeFitter* fitter_ = nullptr;
    RectMask* mask_ = nullptr;
    // The rectangle as the last layout left it.
    Rect laidOut_{-50, -50, 100, 100};
};

// Corners of a local rectangle: bottom-left, top-left, top-right, bottom-right.
void RectCorners(const Rect& r, Vector2 out[4]);

// Reads one axis of a vector: 0 is x, 1 is y.
inline float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
