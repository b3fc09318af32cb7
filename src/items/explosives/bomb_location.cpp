/*
 * Calls in a strike on a tapped point. OnInit places the object, starts the delay and shrinks the
 * marker; Strike then works out one velocity and sends every bomb with it.
 */
#include "items/explosives/bomb_location.h"

#include <cmath>

#include "items/explosives/base_bomb_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"
#include "pools/game_object_extension.h"

namespace {
Routine StrikeAfter(BombLocation* self, float delay) {
    co_await Wait(delay);
    self->Strike();
}
}  // namespace

void BombLocation::OnInit(const std::vector<Vector3>& currentScreenPos) {
    BaseItemController::OnInit(currentScreenPos);
    if (!WorldList.empty()) transform()->SetPosition({WorldList[0].x, WorldList[0].y, 1});
    Routines::Start(this, StrikeAfter(this, timeDelayShoot));
    if (aim) {
        aim->transform()->SetLocalScale({MarkerStartScale, MarkerStartScale, MarkerStartScale});
        Tweens::Scale(aim->transform(), {1, 1, 1}, MarkerSeconds).SetEase(Ease::InCirc);
    }
    // The extra half second keeps this object in the scene until Strike has run: with a delay of 1
    // it leaves at 1.5.
    GameObjectExtension::DespawnDelay(gameObject(), timeDelayShoot + 0.5f);
}

Vector2 BombLocation::StartOf(size_t i) const {
    return posStart + (i < posStartList.size() ? posStartList[i] : Vector2{0, 0});
}

void BombLocation::Strike() {
    Vector3 at = transform()->position();
    endPoint = {at.x, at.y};
    posStart = {at.x + float(_posXStart), BaseBombController::DropHeight(float(_posYStart))};
    _force = endPoint - posStart;
    if (_force.Magnitude() < 1e-5f) return;
    // From (15, 40) to (0, 0) at speed 120 this is about (-42, -112), an angle near -111 degrees.
    // All bombs share it, so their paths start out parallel and keep their offsets.
    Vector2 v = _force.Normalized() * float(_speed);
    float angle = std::atan2(v.y, v.x) * 180.0f / float(M_PI);
    for (size_t i = 0; i < bombPrefab.size(); i++) {
        // An empty entry is skipped without shifting the offsets of the later bombs.
        if (!bombPrefab[i]) continue;
        Vector2 p = StartOf(i);
        SceneObject* bomb = GameObjectExtension::Spawn(bombPrefab[i].Get(), {p.x, p.y, 0});
        if (auto* rb = bomb->GetComponent<RigidBody>()) {
            rb->SetVelocity(v);
            rb->SetRotation(angle);
        }
        bomb->transform()->SetRotation(angle);
        // Armed directly, since OnInit would move the bomb away from its start point.
        if (auto* b = bomb->GetComponent<BaseBombController>()) b->SetStatusStartUp();
    }
}

REFLECT(BombLocation, BaseItemController, FIELD(bombPrefab), FIELD(aim), FIELD(timeDelayShoot), FIELD(_speed),
        FIELD(posStartList), FIELD(Config), FIELD(_posYStart), FIELD(_posXStart), METHOD(Strike))
