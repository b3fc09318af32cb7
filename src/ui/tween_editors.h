#pragma once
// Tweens authored on an element: they start when the element is enabled (or on Active()), looping
// without end or playing once. TweenSizeEditor scales the element to ValueTween; Rotate360Editor
// turns it a full turn per loop.
#include "platform/scene/object.h"
#include "platform/time/tween.h"

class TweenEditorBase : public Component {
public:
    bool StartInAwake = true;
    float duration = 1;
    Ease ease = Ease::Linear;
    bool IsLooping = true;
    ::LoopType LoopType = ::LoopType::Incremental;
    Vector2 ValueTween;

    // Starts the tween: the looping form when IsLooping, else the single one.
    void Active();
    void StopTween();

protected:
    void OnEnable() override;
    void OnDisable() override { StopTween(); }
    virtual Tween StartLoop() { return {}; }
    virtual Tween StartOnce() { return {}; }
    Tween tween;
};

class TweenSizeEditor : public TweenEditorBase {
protected:
    Tween StartLoop() override;
    Tween StartOnce() override;
};

class Rotate360Editor : public TweenEditorBase {
protected:
    Tween StartLoop() override;
    Tween StartOnce() override;
};
