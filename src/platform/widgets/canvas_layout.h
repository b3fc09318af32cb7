#pragma once
// The canvas's frame work over its tree of rectangles, flattened in drawing order: sizes from the
// leaves up and rectangles from the root down, one axis after the other (heights may depend on
// widths: wrapped text, grids), then alphas, ray-cast blocking and clip rectangles for the drawing
// and the ray cast.
#include <vector>

#include "platform/widgets/draw_list.h"
#include "platform/widgets/layout_group.h"
#include "platform/widgets/rect_transform.h"

class Canvas;
class Graphic;

struct LayoutNode {
    RectTransform* rect = nullptr;
    Ref<RectTransform> ref;  // the ray cast may run after objects went away
    int parent = -1;
    int end = 0;  // one past the last node of the subtree
    LayoutSizes sizes[2];
    Vector2 size, pos;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;  // interface world
};

struct RaycastHit {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class CanvasLayout {
public:
    static void Run(Canvas& canvas, std::vector<LayoutNode>& nodes);
    static void Draw(const Canvas& canvas, const std::vector<LayoutNode>& nodes, DrawList& list);
    // Topmost first; stops at the first hit unless `all` is set.
    static bool Raycast(Canvas& canvas, const std::vector<LayoutNode>& nodes, Vector2 world,
                        std::vector<RaycastHit>& out, bool all);

private:
    static void Flatten(RectTransform* root, std::vector<LayoutNode>& nodes);
    static void CollectChildren(const std::vector<LayoutNode>& nodes, int i, int axis, float parentSize,
                                std::vector<LayoutChild>& out);
    static void Sizes(std::vector<LayoutNode>& nodes, int i, int axis, float scale);
    static void Place(std::vector<LayoutNode>& nodes, int i, int axis);
    static void Finish(std::vector<LayoutNode>& nodes);
};
