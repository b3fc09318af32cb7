#pragma once
// The vehicle panel: the switch, the drive button, the special action, the hold-to-drive arrows,
// freeze (the whole vehicle held in place), flip, the weight of the body in the hand and a size
// panel whose two sliders change width and height apart.
#include <vector>

#include "ui/popup_activity.h"
#include "util/float_event.h"

class ActivityDriving;
class DrivingController;

class PopupAvtivityDriving : public PopupActivity {
public:
    static inline Ref<PopupAvtivityDriving> Instance;
    // Closes every shown popup first.
    static PopupAvtivityDriving* Create(ActivityDriving* target);

    Ref<ActivityDriving> activityDriving;
    Ref<Text> Header;  // the name line
    Ref<SceneObject> buttonFreeze, buttonActive;
    Color OnColorAutoAtk{0.36f, 0.8f, 0.42f, 1};
    Color OffColorAutoAtk{1, 1, 1, 1};
    Ref<SceneObject> Resize;  // shown with the size panel
    bool IsActionValued = false;
    std::vector<Ref<SceneObject>> ActionGroup;  // the driving controls, for vehicles that drive

    void Init(ActivityDriving* _activityDriving);
    void ClickActiveDriving();
    void ClickActive();
    void ClickForceActive();
    // A drive arrow: a button's whole direction, or the value a hold button has built up.
    void ClickControllMove(int Direction);
    void ClickControllMoveHold(const DataFloatEvent& e);
    void ClickFreeze();
    void ClickWeght();
    void SetWeightless(float ratio);
    void ClickFlip();
    void ShowResize(bool isAct) override;
    void OnCleanUp() override;

protected:
    Transform* SizeTarget() const override;
    void ApplySize(float x, float y) override;
    bool UniformSize() const override { return false; }

private:
    ActivityDriving* Live() const;
    DrivingController* Driver() const;
    void ShowState();
};
