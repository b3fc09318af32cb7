#pragma once
// A trail behind a moving object: after each frame's updates it notes the object's position once it
// has moved minVertexDistance from the last noted one, and forgets points older than `time`
// seconds of game time. The strip starts (t = 0) at the object and ends at the oldest point.
#include <deque>

#include "platform/render/strip_renderer.h"

class TrailRenderer : public StripRenderer {
public:
    float time = 5;
    float minVertexDistance = 0.1f;
    bool emitting = true;  // off: no new points, the trail shrinks away

    // Forgets every point (a pooled projectile must not draw a line from where it was).
    void Clear();
    // Noted points, oldest first.
    int positionCount() const { return int(points_.size()); }
    Vector3 GetPosition(int index) const;

    void OnEnable() override;
    void LateUpdate() override;
    Bounds bounds() const override;
    void Draw(RenderContext& cx) override;

private:
    struct Point {
        Vector2 position;
        double time;
    };
    void Note();
    std::vector<Vector2> StripPoints() const;
    std::deque<Point> points_;
};
