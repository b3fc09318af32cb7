/*
 * Passes the panel's clicks and slider values on to one ActivityObject, looked up through Live
 * each time so that a despawned or reused object is left alone. Weight travels as a ratio of the
 * object's base weight, not as a mass: ClickWeght works out the present ratio for the slider and
 * SetWeghtless hands the chosen one to the object. The freeze button is redrawn from the body's
 * state after each click on it.
 */
#include "ui/popup_activity_object.h"

#include "items/activity_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/widgets/slider.h"
#include "services/tracking_manager.h"
#include "util/extension_physics.h"
#include "util/spawn_scale.h"

PopupActivityObject* PopupActivityObject::Create(ActivityObject* target) {
    return CreateActivityPanel(Instance, "PopupActivityObject", true, target);
}

ActivityObject* PopupActivityObject::Live() const { return TargetObject() ? target.Get() : nullptr; }

Transform* PopupActivityObject::SizeTarget() const {
    ActivityObject* o = Live();
    // An object without a rigid body gives no transform to the size sliders or to the flip.
    return o && o->rigidbody ? o->transform() : nullptr;
}

void PopupActivityObject::ApplySize(float x, float y) {
    if (ActivityObject* o = Live()) o->Resize(x, y);
}

void PopupActivityObject::Init(ActivityObject* item) {
    target.Reset(item);
    Hold(item->gameObject());
    ShowName(item->CodeName);
    ShowFreeze();
    ClearAllSlider();
}

void PopupActivityObject::ShowFreeze() {
    ActivityObject* o = Live();
    ShowOn(freezeButton.Get(), o && ExtensionPhysics::IsFrozen(o->rigidbody.Get()), Active, UnActive);
}

void PopupActivityObject::OnCleanUp() {
    PopupActivity::OnCleanUp();
    // Only the current panel clears Instance; a lingering old one must leave its successor in
    // place.
    if (Instance == this) Instance.Reset();
}

void PopupActivityObject::ClickFreeze() {
    ClearAllSlider();
    if (ActivityObject* o = Live()) o->Freeze();
    ShowFreeze();
}

void PopupActivityObject::ClickFlip() {
    ClearAllSlider();
    SpawnScale::Mirror(SizeTarget());
}

void PopupActivityObject::ClickWeght() {
    ClearAllSlider();
    ActivityObject* o = Live();
    if (!o || !o->rigidbody || !sliderWeght) return;
    // The slider sets a ratio of the object's base weight, so it shows the ratio it has now.
    float ratio = o->Weight > 0 ? o->rigidbody->mass() / o->Weight : 1;
    // A mass of 6 on a base weight of 4 opens the slider at 1.5; a base weight of zero or less
    // opens it at 1, which avoids the division.
    OpenWeight(ratio, sliderWeght->minValue, sliderWeght->maxValue);
}

void PopupActivityObject::SetWeghtless(float value) {
    if (ActivityObject* o = Live()) o->WeightLess(value);
}

void PopupActivityObject::ClickResize() {
    PopupActivity::ClickResize();
    // Live is asked again here, so a size click on an object that has gone is not reported.
    if (ActivityObject* o = Live()) TrackingManager::TrackingSelectionActivity("Object", o->CodeName + "/Set_Resize");
}

REFLECT(PopupActivityObject, PopupActivity, FIELD(target), FIELD(freezeButton), FIELD(Active), FIELD(UnActive),
        METHOD(ClickFreeze), METHOD(ClickFlip), METHOD(ClickWeght), METHOD(SetWeghtless))
