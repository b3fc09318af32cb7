/*
 * Decides once, as a drag begins, whether the inner view or the carousel gets it, and keeps that
 * choice in scrollOther until the drag ends. Awake takes the carousel's axis from the inner view's
 * own direction. While the choice stands, drag events are passed to both the snap and its scroll
 * rect.
 */
#include "ui/scroll_snap_conflict_manager.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/scroll_snap.h"

void ScrollSnapConflictManager::Awake() {
    _myScrollRect.Reset(GetComponent<ScrollRect>());
    if (!_myScrollRect) return;
    scrollOtherHorizontally = _myScrollRect->vertical;
    if (scrollOtherHorizontally && _myScrollRect->horizontal)
        Log::Warning("You have added the SecondScrollRect to a scroll view that already has both directions selected");
    if (!ParentScrollRect) return;
    const SnapMovement other = scrollOtherHorizontally ? SnapMovement::Horizontal : SnapMovement::Vertical;
    if (ParentScrollRect->movement != other)
        Log::Warning(scrollOtherHorizontally ? "The other scroll rect doesnt support scrolling horizontally"
                                             : "The other scroll rect doesnt support scrolling vertically");
}

void ScrollSnapConflictManager::OnBeginDrag(const PointerEvent& e) {
    if (!ParentScrollRect || !_myScrollRect) return;
    const float dx = std::fabs(e.position.x - e.pressPosition.x), dy = std::fabs(e.position.y - e.pressPosition.y);
    // With a vertical inner view, a drag of 30 across and 10 down is handed over; 10 across and 30
    // down, or an even 20 and 20, stays inside.
    if (scrollOtherHorizontally ? dx <= dy : dy <= dx) return;
    scrollOther = true;
    // The inner view stops listening, so this drag moves only the carousel.
    _myScrollRect->SetEnabled(false);
    ParentScrollRect->OnBeginDrag(e);
    if (ScrollRect* outer = ParentScrollRect->scrollRect()) outer->OnBeginDrag(e);
}

void ScrollSnapConflictManager::OnDrag(const PointerEvent& e) {
    if (!scrollOther || !ParentScrollRect) return;
    ParentScrollRect->OnDrag(e);
    if (ScrollRect* outer = ParentScrollRect->scrollRect()) outer->OnDrag(e);
}

void ScrollSnapConflictManager::OnEndDrag(const PointerEvent& e) {
    if (!scrollOther) return;
    scrollOther = false;
    // Done before the carousel is checked, so the inner view comes back even if the carousel
    // vanished during the drag.
    if (_myScrollRect) _myScrollRect->SetEnabled(true);
    if (!ParentScrollRect) return;
    if (ScrollRect* outer = ParentScrollRect->scrollRect()) outer->OnEndDrag(e);
    ParentScrollRect->OnEndDrag(e);
}

REFLECT(ScrollSnapConflictManager, Component, FIELD(ParentScrollRect), FIELD(_myScrollRect))
