#include "ui/grid_layout_childen.h"

#include <algorithm>

void GridLayoutChilden::SetPosition() {
    // A row holds at least one child, so a width of 0 or less lays out a single column.
    const int perRow = std::max(FixHozirontals, 1);
    float x = StartPivot.x, y = StartPivot.y;
    int row = 0;
    for (Transform* child : transform()->children()) {
        child->SetLocalPosition({x, y, 0});
        x += 1;
        if (x - StartPivot.x >= float(perRow)) {
            row++;
            x = StartPivot.x;
            y = StartPivot.y - float(row);
        }
    }
}

REFLECT(GridLayoutChilden, Component, FIELD(FixHozirontals), FIELD(StartPivot), METHOD(SetPosition))
