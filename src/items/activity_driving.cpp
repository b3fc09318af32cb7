/*
 * Carries out the vehicle panel's buttons, sending each to one of three targets. Driving and
 * switching go to drivingController, size, facing and freezing go to mainTarget, and the weight
 * goes to whatever body the touch hook reports. Awake fills the first two when they were left
 * empty, and a button whose target is missing does nothing.
 */
#include "items/activity_driving.h"

#include <cmath>

#include "items/activity_item.h"
#include "items/item_hooks.h"
#include "items/vehicles/driving_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "util/extension_physics.h"

void ActivityDriving::Awake() {
    if (!mainTarget) mainTarget.Reset(transform());
    if (!drivingController) drivingController.Reset(GetComponentInParent<DrivingController>());
}

void ActivityDriving::ActiveDriving() {
    if (!drivingController) return;
    // IsMoving is read at the press, so the same button alternates: 0 stops the vehicle, and
    // DirectionActive, 1 by default, sets it going.
    drivingController->MoveHorizontal(drivingController->IsMoving ? 0.0f : static_cast<float>(DirectionActive));
}

void ActivityDriving::SetActive() {
    if (drivingController) drivingController->Setactive(!drivingController->IsActive);
}

void ActivityDriving::SetWeightless(float raito) {
    RigidBody* rb = CallHook(ItemHooks::Get().TouchedBody);
    // The value becomes the mass itself and is not multiplied by the old one. Zero, negative and
    // non-finite values leave the body as it was.
    if (rb && std::isfinite(raito) && raito > 0) rb->SetMass(raito);
}

void ActivityDriving::Resize(float x, float y) {
    if (mainTarget) mainTarget->SetLocalScale(SpawnScale::Clamp(x, y));
}

void ActivityDriving::Flip() { SpawnScale::Mirror(mainTarget.Get()); }

void ActivityDriving::RemoveInChilden(SceneObject* game) {
    if (!game) return;
    // Only the list entry goes; the object itself is not destroyed.
    std::erase_if(childs, [game](const Ref<Transform>& t) { return t.Get() == game->transform(); });
}

void ActivityDriving::FreezeCurItem() {
    if (!mainTarget) return;
    ExtensionPhysics::ToggleFreezeAll(mainTarget->gameObject()->GetComponent<RigidBody>());
}

REFLECT(ActivityDriving, Component, FIELD(IsActiveAvlid), FIELD(drivingController), FIELD(mainTarget), FIELD(childs),
        FIELD(DirectionActive), METHOD(ActiveDriving), METHOD(SetActive), METHOD(SetWeightless), METHOD(ResizeUniform),
        METHOD(Flip), METHOD(FreezeCurItem))
