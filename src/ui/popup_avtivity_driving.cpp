/*
 * Turns the vehicle panel's buttons and sliders into calls on one ActivityDriving or on the
 * DrivingController it refers to. Init finds the vehicle's root, holds it as the spawn and shows
 * the action group only where the activity allows it. Live checks that spawn on each use, and
 * Driver and SizeTarget rest on it, so all three give null once the vehicle has gone. ShowState
 * redraws the drive and freeze buttons after the clicks that can change them.
 */
#include "ui/popup_avtivity_driving.h"

#include "items/activity_driving.h"
#include "items/item_hooks.h"
#include "items/vehicles/driving_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "pools/base_item_controller.h"
#include "util/extension_physics.h"

PopupAvtivityDriving* PopupAvtivityDriving::Create(ActivityDriving* target) {
    return CreateActivityPanel(Instance, "PopupAvtivityDriving", true, target);
}

ActivityDriving* PopupAvtivityDriving::Live() const { return TargetObject() ? activityDriving.Get() : nullptr; }

DrivingController* PopupAvtivityDriving::Driver() const {
    ActivityDriving* a = Live();
    return a ? a->drivingController.Get() : nullptr;
}

Transform* PopupAvtivityDriving::SizeTarget() const {
    ActivityDriving* a = Live();
    return a ? a->mainTarget.Get() : nullptr;
}

void PopupAvtivityDriving::ApplySize(float x, float y) {
    if (ActivityDriving* a = Live()) a->Resize(x, y);
}

void PopupAvtivityDriving::Init(ActivityDriving* _activityDriving) {
    activityDriving.Reset(_activityDriving);
    // The whole vehicle is the spawn, whichever of its parts carries the activity.
    SceneObject* root = _activityDriving->gameObject();
    // The walk goes on to the top, so the outermost object with a BaseItemController wins: if a
    // part and the vehicle above it both have one, the vehicle is held. If none has one, the
    // activity's own object stays the root.
    for (Transform* t = _activityDriving->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<BaseItemController>()) root = t->gameObject();
    Hold(root);
    // ShowName fills the base class's name line, so Header has to take that place before the call;
    // without a Header, text stays as it is.
    if (Header) text = Header;
    DrivingController* d = _activityDriving->drivingController.Get();
    ShowName(d ? d->CodeName : "");
    // Read once on opening; the action group is not switched again while the panel is open.
    IsActionValued = _activityDriving->IsActiveAvlid;
    for (const Ref<SceneObject>& o : ActionGroup)
        if (o) o->SetActive(IsActionValued);
    ShowState();
    ClearAllSlider();
}

void PopupAvtivityDriving::ShowState() {
    DrivingController* d = Driver();
    ShowOn(buttonActive.Get(), d && d->IsActive, OnColorAutoAtk, OffColorAutoAtk);
    // The frozen state comes from the body on the main target, which need not be the part that
    // carries the activity.
    Transform* body = SizeTarget();
    bool frozen = body && ExtensionPhysics::IsFrozen(body->gameObject()->GetComponent<RigidBody>());
    ShowOn(buttonFreeze.Get(), frozen, OnColorAutoAtk, OffColorAutoAtk);
}

void PopupAvtivityDriving::ShowResize(bool isAct) {
    PopupActivity::ShowResize(isAct);
    if (Resize) Resize->SetActive(isAct);
}

void PopupAvtivityDriving::OnCleanUp() {
    PopupActivity::OnCleanUp();
    // A replaced panel may be cleaned up after its successor has taken Instance, so only its own
    // entry is cleared.
    if (Instance == this) Instance.Reset();
}

void PopupAvtivityDriving::ClickActiveDriving() {
    ClearAllSlider();
    if (ActivityDriving* a = Live()) a->ActiveDriving();
    ShowState();
}

void PopupAvtivityDriving::ClickActive() {
    ClearAllSlider();
    if (ActivityDriving* a = Live()) a->SetActive();
    ShowState();
}

void PopupAvtivityDriving::ClickForceActive() {
    ClearAllSlider();
    if (DrivingController* d = Driver()) d->GetForceActive();
}

// Driving does not call ClearAllSlider, so the arrows leave an open weight or size panel as it is.
void PopupAvtivityDriving::ClickControllMove(int Direction) {
    if (DrivingController* d = Driver()) d->MoveHorizontal(static_cast<float>(Direction));
}

void PopupAvtivityDriving::ClickControllMoveHold(const DataFloatEvent& e) {
    if (DrivingController* d = Driver()) d->MoveHorizontal(e.data);
}

void PopupAvtivityDriving::ClickFreeze() {
    ClearAllSlider();
    // The vehicle itself, not only the panels: its main body held in place or let go.
    if (ActivityDriving* a = Live()) a->FreezeCurItem();
    ShowState();
}

void PopupAvtivityDriving::ClickWeght() {
    ClearAllSlider();
    if (!Live() || !sliderWeght) return;
    // The slider weighs the part of the vehicle the selecting tap landed on; it starts at its mass.
    RigidBody* rb = CallHook(ItemHooks::Get().TouchedBody);
    // A touched body of mass 3 opens the slider at 3. With no touched body the slider keeps the
    // value it already has, and the panel still opens.
    OpenWeight(rb ? rb->mass() : sliderWeght->value, sliderWeght->minValue, sliderWeght->maxValue);
}

void PopupAvtivityDriving::SetWeightless(float ratio) {
    // The panel stays while the slider moves.
    if (ActivityDriving* a = Live()) a->SetWeightless(ratio);
}

void PopupAvtivityDriving::ClickFlip() {
    if (ActivityDriving* a = Live()) a->Flip();
}

REFLECT(PopupAvtivityDriving, PopupActivity, FIELD(activityDriving), FIELD(Header), FIELD(buttonFreeze),
        FIELD(buttonActive), FIELD(OnColorAutoAtk), FIELD(OffColorAutoAtk), FIELD(Resize), FIELD(IsActionValued),
        FIELD(ActionGroup), METHOD(ClickActiveDriving), METHOD(ClickActive), METHOD(ClickForceActive),
        METHOD(ClickControllMove), METHOD(ClickControllMoveHold), METHOD(ClickFreeze), METHOD(ClickWeght),
        METHOD(SetWeightless), METHOD(ClickFlip))
