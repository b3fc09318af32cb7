#pragma once
// Clips the drawing and the ray cast of everything below its object to its rectangle (the
// screen-aligned bounds when it is rotated), as a scroll view's viewport does.
#include "platform/widgets/rect_transform.h"

class RectMask : public Component {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<RectTransform> rect_;
};
