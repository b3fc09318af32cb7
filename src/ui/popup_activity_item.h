#pragma once
// The item panel: fire once or hold to fire, automatic aim, freeze, flip, weight and size.
#include "ui/popup_activity.h"

class ActivityItem;

class PopupActivityItem : public PopupActivity {
public:
    static inline Ref<PopupActivityItem> Instance;
    static PopupActivityItem* Create(ActivityItem* target);

    Ref<ActivityItem> target;
    Ref<SceneObject> buttonAutoAtk, buttonFreeze;
    Color OnColorAutoAtk{0.36f, 0.8f, 0.42f, 1};
    Color OffColorAutoAtk{1, 1, 1, 1};
    Ref<SceneObject> Resize;    // shown with the size panel
    Ref<SceneObject> ActionObj;  // the attack controls, for items that aim
    Ref<SceneObject> pivotButtonAutoAtk, pivotButtonShoot;

    void Init(ActivityItem* item);
    void ClickActive();
    void HoldActive();
    void ClickAutoAtk();
    void ClickFreeze();
    void ClickFlip();
    void ClickWeght();
    void SetWeghtless(float value);
    void ShowResize(bool isAct) override;
    void OnCleanUp() override;

protected:
    Transform* SizeTarget() const override;
    void ApplySize(float x, float y) override;

private:
    ActivityItem* Live() const;
    void ShowFreeze();
};
