/*
 * Lays out children one axis at a time. CalcAlongAxis turns the children's sizes into the group's
 * own minimum, preferred and flexible size; SetAlongAxis takes the final size and writes each
 * child through SetChildAlongAxis. Widths have to be settled before heights are asked for, because
 * a flexible grid derives its column count from its width. Rows and columns share one
 * implementation in which vertical() picks the axis that is summed, the other taking the largest
 * child. No results are stored in the group, so SetAlongAxis works its totals out afresh.
 */
#include "platform/widgets/layout_group.h"

#include <cmath>

REFLECT_ENUM(GridAxis, Horizontal, Vertical)
REFLECT_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

void LayoutGroup::Awake() { rect_ = RectTransform::Claim<LayoutGroup>(this, &RectTransform::layoutGroup_); }
void LayoutGroup::OnDestroy() { RectTransform::Release<LayoutGroup>(rect_, this, &RectTransform::layoutGroup_); }

// Turns a distance from the parent's top or left edge into an anchored position, which refers to
// the child's pivot. On the y axis, pos 10 with size 40 and pivot 0.5 gives -10 - 20 = -30.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Anchored at the parent's top-left corner so positions count from there.
    AxisOf(child->anchorMin, axis) = axis == 0 ? 0.f : 1.f;
    AxisOf(child->anchorMax, axis) = axis == 0 ? 0.f : 1.f;
    // With both anchors at one point, sizeDelta is the size itself. A negative size leaves the
    // child's own value, which the position below then uses.
    if (size >= 0) AxisOf(child->sizeDelta, axis) = size;
    float s = AxisOf(child->sizeDelta, axis);
    float p = AxisOf(child->pivot, axis);
    AxisOf(child->anchoredPosition, axis) = axis == 0 ? pos + s * p : -pos - s * (1 - p);
}

// With 200 available, content 100 and padding 10 on both sides, the surplus is 80, and an
// alignment fraction of 0.5 starts at 10 + 40 = 50. Content that is too long makes the surplus
// negative, so it can start before the padding.
float LayoutGroup::StartOffset(int axis, float content, float available) const {
    float surplus = available - content - padding.Along(axis);
    return padding.Start(axis) + surplus * AlignmentFraction(childAlignment, axis);
}

// ---- rows and columns ----

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const LayoutChild& c, int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes s;
    if (control) {
        // Preferred is raised to at least the minimum, and an unset (negative) flexible size
        // counts as 0.
        s = {c.min, std::max(c.min, c.preferred), std::max(c.flexible, 0.f)};
    } else {
        // A child whose size is not controlled can neither shrink nor grow, so its current size is
        // both minimum and preferred.
        s = {c.current, c.current, 0};
    }
    // Applies to uncontrolled children too: their slot grows while they keep their size and are
    // aligned inside it.
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, const std::vector<LayoutChild>& children,
                                                           float) const {
    // True for the width of a row and the height of a column.
    bool mainAxis = (axis == 1) == vertical();
    LayoutSizes total{padding.Along(axis), padding.Along(axis), 0};
    float mn = 0, pref = 0, flex = 0;
    for (const LayoutChild& c : children) {
        LayoutSizes s = ChildSizes(c, axis);
        if (mainAxis) {
            mn += s.min;
            pref += s.preferred;
            flex += s.flexible;
        } else {
            mn = std::max(mn, s.min);
            pref = std::max(pref, s.preferred);
            flex = std::max(flex, s.flexible);
        }
    }
    // The empty check matters: size() - 1 is unsigned and would wrap round to a huge gap count.
    if (mainAxis && !children.empty()) {
        float gaps = spacing * float(children.size() - 1);
        mn += gaps;
        pref += gaps;
    }
    total.min += mn;
    total.preferred += std::max(mn, pref);
    total.flexible = flex;
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(int axis, const std::vector<LayoutChild>& children,
                                                   Vector2 size) const {
    float available = AxisOf(size, axis);
    float inner = available - padding.Along(axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float align = AlignmentFraction(childAlignment, axis);
    bool mainAxis = (axis == 1) == vertical();
    if (!mainAxis) {
        for (const LayoutChild& c : children) {
            LayoutSizes s = ChildSizes(c, axis);
            // With 80 inside the padding and a preferred size of 50, a rigid child gets 50 and a
            // flexible one 80. The minimum wins even when it overflows.
            float space = Mathf::Clamp(inner, s.min, s.flexible > 0 ? available : s.preferred);
            float start = StartOffset(axis, space, available);
            if (control) SetChildAlongAxis(c.rect, axis, start, space);
            else SetChildAlongAxis(c.rect, axis, start + (space - c.current) * align);
        }
        return;
    }
    LayoutSizes total = CalcAlongAxis(axis, children, 0);
    float pos = padding.Start(axis);
    float perFlex = 0;
    float surplus = available - total.preferred;
    if (surplus > 0) {
        // With nothing flexible the whole run is shifted by the alignment. total.preferred already
        // includes the padding, which StartOffset subtracts itself, so it is taken off here.
        if (total.flexible == 0) pos = StartOffset(axis, total.preferred - padding.Along(axis), available);
        else perFlex = surplus / total.flexible;
    }
    // Shrinks all children by the same share: minimum 100, preferred 200 and 150 available give
    // 0.5, halfway for each. Below the minimum it stays 0 and the children overflow; the equality
    // test avoids dividing by zero.
    float t = total.min != total.preferred ? Mathf::Clamp01((available - total.min) / (total.preferred - total.min)) : 0;
    for (size_t k = 0; k < children.size(); k++) {
        // Reversing changes only which child comes next; positions still advance from the start.
        const LayoutChild& c = children[reverseArrangement ? children.size() - 1 - k : k];
        LayoutSizes s = ChildSizes(c, axis);
        float childSize = Mathf::Lerp(s.min, s.preferred, t) + s.flexible * perFlex;
        if (control) SetChildAlongAxis(c.rect, axis, pos, childSize);
        else SetChildAlongAxis(c.rect, axis, pos + (childSize - c.current) * align);
        pos += childSize + spacing;
    }
}

// ---- grid ----

void GridLayoutGroup::CellCounts(int count, Vector2 size, int& columns, int& rows) const {
    // Both are kept at 1 or more so the rounded-up divisions below never divide by zero.
    int n = std::max(count, 1);
    int k = std::max(constraintCount, 1);
    auto fit = [&](int axis) {
        float step = AxisOf(cellSize, axis) + AxisOf(spacing, axis);
        if (step <= 0) return n;
        // The last cell needs no gap after it, so one spacing is added: 320 of room with cells of
        // 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing an
        // exact fit.
        float room = AxisOf(size, axis) - padding.Along(axis) + AxisOf(spacing, axis) + 0.001f;
        return std::max(1, int(std::floor(room / step)));
    };
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = k;
        rows = (n + k - 1) / k;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = k;
        columns = (n + k - 1) / k;
    } else {
        columns = fit(0);
        rows = fit(1);
    }
}

LayoutSizes GridLayoutGroup::CalcAlongAxis(int axis, const std::vector<LayoutChild>& children, float otherSize) const {
    int n = int(children.size());
    int cells = 1;
    // The width is not known yet, so a flexible grid asks for a roughly square shape: 5 children
    // give 3 columns.
    if (axis == 0) {
        if (constraint == GridConstraint::FixedColumnCount) cells = constraintCount;
        else if (constraint == GridConstraint::FixedRowCount) cells = (n + constraintCount - 1) / std::max(constraintCount, 1);
        else cells = int(std::ceil(std::sqrt(float(n))));
    } else {
        int columns = 1, rows = 1;
        // Only the width is real here; the row count fitted to height 0 is not used. Five children
        // in 2 columns need (5 + 1) / 2 = 3 rows.
        CellCounts(n, {otherSize, 0}, columns, rows);
        cells = constraint == GridConstraint::FixedRowCount ? rows : (n + columns - 1) / columns;
    }
    cells = std::max(cells, 1);
    float len = padding.Along(axis) + AxisOf(cellSize, axis) * float(cells) + AxisOf(spacing, axis) * float(cells - 1);
    if (n == 0) len = padding.Along(axis);
    return {len, len, 0};
}

void GridLayoutGroup::SetAlongAxis(int axis, const std::vector<LayoutChild>& children, Vector2 size) const {
    int n = int(children.size());
    if (n == 0) return;
    int columns = 1, rows = 1;
    CellCounts(n, size, columns, rows);
    int usedColumns, usedRows;
    if (startAxis == GridAxis::Horizontal) {
        // Limited to the cells really filled, so alignment centres 2 children as 2 columns even
        // where 5 would fit.
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, (n + usedColumns - 1) / usedColumns);
    } else {
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, (n + usedRows - 1) / usedRows);
    }
    int used = axis == 0 ? usedColumns : usedRows;
    float cell = AxisOf(cellSize, axis), gap = AxisOf(spacing, axis);
    float start = StartOffset(axis, cell * float(used) + gap * float(used - 1), AxisOf(size, axis));
    for (int i = 0; i < n; i++) {
        // With 3 columns filled row by row, child 4 lands in column 1, row 1.
        int column = startAxis == GridAxis::Horizontal ? i % usedColumns : i / usedRows;
        int row = startAxis == GridAxis::Horizontal ? i / usedColumns : i % usedRows;
        int at = axis == 0 ? column : row;
        SetChildAlongAxis(children[size_t(i)].rect, axis, start + (cell + gap) * float(at), cell);
    }
}

REFLECT_STRUCT(RectOffset, FIELD(left), FIELD(right), FIELD(top), FIELD(bottom))
REFLECT(LayoutGroup, Component, FIELD(padding), FIELD(childAlignment))
REFLECT(HorizontalOrVerticalLayoutGroup, LayoutGroup, FIELD(spacing), FIELD(childControlWidth),
        FIELD(childControlHeight), FIELD(childForceExpandWidth), FIELD(childForceExpandHeight),
        FIELD(reverseArrangement))
REFLECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
REFLECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
REFLECT(GridLayoutGroup, LayoutGroup, FIELD(cellSize), FIELD(spacing), FIELD(startAxis), FIELD(constraint),
        FIELD(constraintCount))
