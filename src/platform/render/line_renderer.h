#pragma once
// A line through a list of points, drawn as a strip (strip_renderer.h). Points are world units, or
// the object's own space when useWorldSpace is off; a loop joins the last point to the first.
#include <vector>

#include "platform/render/strip_renderer.h"

class LineRenderer : public StripRenderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return int(positions.size()); }
    // Grows with points at the origin or drops points from the end.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (Get gives the origin).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }

    // The points in world units.
    std::vector<Vector2> WorldPoints() const;
    Bounds bounds() const override;
    void Draw(RenderContext& cx) override;
};
