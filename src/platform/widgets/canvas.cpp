/*
 * Keeps the enabled canvases in one list and lays out, draws and ray-casts the roots among them.
 * Layout works out the scale, sizes the canvas rectangle and has CanvasLayout fill nodes_;
 * BuildDrawList and Raycast only read those nodes, so they see the state of the last Layout. A
 * canvas nested under another is left out of Active().
 */
#include "platform/widgets/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"
#include "platform/scene/reflect.h"
#include "platform/widgets/event_system.h"

REFLECT_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)
REFLECT_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand)

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}
int g_nextOrder = 0;
}  // namespace

void Canvas::Awake() {
    rect_ = RectTransform::Claim<Canvas>(this, &RectTransform::canvas_);
    order_ = g_nextOrder++;
    // Only an object still on layer 0 is moved; a layer chosen beforehand stays.
    if (gameObject()->layer() == 0) gameObject()->SetLayer(kInterfaceLayer);
}

void Canvas::OnEnable() { Enabled().push_back(this); }
void Canvas::OnDisable() { std::erase(Enabled(), this); }
void Canvas::OnDestroy() { RectTransform::Release<Canvas>(rect_, this, &RectTransform::canvas_); }

bool Canvas::IsRoot() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// The result is one static vector refilled by each call, so copy it before running code that may
// call this again.
const std::vector<Canvas*>& Canvas::Active() {
    static std::vector<Canvas*> roots;
    roots.clear();
    for (Canvas* c : Enabled())
        if (c->IsRoot()) roots.push_back(c);
    // order_ differs between canvases, so equal sortingOrder still gives a fixed order although
    // std::sort is not stable.
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order_ < b->order_;
    });
    return roots;
}

Vector2 Canvas::size() const { return rect_ ? rect_->sizeDelta : Vector2{}; }

void Canvas::Layout() {
    RectTransform* r = rect_.Get();
    if (!r) return;
    Vector2 screen{float(Renderer::Get().width()), float(Renderer::Get().height())};
    auto* scaler = GetComponent<CanvasScaler>();
    // A missing or disabled scaler means one canvas unit per pixel.
    scale_ = scaler && scaler->isActiveAndEnabled() ? scaler->ScaleFor(screen) : 1.f;
    // The canvas rectangle is the screen: its origin at the bottom-left corner.
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = {};
    r->sizeDelta = screen / scale_;
    Transform* t = transform();
    Vector3 lp = t->localPosition();
    // Written only on a difference, so a canvas already in place leaves its transform alone; its z
    // is kept.
    if (lp.x != 0 || lp.y != 0) t->SetLocalPosition({0, 0, lp.z});
    Vector3 ls = t->localScale();
    if (ls.x != scale_ || ls.y != scale_) t->SetLocalScale({scale_, scale_, 1});
    CanvasLayout::Run(*this, nodes_);
}

void Canvas::ForceUpdateCanvases() {
    // Copied: a layout may enable or disable canvases.
    std::vector<Canvas*> list = Active();
    for (Canvas* c : list) c->Layout();
}

void Canvas::BuildDrawList(DrawList& list) {
    list.screenHeight = float(Renderer::Get().height());
    for (Canvas* c : Active()) CanvasLayout::Draw(*c, c->nodes_, list);
}

std::vector<RaycastHit> Canvas::Raycast(Vector2 screen, bool all) {
    std::vector<RaycastHit> hits;
    Vector2 world = RectTransform::ScreenToWorld(screen);
    const auto& list = Active();
    // Walks from the top canvas down; unless all hits are wanted, the first canvas that is hit
    // ends the search.
    for (size_t k = list.size(); k-- > 0;)
        if (CanvasLayout::Raycast(*list[k], list[k]->nodes_, world, hits, all) && !all) break;
    return hits;
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    // A reference side of zero or less cannot be divided by, so it falls back to scaleFactor, and
    // that to 1 if not positive.
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.f;
    // For a 960x1080 screen and a 1920x1080 reference, w is -1 and h is 0: Expand gives 0.5, a
    // blend of 0.5 gives about 0.71, and a match of 1 gives 1.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::pow(2.f, std::min(w, h));
    return std::pow(2.f, Mathf::Lerp(w, h, matchWidthOrHeight));
}

void CanvasGroup::Awake() { rect_ = RectTransform::Claim<CanvasGroup>(this, &RectTransform::group_); }
void CanvasGroup::OnDestroy() { RectTransform::Release<CanvasGroup>(rect_, this, &RectTransform::group_); }

// Goes from obj upwards. The nearest group that is not interactable decides at once, even if it
// also ignores its parents; ignoreParentGroups ends the climb only after that test.
bool CanvasGroup::IsInteractable(const SceneObject* obj) {
    // Asked every frame by every control: no allocation on the way up.
    for (const Transform* t = obj->transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

REFLECT(Canvas, Component, FIELD(sortingOrder))
REFLECT(CanvasScaler, Component, FIELD(uiScaleMode), FIELD(referenceResolution), FIELD(screenMatchMode),
        FIELD(matchWidthOrHeight),
        FIELD(scaleFactor))
REFLECT(CanvasGroup, Component, FIELD(alpha), FIELD(interactable), FIELD(blocksRaycasts), FIELD(ignoreParentGroups))
