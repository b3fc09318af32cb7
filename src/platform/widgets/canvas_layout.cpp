/*
 * Turns a canvas's tree of active rectangles into a flat array, parents before children, and
 * computes layout on it. Run flattens the tree, then for each axis gathers sizes from the leaves
 * up and places nodes from the root down; Finish writes the positions back and settles alpha,
 * blocking and clipping. Draw and Raycast work later from that array, so they go through node.ref
 * and check again what may have changed since.
 */
#include "platform/widgets/canvas_layout.h"

#include "platform/widgets/canvas.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/layout_element.h"
#include "platform/widgets/rect_mask.h"

namespace {
// A disabled part counts the same as one that is not there.
template <typename T> bool Live(T* part) { return part && part->isActiveAndEnabled(); }

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// One buffer shared by Sizes and Place to save allocations. Its contents last only until the next
// CollectChildren, so use them at once and do not hold them across another node.
std::vector<LayoutChild>& Scratch() {
    static std::vector<LayoutChild> kids;
    return kids;
}
}  // namespace

void CanvasLayout::Flatten(RectTransform* root, std::vector<LayoutNode>& nodes) {
    // Nodes from the last run are reused in place; n counts those filled now, and the final resize
    // drops the rest.
    size_t n = 0;
    // Pre-order: a node, then its subtree; `end` is filled when the subtree is done.
    auto visit = [&](auto&& self, RectTransform* r, int parent) -> void {
        if (n == nodes.size()) nodes.emplace_back();
        int i = int(n++);
        LayoutNode& node = nodes[size_t(i)];
        // The same address is not enough: a new object may sit where a destroyed one was, so an
        // empty ref is set again too.
        if (node.rect != r || !node.ref) {
            node.rect = r;
            node.ref.Reset(r);
        }
        node.parent = parent;
        for (RectTransform* c : r->RectChildren())
            if (c->gameObject()->activeInHierarchy()) self(self, c, i);
        // Indexed afresh because the recursion may have grown the vector, which leaves the node
        // reference above dangling.
        nodes[size_t(i)].end = int(n);
    };
    visit(visit, root, -1);
    nodes.resize(n);
}

void CanvasLayout::CollectChildren(const std::vector<LayoutNode>& nodes, int i, int axis, float parentSize,
                                   std::vector<LayoutChild>& out) {
    out.clear();
    // Jumping to each child's end skips its subtree, so only direct children are seen: with ends
    // 5, 3, 3, 5, 5 node 0 visits 1 and then 3.
    for (int j = i + 1; j < nodes[size_t(i)].end; j = nodes[size_t(j)].end) {
        const LayoutNode& c = nodes[size_t(j)];
        RectTransform* r = c.rect;
        if (Live(r->element_) && r->element_->ignoreLayout) continue;
        const LayoutSizes& s = c.sizes[axis];
        float current;
        FitMode fit = Live(r->fitter_) ? r->fitter_->Along(axis) : FitMode::Unconstrained;
        // A fitter will overwrite sizeDelta in Place, so its coming size is reported. Otherwise
        // the anchors decide: 0.25 to 0.75 in a parent of 400 with a sizeDelta of -20 gives 180.
        if (fit == FitMode::MinSize) current = s.min;
        else if (fit == FitMode::PreferredSize) current = s.preferred;
        else current = AxisOf(r->sizeDelta, axis) + (AxisOf(r->anchorMax, axis) - AxisOf(r->anchorMin, axis)) * parentSize;
        out.push_back({r, s.min, s.preferred, s.flexible, current});
    }
}

void CanvasLayout::Sizes(std::vector<LayoutNode>& nodes, int i, int axis, float scale) {
    LayoutNode& node = nodes[size_t(i)];
    RectTransform* r = node.rect;
    LayoutSizes s{0, 0, -1};
    // Only a layout group above and a fitter on the node read its sizes: most labels need none.
    bool read = Live(r->fitter_) || (node.parent >= 0 && Live(nodes[size_t(node.parent)].rect->layoutGroup_));
    if (!read) {
        node.sizes[axis] = s;
        return;
    }
    // The x axis is already placed when y is measured, so the width is known for content whose
    // height depends on it; during x there is no height yet and 0 is passed.
    float other = axis == 1 ? node.size.x : 0;
    if (Live(r->layoutGroup_)) {
        auto& kids = Scratch();
        // This node's size on this axis is not placed yet, so the children are measured against
        // the one from the last layout.
        CollectChildren(nodes, i, axis, AxisOf(r->laidOut_.size(), axis), kids);
        s = r->layoutGroup_->CalcAlongAxis(axis, kids, other);
    } else if (Live(r->graphic_)) {
        r->graphic_->LayoutSize(axis, other, scale, s);
    }
    // The element overrides what the group or graphic reported, value by value; a negative field
    // leaves that value alone, while 0 counts as set.
    if (Live(r->element_)) {
        const LayoutElement& e = *r->element_;
        float mn = axis == 0 ? e.minWidth : e.minHeight;
        float pref = axis == 0 ? e.preferredWidth : e.preferredHeight;
        float flex = axis == 0 ? e.flexibleWidth : e.flexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pref >= 0) s.preferred = pref;
        if (flex >= 0) s.flexible = flex;
    }
    // A minimum of 100 over a preferred size of 60 raises the preferred size to 100.
    s.preferred = std::max(s.preferred, s.min);
    node.sizes[axis] = s;
}

void CanvasLayout::Place(std::vector<LayoutNode>& nodes, int i, int axis) {
    LayoutNode& node = nodes[size_t(i)];
    RectTransform* r = node.rect;
    if (node.parent < 0) {
        // Canvas::Layout has already set the root's sizeDelta to the canvas size, so this must run
        // after it.
        AxisOf(node.size, axis) = AxisOf(r->sizeDelta, axis);
        AxisOf(node.pos, axis) = 0;
    } else {
        const LayoutNode& p = nodes[size_t(node.parent)];
        float ps = AxisOf(p.size, axis);
        float a0 = AxisOf(r->anchorMin, axis), a1 = AxisOf(r->anchorMax, axis);
        FitMode fit = Live(r->fitter_) ? r->fitter_->Along(axis) : FitMode::Unconstrained;
        if (fit != FitMode::Unconstrained) {
            const LayoutSizes& s = node.sizes[axis];
            // Takes off the anchors' share so that the sum below comes out at the fitted size:
            // stretched over a parent of 300 with a preferred size of 120, sizeDelta becomes -180.
            AxisOf(r->sizeDelta, axis) = (fit == FitMode::MinSize ? s.min : s.preferred) - (a1 - a0) * ps;
        }
        AxisOf(node.size, axis) = (a1 - a0) * ps + AxisOf(r->sizeDelta, axis);
        // Positions are relative to the parent's pivot, so the parent's low edge lies at minus
        // pivot times size, -150 for a centred pivot and 300.
        AxisOf(node.pos, axis) = r->PivotAlong(axis, -AxisOf(p.rect->pivot, axis) * ps, ps);
    }
    // Runs once this node's size is final and before its children are placed, so what the group
    // sets on them is read when the loop reaches them.
    if (Live(r->layoutGroup_)) {
        auto& kids = Scratch();
        CollectChildren(nodes, i, axis, AxisOf(node.size, axis), kids);
        r->layoutGroup_->SetAlongAxis(axis, kids, node.size);
    }
}

void CanvasLayout::Finish(std::vector<LayoutNode>& nodes) {
    for (size_t i = 0; i < nodes.size(); i++) {
        LayoutNode& node = nodes[i];
        RectTransform* r = node.rect;
        Transform* t = r->transform();
        // The root is skipped because Canvas::Layout positions it.
        if (node.parent >= 0) {
            Vector3 lp = t->localPosition();
            if (lp.x != node.pos.x || lp.y != node.pos.y) t->SetLocalPosition({node.pos.x, node.pos.y, lp.z});
        }
        // Local to the pivot: a width of 200 with pivot 0.5 starts at -100.
        r->laidOut_ = {-r->pivot.x * node.size.x, -r->pivot.y * node.size.y, node.size.x, node.size.y};
    }
    // Parents come first, so their alpha, blocking and clip are final when a child reads them.
    for (size_t i = 0; i < nodes.size(); i++) {
        LayoutNode& node = nodes[i];
        RectTransform* r = node.rect;
        const LayoutNode* p = node.parent >= 0 ? &nodes[size_t(node.parent)] : nullptr;
        node.alpha = p ? p->alpha : 1;
        node.blocks = p ? p->blocks : true;
        node.clipped = p && p->clipped;
        if (node.clipped) node.clip = p->clip;
        if (Live(r->group_)) {
            const CanvasGroup& g = *r->group_;
            // Drops inherited alpha and blocking but not the clip, so masks above still cut this
            // subtree.
            if (g.ignoreParentGroups) {
                node.alpha = 1;
                node.blocks = true;
            }
            node.alpha *= g.alpha;
            node.blocks = node.blocks && g.blocksRaycasts;
        }
        if (Live(r->mask_)) {
            Rect b = r->WorldBounds();
            // Nested masks narrow the clip. It also applies to the mask's own graphic, not just to
            // its children.
            node.clip = node.clipped ? Intersect(node.clip, b) : b;
            node.clipped = true;
        }
    }
}

void CanvasLayout::Run(Canvas& canvas, std::vector<LayoutNode>& nodes) {
    RectTransform* root = canvas.rectTransform();
    if (!root) return;
    Flatten(root, nodes);
    int n = int(nodes.size());
    // Both passes for x must finish before y starts, since Sizes reads the placed width. Children
    // have higher indices than their parent, hence backwards for sizes and forwards for placing.
    for (int axis = 0; axis < 2; axis++) {
        for (int i = n - 1; i >= 0; i--) Sizes(nodes, i, axis, canvas.scaleFactor());
        for (int i = 0; i < n; i++) Place(nodes, i, axis);
    }
    Finish(nodes);
}

void CanvasLayout::Draw(const Canvas& canvas, const std::vector<LayoutNode>& nodes, DrawList& list) {
    GraphicContext cx;
    cx.scale = canvas.scaleFactor();
    for (const LayoutNode& node : nodes) {
        RectTransform* r = node.ref.Get();
        if (!r || node.alpha <= 0) continue;
        Graphic* g = r->graphic_;
        if (!Live(g)) continue;
        const Affine2& m = r->transform()->LocalToWorld();
        if (node.clipped && !r->WorldBounds().Overlaps(node.clip)) continue;
        // Set for each graphic drawn, with null where there is no mask, so the previous graphic's
        // clip does not carry over.
        list.SetClip(node.clipped ? &node.clip : nullptr);
        cx.toWorld = &m;
        cx.rect = r->laidOut_;
        cx.alpha = node.alpha;
        g->Populate(list, cx);
    }
}

bool CanvasLayout::Raycast(Canvas& canvas, const std::vector<LayoutNode>& nodes, Vector2 world,
                           std::vector<RaycastHit>& out, bool all) {
    bool any = false;
    // Reverse drawing order, so the topmost widget comes first. Alpha is not tested: a fully faded
    // widget still takes hits unless a group turns blocking off.
    for (size_t k = nodes.size(); k-- > 0;) {
        const LayoutNode& node = nodes[k];
        if (!node.blocks || (node.clipped && !node.clip.Contains(world))) continue;
        RectTransform* r = node.ref.Get();
        if (!r || !r->gameObject()->activeInHierarchy()) continue;
        Graphic* g = r->graphic_;
        if (!Live(g) || !g->raycastTarget) continue;
        const Affine2& m = r->transform()->LocalToWorld();
        // A transform scaled to nothing has no inverse and cannot be hit.
        if (std::fabs(m.Determinant()) < 1e-12f) continue;
        // The point is brought into local space because laidOut_ is stored there, which also
        // handles rotated and scaled widgets.
        if (!g->HitTest(m.Inverse().Apply(world), r->laidOut_)) continue;
        out.push_back({r->gameObject(), g, &canvas});
        any = true;
        if (!all) break;
    }
    return any;
}
