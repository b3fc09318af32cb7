/*
 * Drives the unit panel, whose target is an ActivityUnit but whose held spawn, size and position
 * are those of the Unit it refers to. Alive adds the unit's death to the base class's tests, so
 * Live gives null for a dead unit and the handlers stop acting on it. ClearAllSlider also puts
 * away the range slider, the range circle and the team chooser, so a handler calls it first and
 * then shows its own control.
 */
#include "ui/popup_activity_unit.h"

#include "platform/widgets/slider.h"
#include "units/activity_unit.h"
#include "units/unit.h"

PopupActivityUnit* PopupActivityUnit::Create(ActivityUnit* target) {
    return CreateActivityPanel(Instance, "PopupActivityUnit", false, target);
}

Unit* PopupActivityUnit::ShownUnit() {
    // Instance can point at a panel that is hidden, which counts as showing no unit.
    if (!Instance || !Instance->gameObject()->activeInHierarchy()) return nullptr;
    // Asked while the unit dies, so a dead unit is still the one shown.
    ActivityUnit* a = Instance->target.Get();
    return a ? a->unit.Get() : nullptr;
}

bool PopupActivityUnit::Alive() const {
    ActivityUnit* a = target.Get();
    // A missing unit counts as dead. Code that has got a target from Live relies on this when it
    // reads a->unit without a test.
    return a && a->unit && !a->unit->isDeath;
}

ActivityUnit* PopupActivityUnit::Live() const { return TargetObject() ? target.Get() : nullptr; }

Transform* PopupActivityUnit::SizeTarget() const {
    ActivityUnit* a = Live();
    return a ? a->unit->transform() : nullptr;
}

void PopupActivityUnit::ApplySize(float x, float y) {
    if (ActivityUnit* a = Live()) a->Resize(x, y);
}

Vector3 PopupActivityUnit::FollowPoint() const {
    ActivityUnit* a = Live();
    Vector2 p = a ? a->unit->PosMain() : Vector2{};
    return {p.x, p.y, 0};
}

void PopupActivityUnit::Init(ActivityUnit* unit) {
    target.Reset(unit);
    Hold(unit->unit ? unit->unit->gameObject() : nullptr);
    // Must run before the ReadyFight block below, because it hides the range slider and circle
    // which that block shows.
    ClearAllSlider();
    ShowName(unit->unit ? unit->unit->CodeName() : "");
    ShowFreeze();
    // A unit not fighting leaves the button as the template draws it.
    if (unit->ReadyFight) {
        ShowOn(buttonAutoAtk.Get(), true, OnColorAutoAtk, OffColorAutoAtk);
        ShowRange(true);
    }
}

void PopupActivityUnit::ShowRange(bool on) {
    ActivityUnit* a = Live();
    if (sliderAutoAtk) {
        // Filled in without notifying, so that showing the slider is not taken for a change of
        // range.
        if (on && a) sliderAutoAtk->SetValueWithoutNotify(a->RangeLockAt);
        sliderAutoAtk->gameObject()->SetActive(on);
    }
    // The circle needs a live unit, while the slider above is hidden even when the unit has gone.
    if (a) a->ShowFXRangeAtk(on);
}

void PopupActivityUnit::ShowFreeze() {
    ActivityUnit* a = Live();
    ShowOn(buttonFreeze.Get(), a && a->unit->IsPinned(), OnColorAutoAtk, OffColorAutoAtk);
}

void PopupActivityUnit::ClearAllSlider() {
    PopupActivity::ClearAllSlider();
    ShowRange(false);
    if (SetTeamObj) SetTeamObj->SetActive(false);
}

void PopupActivityUnit::OnCleanUp() {
    // The circle is shown through the unit, not the panel, so closing the panel has to hide it.
    // This comes before the base clean-up, while the panel still holds the spawn.
    if (ActivityUnit* a = Live()) a->ShowFXRangeAtk(false);
    PopupActivity::OnCleanUp();
    if (Instance == this) Instance.Reset();
}

void PopupActivityUnit::ClickActive() {
    ClearAllSlider();
    if (ActivityUnit* a = Live()) a->PickUpObj();
}

void PopupActivityUnit::ClickAutoAtk() {
    ClearAllSlider();
    ActivityUnit* a = Live();
    if (!a) return;
    // The button and the range both follow ReadyFight as this call leaves it; when it is false,
    // the range stays hidden as ClearAllSlider left it.
    a->StartAutoAtk();
    ShowOn(buttonAutoAtk.Get(), a->ReadyFight, OnColorAutoAtk, OffColorAutoAtk);
    ShowRange(a->ReadyFight);
}

void PopupActivityUnit::SetRangeAtk(float value) {
    if (ActivityUnit* a = Live()) a->SetRangeAtk(value);
}

void PopupActivityUnit::ClickTeam() {
    ClearAllSlider();
    if (SetTeamObj) SetTeamObj->SetActive(true);
}

void PopupActivityUnit::SetTeam(int id) {
    ActivityUnit* a = Live();
    // Ids run from 1 up to and including MaxTeamID. With a maximum of 9, an id of 9 is set, while
    // 0 and 10 are ignored and the chooser stays open.
    if (!a || id < 1 || id > a->MaxTeamID) return;
    a->SetTeam(id);
    if (SetTeamObj) SetTeamObj->SetActive(false);
}

void PopupActivityUnit::ClickFollowCamera() {
    ClearAllSlider();
    if (ActivityUnit* a = Live()) a->ClickFollowCameraBattle();
}

void PopupActivityUnit::SetFlip() {
    ClearAllSlider();
    if (ActivityUnit* a = Live()) a->Flip();
}

void PopupActivityUnit::ClickFreeze() {
    ClearAllSlider();
    // The whole unit: every part held in place, or every part let go.
    if (ActivityUnit* a = Live()) a->FreezeAllBodyParts();
    ShowFreeze();
}

void PopupActivityUnit::ClickWeght() {
    ClearAllSlider();
    ActivityUnit* a = Live();
    // The slider works in ratios, so it opens at WeightRatio rather than at a mass and keeps its
    // own range.
    if (a && sliderWeght) OpenWeight(a->WeightRatio(), sliderWeght->minValue, sliderWeght->maxValue);
}

void PopupActivityUnit::SetWeghtless(float value) {
    if (ActivityUnit* a = Live()) a->SetWeightless(value);
}

REFLECT(PopupActivityUnit, PopupActivity, FIELD(target), FIELD(buttonAutoAtk), FIELD(buttonFreeze),
        FIELD(OnColorAutoAtk), FIELD(OffColorAutoAtk), FIELD(sliderAutoAtk), FIELD(SetTeamObj), FIELD(PivotAutoAtk),
        FIELD(PivotActive), METHOD(ClickActive), METHOD(ClickAutoAtk), METHOD(SetRangeAtk), METHOD(ClickTeam),
        METHOD(SetTeam), METHOD(ClickFollowCamera), METHOD(SetFlip), METHOD(ClickFreeze), METHOD(ClickWeght),
        METHOD(SetWeghtless))
