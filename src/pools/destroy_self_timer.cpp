#include "pools/destroy_self_timer.h"

#include "pools/game_object_extension.h"
#include "platform/time/time.h"

void DestroySelfTimer::OnSpawn() {
    remaining = timer;
    // Counting restarts with every use, so a recycled instance goes away again.
    isEnable = true;
}

void DestroySelfTimer::OnDespawn() { isEnable = false; }

void DestroySelfTimer::Update() {
    if (!isEnable) return;
    remaining -= Time::deltaTime;
    if (remaining <= 0) {
        isEnable = false;
        GameObjectExtension::Despawn(gameObject());
    }
}

REFLECT(DestroySelfTimer, Component, FIELD(timer), METHOD(SetTimer))
