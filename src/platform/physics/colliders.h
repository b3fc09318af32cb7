#pragma once
// The collider shapes: box, circle, capsule and polygon. Sizes are in the object's local space;
// the object's world scale stretches them (a circle takes the larger of the two scales).
#include <vector>

#include "platform/physics/collider.h"

class BoxCollider final : public Collider {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    static void Reflect(reflect::TypeBuilder<BoxCollider>& b);

protected:
    void BuildShapes(const Affine2& toBody, ShapeSink& out) const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    static void Reflect(reflect::TypeBuilder<CircleCollider>& b);

protected:
    void BuildShapes(const Affine2& toBody, ShapeSink& out) const override;

private:
    float radius_ = 0.5f;
};

enum class CapsuleDirection { Vertical, Horizontal };
REFLECT_ENUM(CapsuleDirection, Vertical, Horizontal)

// A box with round ends: `size` is the whole outline, the ends' radius half its width across the
// direction (a disc when it is no longer than it is wide).
class CapsuleCollider final : public Collider {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection d);
    static void Reflect(reflect::TypeBuilder<CapsuleCollider>& b);

protected:
    void BuildShapes(const Affine2& toBody, ShapeSink& out) const override;

private:
    Vector2 size_{0.5f, 1};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

// One or more outlines ("paths"), each a simple polygon in either winding, convex or not; the
// simulation takes each as convex pieces. A self-crossing outline, or one of more than 256 points
// (traced from a picture), counts as its convex hull; one with no area adds nothing.
class PolygonCollider final : public Collider {
public:
    int pathCount() const { return int(paths_.size()); }
    void SetPathCount(int n);
    const std::vector<Vector2>& GetPath(int i) const { return paths_.at(size_t(i)); }
    void SetPath(int i, std::vector<Vector2> points);
    // Path 0.
    const std::vector<Vector2>& points() const;
    void SetPoints(std::vector<Vector2> points);
    static void Reflect(reflect::TypeBuilder<PolygonCollider>& b);

protected:
    void BuildShapes(const Affine2& toBody, ShapeSink& out) const override;

private:
    std::vector<std::vector<Vector2>> paths_;
};
