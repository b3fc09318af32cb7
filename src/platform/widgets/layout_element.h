#pragma once
// Sizes a widget asks of the layout group above it, and a fitter that sizes a widget to its
// content (a list's content to its rows, a label to its text).
#include "platform/widgets/rect_transform.h"

// Values below 0 are not set: the size then comes from the widget's content.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<RectTransform> rect_;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    FitMode Along(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<RectTransform> rect_;
};
