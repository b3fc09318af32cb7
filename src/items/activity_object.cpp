/*
 * Applies the material panel's freeze, weight and size to one placed object, using the body found
 * in Awake when none was assigned.
 */
#include "items/activity_object.h"

#include <cmath>

#include "items/activity_item.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/reflect.h"
#include "util/extension_physics.h"

void ActivityObject::Awake() {
    if (!rigidbody) rigidbody.Reset(GetComponent<RigidBody>());
}

void ActivityObject::Freeze() { ExtensionPhysics::ToggleFreezeAll(rigidbody.Get()); }

void ActivityObject::WeightLess(float ratio) {
    // Weight itself never changes, so repeated calls do not add up: with Weight 2, ratio 3 gives
    // mass 6 each time.
    if (rigidbody && std::isfinite(ratio) && ratio > 0) rigidbody->SetMass(Weight * ratio);
}

void ActivityObject::Resize(float x, float y) { transform()->SetLocalScale(SpawnScale::Clamp(x, y)); }

REFLECT(ActivityObject, Component, FIELD(Visual), FIELD(rigidbody), FIELD(CodeName), FIELD(Weight), METHOD(Freeze),
        METHOD(WeightLess), METHOD(ResizeUniform))
