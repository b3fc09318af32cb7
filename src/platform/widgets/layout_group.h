#pragma once
// Layout groups place and size the children of their object: in a row, in a column or in a grid.
// They write the children's anchors, anchored positions and (when they control the size) size
// deltas each frame, so authored values of placed children are overwritten.
#include <vector>

#include "platform/widgets/alignment.h"
#include "platform/widgets/rect_transform.h"

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Along(int axis) const { return axis == 0 ? left + right : top + bottom; }
    float Start(int axis) const { return axis == 0 ? left : top; }
};

// One child as the group sees it along one axis: its own sizes and its current size.
struct LayoutChild {
    RectTransform* rect = nullptr;
    float min = 0, preferred = 0, flexible = 0;
    float current = 0;
};

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    Alignment childAlignment = Alignment::UpperLeft;

    // The group's own sizes along an axis from its children's; otherSize is its size along the
    // other axis when that is known (heights are asked after widths are set).
    virtual LayoutSizes CalcAlongAxis(int axis, const std::vector<LayoutChild>& children, float otherSize) const = 0;
    // Places the children along an axis inside a rectangle of this size.
    virtual void SetAlongAxis(int axis, const std::vector<LayoutChild>& children, Vector2 size) const = 0;

    // Puts a child at pos from the top-left corner of the parent along an axis (y grows down),
    // sized when size >= 0.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);

protected:
    void Awake() override;
    void OnDestroy() override;
    // Offset of content of the given length along an axis, after padding and alignment.
    float StartOffset(int axis, float content, float available) const;

private:
    Ref<RectTransform> rect_;
};

// A row (horizontal) or a column (vertical) of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    LayoutSizes CalcAlongAxis(int axis, const std::vector<LayoutChild>& children, float otherSize) const override;
    void SetAlongAxis(int axis, const std::vector<LayoutChild>& children, Vector2 size) const override;

protected:
    virtual bool vertical() const = 0;

private:
    LayoutSizes ChildSizes(const LayoutChild& c, int axis) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool vertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool vertical() const override { return true; }
};

enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Cells of one size, filled row by row (Horizontal) or column by column (Vertical) from the
// top-left corner.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    LayoutSizes CalcAlongAxis(int axis, const std::vector<LayoutChild>& children, float otherSize) const override;
    void SetAlongAxis(int axis, const std::vector<LayoutChild>& children, Vector2 size) const override;

private:
    // Columns and rows that fit the rectangle, as the constraint allows.
    void CellCounts(int count, Vector2 size, int& columns, int& rows) const;
};
