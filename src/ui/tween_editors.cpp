/*
 * Each element holds one running tween: Active ends the old one, then keeps the one its subclass
 * builds. StartLoop is StartOnce repeated without end (-1 loops), so a change to StartOnce alters
 * both forms.
 */
#include "ui/tween_editors.h"

void TweenEditorBase::OnEnable() {
    if (StartInAwake) Active();
}

void TweenEditorBase::Active() {
    StopTween();
    tween = IsLooping ? StartLoop() : StartOnce();
}

void TweenEditorBase::StopTween() { tween.Kill(); }

Tween TweenSizeEditor::StartOnce() {
    return Tweens::Scale(transform(), {ValueTween.x, ValueTween.y, 0}, duration).SetEase(ease);
}

Tween TweenSizeEditor::StartLoop() { return StartOnce().SetLoops(-1, LoopType); }

Tween Rotate360Editor::StartOnce() {
    // A whole turn from where the element stands, so it spins instead of snapping back to zero.
    Vector3 from = transform()->localEulerAngles();
    // From z = 30 the goal is -330: a full clockwise turn, with x and y held.
    return Tweens::LocalRotate(transform(), {from.x, from.y, from.z - 360}, duration, RotateMode::Beyond360).SetEase(ease);
}

Tween Rotate360Editor::StartLoop() { return StartOnce().SetLoops(-1, LoopType); }

REFLECT(TweenEditorBase, Component, FIELD(StartInAwake), FIELD(duration), FIELD(ease), FIELD(IsLooping), FIELD(LoopType),
        FIELD(ValueTween), METHOD(Active), METHOD(StopTween))
REFLECT(TweenSizeEditor, TweenEditorBase)
REFLECT(Rotate360Editor, TweenEditorBase)
