#include "ui/scroll_snap_utility.h"

#include "platform/time/time.h"
#include "platform/widgets/scroll_snap.h"

void ScrollSnapUtility::Update() {
    if (!isNextTime) return;
    // Never turned from under a finger: the count starts again once it lets go.
    if (snap && snap->Dragging()) {
        currentTimeNext = 0;
        return;
    }
    if (currentTimeNext >= TimeNext) {
        if (snap) snap->NextPanel();
        currentTimeNext = 0;
    } else {
        currentTimeNext += Time::deltaTime;
    }
}

REFLECT(ScrollSnapUtility, Component, FIELD(snap), FIELD(isNextTime), FIELD(TimeNext), FIELD(currentTimeNext))
