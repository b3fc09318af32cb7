#pragma once
// The unit panel: pick up, automatic attack with its range slider and range circle, the team
// chooser (teams 1 to 9), follow camera, flip, and for the whole unit freeze, weight and size.
#include "ui/popup_activity.h"

class ActivityUnit;
class Unit;

class PopupActivityUnit : public PopupActivity {
public:
    static inline Ref<PopupActivityUnit> Instance;
    static PopupActivityUnit* Create(ActivityUnit* target);
    // The unit the open panel shows, or null.
    static Unit* ShownUnit();

    Ref<ActivityUnit> target;
    Ref<SceneObject> buttonAutoAtk, buttonFreeze;
    Color OnColorAutoAtk{0.36f, 0.8f, 0.42f, 1};
    Color OffColorAutoAtk{1, 1, 1, 1};
    Ref<Slider> sliderAutoAtk;
    Ref<SceneObject> SetTeamObj;
    Ref<SceneObject> PivotAutoAtk, PivotActive;

    void Init(ActivityUnit* unit);
    void ClickActive();
    void ClickAutoAtk();
    void SetRangeAtk(float value);
    void ClickTeam();
    void SetTeam(int id);
    void ClickFollowCamera();
    void SetFlip();
    void ClickFreeze();
    void ClickWeght();
    void SetWeghtless(float value);
    void ClearAllSlider() override;
    void OnCleanUp() override;

protected:
    bool Alive() const override;
    Transform* SizeTarget() const override;
    void ApplySize(float x, float y) override;
    Vector3 FollowPoint() const override;

private:
    // The target when it is still the live unit the panel was opened on.
    ActivityUnit* Live() const;
    void ShowRange(bool on);
    void ShowFreeze();
};
