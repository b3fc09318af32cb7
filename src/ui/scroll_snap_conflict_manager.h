#pragma once
// An inner scroll view inside a carousel that moves along the other axis: a drag that starts
// mostly along the carousel's axis belongs to the carousel and is handed over whole; any other
// drag scrolls the inner view.
#include "platform/scene/object.h"
#include "platform/widgets/pointer_event.h"

class ScrollRect;
class ScrollSnap;

class ScrollSnapConflictManager : public Component {
public:
    Ref<ScrollSnap> ParentScrollRect;
    Ref<ScrollRect> _myScrollRect;
    bool scrollOther = false;
    // The inner view scrolls vertically, so horizontal drags go to the carousel.
    bool scrollOtherHorizontally = false;

    int PointerMask() const override { return PointerHooks::AnyDrag; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

protected:
    void Awake() override;
};
