/*
 * Switches a weapon between two layers: a contact with a masked object puts it on the blocked
 * layer and zeroes a timer, which Update counts up before restoring the striking layer. Awake
 * fills in the layer numbers that the other methods rely on.
 */
#include "units/duration_melee.h"

#include "platform/physics/collision.h"
#include "platform/scene/layers.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "units/status_items.h"

void DurationMelee::Awake() {
    if (layerMaskImpact < 0) layerMaskImpact = Layers::NameToLayer("MeleeStrike");
    if (layerMaskBlock < 0) layerMaskBlock = Layers::NameToLayer("MeleeBlocked");
    if (isLayerPlayer == 0) isLayerPlayer = StatusItems::PlayerMask();
}

void DurationMelee::Start() {
    if (isStartAwake && layerMaskImpact >= 0) gameObject()->SetLayer(layerMaskImpact);
}

void DurationMelee::OnCollisionBegin(const Collision& collision) {
    SceneObject* o = collision.otherObject();
    if (!o || !StatusItems::InMask(isLayerPlayer, o->layer()) || layerMaskBlock < 0) return;
    // A contact while already blocked must not restart the wait.
    if (gameObject()->layer() == layerMaskBlock) return;
    gameObject()->SetLayer(layerMaskBlock);
    currentDelayAtk = 0;
}

void DurationMelee::Update() {
    // The timer stops growing once past the duration, so from then on only the layer is checked.
    if (currentDelayAtk > DurationDelayAtk) {
        if (layerMaskImpact >= 0 && gameObject()->layer() != layerMaskImpact) gameObject()->SetLayer(layerMaskImpact);
    } else {
        currentDelayAtk += Time::deltaTime;
    }
}

REFLECT(DurationMelee, Component, FIELD(isStartAwake), FIELD(DurationDelayAtk), FIELD(currentDelayAtk),
        FIELD(layerMaskImpact), FIELD(layerMaskBlock), FIELD(isLayerPlayer))
