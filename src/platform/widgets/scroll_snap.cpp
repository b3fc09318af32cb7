/*
 * Makes a scroll view settle on pages, spreading the content's active children evenly over its
 * normalized range. A drag kills the running slide and notes where it began; its end picks a panel
 * and hands it to GoToPanel, the one place that changes the current panel. The slide is a tween
 * that reads and writes the scroll view's position. Without a ScrollRect or content there are no
 * panels, and GoToPanel does nothing.
 */
#include "platform/widgets/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_rect.h"

ScrollRect* ScrollSnap::scrollRect() const { return GetComponent<ScrollRect>(); }

int ScrollSnap::PanelCount() const {
    ScrollRect* s = scrollRect();
    if (!s || !s->content) return 0;
    int n = 0;
    for (Transform* c : s->content->transform()->children())
        if (c->gameObject()->activeSelf()) n++;
    return n;
}

float ScrollSnap::PanelPosition(int i) const {
    const int n = PanelCount();
    // Stops a division by zero below and gives the place of the first panel.
    if (n < 2) return movement == SnapMovement::Horizontal ? 0.0f : 1.0f;
    // With five panels, panel 1 lies at 0.25, or at 0.75 in a vertical view.
    const float along = float(std::clamp(i, 0, n - 1)) / float(n - 1);
    // A vertical view's position 1 is its top, where the first panel is.
    return movement == SnapMovement::Horizontal ? along : 1 - along;
}

float ScrollSnap::Position() const {
    ScrollRect* s = scrollRect();
    if (!s) return 0;
    return movement == SnapMovement::Horizontal ? s->horizontalNormalizedPosition() : s->verticalNormalizedPosition();
}

void ScrollSnap::SetPosition(float p) {
    ScrollRect* s = scrollRect();
    if (!s) return;
    if (movement == SnapMovement::Horizontal) s->SetHorizontalNormalizedPosition(p);
    else s->SetVerticalNormalizedPosition(p);
}

void ScrollSnap::GoToPanel(int i, bool instant) {
    const int n = PanelCount();
    if (n == 0) return;
    i = std::clamp(i, 0, n - 1);
    // Two slides must not write the position at the same time.
    slide_.Kill();
    const float target = PanelPosition(i);
    if (instant || snapDuration <= 0) SetPosition(target);
    else
        slide_ = Tweens::To(this, std::function<float()>([this] { return Position(); }),
                            std::function<void(float)>([this](float p) { SetPosition(p); }), target, snapDuration)
                     .SetEase(Ease::OutCubic)
                     .SetUnscaled();
    // Listeners hear of the new panel as the slide starts, not when it arrives. current_ begins at
    // 0, so starting on panel 0 raises no event.
    if (i != current_) {
        current_ = i;
        onPanelChanged.Invoke(i);
    }
}

void ScrollSnap::NextPanel() {
    const int n = PanelCount();
    if (n > 0) GoToPanel((current_ + 1) % n);
}

void ScrollSnap::PreviousPanel() {
    const int n = PanelCount();
    // Adding n keeps the left side from going negative: from panel 0 of 3 it gives 2.
    if (n > 0) GoToPanel((current_ + n - 1) % n);
}

void ScrollSnap::Start() { GoToPanel(startingPanel, true); }

void ScrollSnap::OnBeginDrag(const PointerEvent&) {
    slide_.Kill();
    dragStart_ = Position();
    dragging_ = true;
}

void ScrollSnap::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    const int n = PanelCount();
    if (n < 2) {
        GoToPanel(0);
        return;
    }
    // Leftover speed from the fling would pull against the slide.
    if (ScrollRect* s = scrollRect()) s->StopMovement();
    // Pages along the axis, first panel at 0.
    auto page = [&](float p) { return (movement == SnapMovement::Horizontal ? p : 1 - p) * float(n - 1); };
    const float moved = page(Position()) - page(dragStart_);
    int target = int(std::lround(page(Position())));
    // A short swipe turns the page when rounding alone would not: from panel 1, a drag to 1.2
    // rounds to 1 but passes 0.15, so the target is 2. A drag to 1.6 already rounds to 2 and is
    // not pushed further. A target past either end is clamped by GoToPanel.
    if (std::fabs(moved) >= swipeThreshold && target == current_) target += moved > 0 ? 1 : -1;
    GoToPanel(target);
}

REFLECT(ScrollSnap, Component, FIELD(movement), FIELD(startingPanel), FIELD(snapDuration), FIELD(swipeThreshold),
        FIELD(onPanelChanged), METHOD(NextPanel), METHOD(PreviousPanel))
