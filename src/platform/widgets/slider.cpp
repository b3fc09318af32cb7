/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle, or the
 * fill amount of an image. A pointer position becomes a fraction of the track, then a value
 * through SetNormalizedValue and SetValue, which clamps it, redraws and reports a change.
 * ShowValue goes the other way, from value to fraction to anchors, and also runs every frame.
 */
#include "platform/widgets/slider.h"

#include <cmath>

#include "platform/widgets/image.h"

REFLECT_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}
bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::Clamp(float v) const {
    // The ends may be given in either order, but the clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    // value may have been set directly, so it is clamped again here. A range from 10 to 0 works
    // too: value 2 gives 0.8.
    return Mathf::InverseLerp(minValue, maxValue, Clamp(value));
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    ShowValue();
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping, so pushing past the end when already there raises no event.
    if (value != before) onValueChanged.Invoke(value);
}

// The handle's and fill's anchors are fractions of their parent, so that parent is the length a
// pointer must be measured against. The handle is tried first, then the fill, then the slider's
// own rectangle.
RectTransform* Slider::Track() const {
    for (const Ref<RectTransform>& r : {handleRect, fillRect})
        if (r && r->transform()->parent())
            if (auto* p = r->transform()->parent()->gameObject()->GetComponent<RectTransform>()) return p;
    return rectTransform();
}

void Slider::SetFromPointer(Vector2 screen) {
    RectTransform* track = Track();
    Vector2 local;
    if (!track || !track->ScreenToLocal(screen, local)) return;
    // The rectangle of the last layout matches the pose that ScreenToLocal uses.
    const Rect& r = track->shownRect();
    float len = AxisOf(r.size(), axis());
    if (len <= 0) return;
    // On a track from -100 to 100, a pointer at 50 gives 0.75, or 0.25 when reversed.
    float t = (AxisOf(local, axis()) - grabOffset_ - (axis() == 0 ? r.xMin() : r.yMin())) / len;
    SetNormalizedValue(reversed() ? 1 - Mathf::Clamp01(t) : t);
}

int Slider::PointerMask() const {
    return Selectable::PointerMask() | PointerHooks::Drag | PointerHooks::DragAtOnce;
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    grabOffset_ = 0;
    // Grabbed by the handle, the value keeps the handle where the finger took it.
    RectTransform* track = Track();
    Vector2 local, handleCenter;
    if (handleRect && track && handleRect->ContainsScreenPoint(e.position) && track->ScreenToLocal(e.position, local) &&
        track->ScreenToLocal(handleRect->ScreenCenter(), handleCenter)) {
        // Taken 8 units right of its centre, the handle keeps that distance during the drag, and
        // the press itself leaves the value alone.
        grabOffset_ = AxisOf(local, axis()) - AxisOf(handleCenter, axis());
        return;
    }
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // A stored value outside the range is corrected on enabling without raising the event.
    SetValueWithoutNotify(value);
}

void Slider::Update() {
    Selectable::Update();
    // value is a plain field that code may set directly.
    ShowValue();
}

void Slider::ShowValue() {
    int a = axis();
    float t = normalizedValue();
    if (RectTransform* f = fillRect.Get()) {
        auto* img = f->GetComponent<UIImage>();
        if (img && img->imageType == ImageType::Filled) {
            img->fillAmount = t;
        } else {
            Vector2 mn = f->anchorMin, mx = f->anchorMax;
            // The fill stretches from the starting end: 0.3 covers 0 to 0.3, or 0.7 to 1 when
            // reversed. Anchors on the other axis are kept.
            AxisOf(mn, a) = reversed() ? 1 - t : 0;
            AxisOf(mx, a) = reversed() ? 1 : t;
            f->SetAnchors(mn, mx);
        }
    }
    if (RectTransform* h = handleRect.Get()) {
        Vector2 mn = h->anchorMin, mx = h->anchorMax;
        // Both anchors meet at one point along the axis, so the handle moves without being
        // stretched.
        AxisOf(mn, a) = AxisOf(mx, a) = reversed() ? 1 - t : t;
        h->SetAnchors(mn, mx);
    }
}

REFLECT(Slider, Selectable, FIELD(fillRect), FIELD(handleRect), FIELD(direction), FIELD(minValue), FIELD(maxValue),
        FIELD(wholeNumbers), FIELD(value), FIELD(onValueChanged), METHOD(SetValue))
