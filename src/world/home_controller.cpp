/*
 * Ties the pieces of a house together: Awake freezes them and listens to each one's TakeDame, so a
 * single frozen piece breaking calls Active on them all.
 */
#include "world/home_controller.h"

#include "platform/scene/reflect.h"
#include "world/destroy_cty_material.h"

void HomeController::Awake() {
    for (const Ref<DestroyCtyMaterial>& piece : materials) {
        if (!piece) continue;
        piece->Freeze();
        piece->TakeDame.AddListener([this] { OnBlockTakeDmg(); });
    }
}

void HomeController::OnBlockTakeDmg() {
    for (const Ref<DestroyCtyMaterial>& piece : materials)
        if (piece) piece->Active();
}

REFLECT(HomeController, Component, FIELD(materials), METHOD(OnBlockTakeDmg));
