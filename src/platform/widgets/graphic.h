#pragma once
// The base of everything a canvas draws: a colour, whether it stops the pointer's ray, and the
// tint a control lays over it (pressed, disabled) apart from the colour itself.
#include "platform/widgets/draw_list.h"
#include "platform/widgets/layout_group.h"
#include "platform/widgets/rect_transform.h"

// What a graphic needs to add its triangles.
struct GraphicContext {
    const Affine2* toWorld = nullptr;  // local -> interface world
    Rect rect;                         // laid-out local rectangle
    float alpha = 1;                   // canvas groups above, combined
    float scale = 1;                   // canvas pixels per unit
    Vector2 World(Vector2 local) const { return toWorld->Apply(local); }
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return rect_.Get(); }
    // Colour times tint, as drawn before canvas groups.
    Color DrawColor() const;
    Color tint() const;
    // Fades the tint to c over duration seconds of unscaled time (0: at once).
    void CrossFadeTint(Color c, float duration);

    // Sizes the graphic asks of a layout (a text's lines); false when it has no opinion.
    virtual bool LayoutSize(int axis, float otherSize, float scale, LayoutSizes& out) const { return false; }
    // Adds its triangles; called in drawing order with the list's clip already set.
    virtual void Populate(DrawList& list, const GraphicContext& cx) = 0;
    // A local point on the graphic (its rectangle unless it says otherwise).
    virtual bool HitTest(Vector2 local, const Rect& rect) const { return rect.Contains(local); }
    // Text for the shown-widget dump; empty when it shows none.
    virtual std::string ShownText() const { return {}; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<RectTransform> rect_;
    Color tintFrom_ = Color::white(), tintTo_ = Color::white();
    double tintStart_ = 0;
    float tintDuration_ = 0;
};
