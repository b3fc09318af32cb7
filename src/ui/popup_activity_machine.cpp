/*
 * Runs the machine panel: its clicks act on one MachineController or on that machine's rigid body.
 * Live checks the held spawn on each use, and Body and SizeTarget are built on it, so both give
 * null once the machine has gone. Weight here is the body's mass itself, while size is the local
 * scale after SpawnScale::Clamp. ShowState redraws the switch and freeze buttons from the machine
 * after a click on either.
 */
#include "ui/popup_activity_machine.h"

#include <cmath>

#include "items/machines/machine_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/widgets/slider.h"
#include "services/tracking_manager.h"
#include "util/extension_physics.h"
#include "util/spawn_scale.h"

PopupActivityMachine* PopupActivityMachine::Create(MachineController* target) {
    return CreateActivityPanel(Instance, "PopupActivityMachine", false, target);
}

MachineController* PopupActivityMachine::Live() const { return TargetObject() ? target.Get() : nullptr; }

RigidBody* PopupActivityMachine::Body() const {
    MachineController* m = Live();
    return m ? m->rigidbody.Get() : nullptr;
}

Transform* PopupActivityMachine::SizeTarget() const {
    MachineController* m = Live();
    return m ? m->transform() : nullptr;
}

void PopupActivityMachine::ApplySize(float x, float y) {
    if (Transform* t = SizeTarget()) t->SetLocalScale(SpawnScale::Clamp(x, y));
}

void PopupActivityMachine::Init(MachineController* item) {
    target.Reset(item);
    Hold(item->gameObject());
    ShowName(item->CodeName);
    if (sliderWeght) {
        // The minimum is raised to MinWeight first and the maximum then raised to the minimum, so
        // the range cannot be reversed: 0 and 0 become 0.05 and 0.05.
        sliderWeght->minValue = std::max(item->MinWeght, MinWeight);
        sliderWeght->maxValue = std::max(item->MaxWeght, sliderWeght->minValue);
    }
    ShowState();
    ClearAllSlider();
}

void PopupActivityMachine::ShowState() {
    MachineController* m = Live();
    ShowOn(activeButton.Get(), m && m->isActive, Active, UnActive);
    ShowOn(freezeButton.Get(), ExtensionPhysics::IsFrozen(Body()), Active, UnActive);
}

void PopupActivityMachine::OnCleanUp() {
    PopupActivity::OnCleanUp();
    if (Instance == this) Instance.Reset();
}

void PopupActivityMachine::ClickActive() {
    if (MachineController* m = Live()) m->ActiveMachine();
    ShowState();
}

void PopupActivityMachine::ClickFreeze() {
    ClearAllSlider();
    // Finding a body means the machine is live, so target can be read directly further down.
    RigidBody* rb = Body();
    if (!rb) return;
    // Read before the toggle, since afterwards the state no longer tells which way the click went.
    bool freezing = !ExtensionPhysics::IsFrozen(rb);
    ExtensionPhysics::ToggleFreezeAll(rb);
    // Only freezing counts as a choice worth reporting.
    if (freezing) TrackingManager::TrackingSelectionActivity("Machine", target->CodeName + "/Set_Freeze");
    ShowState();
}

void PopupActivityMachine::ClickFlip() {
    ClearAllSlider();
    SpawnScale::Mirror(SizeTarget());
}

void PopupActivityMachine::ClickWeght() {
    ClearAllSlider();
    MachineController* m = Live();
    RigidBody* rb = Body();
    if (m && rb) OpenWeight(rb->mass(), m->MinWeght, m->MaxWeght);
}

void PopupActivityMachine::SetWeghtless(float value) {
    // The value becomes the mass as it is, so NaN, infinity and anything below MinWeight are
    // dropped and the old mass stays: 0.04 changes nothing, 0.05 is set.
    RigidBody* rb = Body();
    if (rb && std::isfinite(value) && value >= MinWeight) rb->SetMass(value);
}

REFLECT(PopupActivityMachine, PopupActivity, FIELD(target), FIELD(activeButton), FIELD(freezeButton), FIELD(Active),
        FIELD(UnActive), METHOD(ClickActive), METHOD(ClickFreeze), METHOD(ClickFlip), METHOD(ClickWeght),
        METHOD(SetWeghtless))
