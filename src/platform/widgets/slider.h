#pragma once
// A slider: a value between minValue and maxValue set by pressing or dragging along its track. The
// fill rectangle stretches from the start to the value and the handle sits at the value; both are
// placed by anchors in their parents (the fill area and the handle area), which form the track.
#include "platform/widgets/selectable.h"

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    EventList<float> onValueChanged;

    void SetValue(float v);  // clamped (and rounded for whole numbers); tells the listeners on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    Json ShownValue() const override { return value; }
    int PointerMask() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    int axis() const;
    bool reversed() const;
    float Clamp(float v) const;
    // The rectangle the pointer moves along: the handle's parent, else the fill's, else the slider.
    RectTransform* Track() const;
    void SetFromPointer(Vector2 screen);
    void ShowValue();
    float grabOffset_ = 0;  // where on the handle it was grabbed, along the axis
};
