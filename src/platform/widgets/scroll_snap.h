#pragma once
// A carousel: a scroll view (the ScrollRect on the same object) whose content children are panels
// of one page each. A drag moves the content with the finger; when it ends the view settles on a
// panel: the one the drag was heading to once it passed swipeThreshold of a page, else the nearest.
// Nested views hand it drags that are not theirs through the public drag hooks.
#include "platform/scene/event_list.h"
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"
#include "platform/time/tween.h"
#include "platform/widgets/pointer_event.h"

class ScrollRect;

// The one axis the carousel moves along.
enum class SnapMovement { Horizontal, Vertical };
REFLECT_ENUM(SnapMovement, Horizontal, Vertical)

class ScrollSnap : public Component {
public:
    SnapMovement movement = SnapMovement::Horizontal;
    int startingPanel = 0;
    float snapDuration = 0.25f;    // seconds to settle on a panel
    float swipeThreshold = 0.15f;  // part of a page a drag must pass to turn it
    EventList<int> onPanelChanged;

    int CurrentPanel() const { return current_; }
    // A finger is moving the carousel (itself or through a nested view).
    bool Dragging() const { return dragging_; }
    // The active children of the scroll view's content.
    int PanelCount() const;
    // Settles on panel i (clamped to the panels there are); instant skips the slide.
    void GoToPanel(int i, bool instant = false);
    // The next panel, back to the first after the last; the previous likewise.
    void NextPanel();
    void PreviousPanel();
    // The scroll view's position along the axis (0 first panel, 1 last) that shows panel i.
    float PanelPosition(int i) const;
    ScrollRect* scrollRect() const;

    int PointerMask() const override { return PointerHooks::AnyDrag; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent&) override {}
    void OnEndDrag(const PointerEvent& e) override;

protected:
    void Start() override;

private:
    float Position() const;
    void SetPosition(float p);
    int current_ = 0;
    float dragStart_ = 0;
    bool dragging_ = false;
    Tween slide_;
};
