#pragma once
// The object panel, for placed material objects: freeze, flip, weight and size.
#include "ui/popup_activity.h"

class ActivityObject;

class PopupActivityObject : public PopupActivity {
public:
    static inline Ref<PopupActivityObject> Instance;
    // Closes every shown popup first.
    static PopupActivityObject* Create(ActivityObject* target);

    Ref<ActivityObject> target;
    Ref<SceneObject> freezeButton;
    Color Active{0.36f, 0.8f, 0.42f, 1};
    Color UnActive{1, 1, 1, 1};

    void Init(ActivityObject* item);
    void ClickFreeze();
    void ClickFlip();
    void ClickWeght();
    void SetWeghtless(float value);
    void ClickResize() override;
    void OnCleanUp() override;

protected:
    Transform* SizeTarget() const override;
    void ApplySize(float x, float y) override;

private:
    ActivityObject* Live() const;
    void ShowFreeze();
};
