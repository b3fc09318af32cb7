#pragma once
// A canvas: the root of a tree of widgets drawn in screen space over the battle. Its rectangle is
// the screen divided by its scale factor (see CanvasScaler); widgets draw in hierarchy order, so a
// later sibling covers an earlier one, and canvases draw in sortingOrder (then creation) order.
// A canvas and the objects below it that are left on the Default layer are put on the interface
// layer (a child takes its parent's layer), which the question "is the pointer over the interface"
// looks for.
#include <vector>

#include "platform/scene/object.h"
#include "platform/widgets/canvas_layout.h"
#include "platform/widgets/rect_transform.h"

class CanvasScaler;

class Canvas : public Component {
public:
    int sortingOrder = 0;

    // Pixels of the screen per canvas unit.
    float scaleFactor() const { return scale_; }
    // The canvas rectangle in canvas units.
    Vector2 size() const;
    RectTransform* rectTransform() const { return rect_.Get(); }

    // Root canvases that are active, in drawing order (the last one is on top).
    static const std::vector<Canvas*>& Active();
    // Lays out every active canvas now (the system does it once a frame before drawing).
    static void ForceUpdateCanvases();
    // Lays out this canvas for the current screen size.
    void Layout();
    // Every active canvas's widgets, bottom canvas first, as the last layout left them.
    static void BuildDrawList(DrawList& list);
    // Widgets under a screen point with a ray-cast target, topmost first, as the last layout left
    // them; with all false only the topmost.
    static std::vector<RaycastHit> Raycast(Vector2 screen, bool all = false);
    // The tree as the last layout flattened it, in drawing order.
    const std::vector<LayoutNode>& nodes() const { return nodes_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class CanvasLayout;
    bool IsRoot() const;
    Ref<RectTransform> rect_;
    std::vector<LayoutNode> nodes_;
    float scale_ = 1;
    int order_ = 0;  // creation order among canvases, ties of sortingOrder
};

// Scales the canvas so that a reference resolution fits the screen: with matchWidthOrHeight 0 the
// canvas is as wide as the reference, with 1 as high, between them a logarithmic blend. The
// default is a landscape phone matched on its height, so wider phones get more room at the sides.
// Expand ignores the blend and keeps the whole reference inside the screen whatever its shape: a
// portrait window is matched on its width and gets the extra room above and below.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 1;
    float scaleFactor = 1;  // for ConstantPixelSize

    float ScaleFor(Vector2 screen) const;
};

// Fades and blocks a subtree: alpha multiplies every graphic below; without interactable its
// controls ignore presses; without blocksRaycasts the ray cast passes through it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The groups on obj and above it, combined.
    static bool IsInteractable(const SceneObject* obj);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<RectTransform> rect_;
};
