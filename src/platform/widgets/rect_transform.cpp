/*
 * Works out rectangles from anchors, pivot and size delta, and converts points between local,
 * world and screen space. rect() and PositionInParent climb the parents afresh on each call,
 * whereas corners, bounds and hit tests read laidOut_ and are only as current as its last write.
 * World y grows upwards and screen y downwards, so crossing between them goes through
 * ScreenToWorld or WorldToScreen. RectChildren keeps a cached child list and can add components to
 * the children while rebuilding it.
 */
#include "platform/widgets/rect_transform.h"

#include "platform/render/renderer.h"
#include "platform/scene/reflect.h"
#include "platform/widgets/canvas.h"

RectTransform* RectTransform::Require(SceneObject* obj) {
    if (auto* r = obj->GetComponent<RectTransform>()) return r;
    return obj->AddComponent<RectTransform>();
}

// The result is relative to the pivot. In a parent 200 wide, anchors 0.25 and 0.75 with a size
// delta of 20 give 100 + 20 = 120, and pivot 0.5 places it from -60 to 60.
Rect RectTransform::RectIn(Vector2 parentSize) const {
    Vector2 size{(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
                 (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Without a parent rectangle the size is zero, which leaves sizeDelta alone to set the child's
// size.
Vector2 RectTransform::ParentSize() const {
    Transform* p = transform()->parent();
    if (!p) return {};
    auto* pr = p->gameObject()->GetComponent<RectTransform>();
    return pr ? pr->rect().size() : Vector2{};
}

Rect RectTransform::rect() const { return RectIn(ParentSize()); }

// The reference point lies between the anchors at the pivot's fraction: a parent from -100 with
// size 200, anchors 0 and 1 and pivot 0.5 give 0, to which the anchored position is added.
float RectTransform::PivotAlong(int axis, float parentMin, float parentSize) const {
    return parentMin + parentSize * Mathf::LerpUnclamped(AxisOf(anchorMin, axis), AxisOf(anchorMax, axis), AxisOf(pivot, axis)) +
           AxisOf(anchoredPosition, axis);
}

Vector2 RectTransform::PositionInParent() const {
    Transform* p = transform()->parent();
    auto* pr = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    Rect parent = pr ? pr->rect() : Rect{};
    return {PivotAlong(0, parent.xMin(), parent.width), PivotAlong(1, parent.yMin(), parent.height)};
}

// Solves RectIn for sizeDelta: 150 wanted in a parent of 200 with anchors 0 and 1 stores -50. With
// spread anchors the size still follows later changes of the parent.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parent = ParentSize();
    AxisOf(sizeDelta, axis) = size - (AxisOf(anchorMax, axis) - AxisOf(anchorMin, axis)) * AxisOf(parent, axis);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    sizeDelta = {};
}

// The order is bottom-left, top-left, top-right, bottom-right with y up; quads pair positions and
// texture corners by it.
void RectCorners(const Rect& r, Vector2 out[4]) {
    out[0] = {r.xMin(), r.yMin()};
    out[1] = {r.xMin(), r.yMax()};
    out[2] = {r.xMax(), r.yMax()};
    out[3] = {r.xMax(), r.yMin()};
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
    const Affine2& m = transform()->LocalToWorld();
    RectCorners(laidOut_, out);
    for (int i = 0; i < 4; i++) out[i] = m.Apply(out[i]);
}

// Takes the extremes of all four corners because rotation or mirroring can make any of them the
// outermost.
Rect RectTransform::WorldBounds() const {
    Vector2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; i++) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The same flip serves both directions, and both depend on the renderer's current height.
Vector2 RectTransform::ScreenToWorld(Vector2 screen) { return {screen.x, float(Renderer::Get().height()) - screen.y}; }
Vector2 RectTransform::WorldToScreen(Vector2 world) { return {world.x, float(Renderer::Get().height()) - world.y}; }

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    return WorldToScreen(transform()->LocalToWorld().Apply(local));
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    const Affine2& m = transform()->LocalToWorld();
    // A transform scaled to nothing has no inverse; `local` is then left unwritten and
    // ContainsScreenPoint answers false.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(ScreenToWorld(screen));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && laidOut_.Contains(local);
}

Rect RectTransform::ScreenRect() const {
    Rect b = WorldBounds();
    // The top edge is yMax in the world but the smallest y on the screen.
    Vector2 topLeft = WorldToScreen({b.xMin(), b.yMax()});
    return {topLeft.x, topLeft.y, b.width, b.height};
}

Vector2 RectTransform::ScreenCenter() const { return LocalToScreen(laidOut_.center()); }

// The climb goes on to the root, so with nested canvases the outermost is returned, or null when
// there is none.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

// Rebuilds the list when a child was added, removed, reordered or destroyed. The returned
// reference is to the cache itself, so a later call can change it under a caller still looping
// over it.
const std::vector<RectTransform*>& RectTransform::RectChildren() {
    const auto& kids = transform()->children();
    bool same = kids.size() == childRefs_.size();
    for (size_t i = 0; same && i < kids.size(); i++) {
        RectTransform* r = childRefs_[i].Get();
        same = r && r->transform() == kids[i];
    }
    if (!same) {
        childRefs_.clear();
        children_.clear();
        for (Transform* k : kids) {
            // An object under a canvas without a rectangle fills its parent.
            RectTransform* r = k->gameObject()->GetComponent<RectTransform>();
            if (!r) {
                r = k->gameObject()->AddComponent<RectTransform>();
                r->Stretch();
            }
            // Left on the default layer, a child joins its parent's (the interface layer).
            if (k->gameObject()->layer() == 0) k->gameObject()->SetLayer(gameObject()->layer());
            // The two lists run in parallel: the references reveal destroyed children, the raw
            // pointers are what callers get.
            childRefs_.emplace_back(r);
            children_.push_back(r);
        }
    }
    return children_;
}

void RectTransform::OnDestroy() {
    childRefs_.clear();
    children_.clear();
}

REFLECT(RectTransform, Component, FIELD(anchorMin), FIELD(anchorMax), FIELD(pivot), FIELD(anchoredPosition),
        FIELD(sizeDelta));
