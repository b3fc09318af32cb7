#include "items/activity_driving.h"

#include <cmath>

#include "items/activity_item.h"
#include "items/item_hooks.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "util/extension_physics.h"

void ActivityDriving::Awake() {
    if (!mainTarget) mainTarget.Reset(transform());
}

void ActivityDriving::SetWeightless(float raito) {
    RigidBody* rb = CallHook(ItemHooks::Get().TouchedBody);
    if (rb && std::isfinite(raito) && raito > 0) rb->SetMass(raito);
}

void ActivityDriving::Resize(float x, float y) {
    if (mainTarget) mainTarget->SetLocalScale(SpawnScale::Clamp(x, y));
}

void ActivityDriving::Flip() { SpawnScale::Mirror(mainTarget.Get()); }

void ActivityDriving::RemoveInChilden(SceneObject* game) {
    if (!game) return;
    std::erase_if(childs, [game](const Ref<Transform>& t) { return t.Get() == game->transform(); });
}

void ActivityDriving::FreezeCurItem() {
    if (!mainTarget) return;
    ExtensionPhysics::ToggleFreezeAll(mainTarget->gameObject()->GetComponent<RigidBody>());
}

REFLECT(ActivityDriving, Component, FIELD(IsActiveAvlid), FIELD(mainTarget), FIELD(childs), FIELD(DirectionActive),
        METHOD(SetWeightless), METHOD(ResizeUniform), METHOD(Flip), METHOD(FreezeCurItem))
