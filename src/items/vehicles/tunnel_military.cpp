#include "items/vehicles/tunnel_military.h"

#include <cmath>

#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"

void TunnelMilitary::OnInit(const std::vector<Vector3>& currentScreenPos) {
    BaseItemController::OnInit(currentScreenPos);
    MoveIndex = 0;
    // A path that goes nowhere, or a digger that cannot move along it, ends at once.
    if (WorldList.size() < 2 || !(speed > 0)) {
        End();
        return;
    }
    transform()->SetPosition({WorldList[0].x, WorldList[0].y, 0});
    _isMove = true;
    loop_.Start(CodeName);
}

void TunnelMilitary::FixedUpdate() { Step(Time::fixedDeltaTime); }

void TunnelMilitary::Step(float dt) {
    if (!_isMove) return;
    Vector3 p = transform()->position();
    Vector2 at{p.x, p.y}, to{WorldList[MoveIndex + 1].x, WorldList[MoveIndex + 1].y};
    Vector2 way = to - at;
    float left = way.Magnitude(), step = speed * dt;
    Vector2 next = left <= step ? to : at + way * (step / left);
    transform()->SetPosition({next.x, next.y, p.z});
    // Nose first along the path.
    if (left > 1e-5f) transform()->SetRotation(std::atan2(way.y, way.x) * Mathf::Rad2Deg);
    if (Vector2::Distance(next, to) > Reach) return;
    if (++MoveIndex >= int(WorldList.size()) - 1) End();
}

// Back to its pool; its loop stops as it goes.
void TunnelMilitary::End() { GameObjectExtension::Despawn(gameObject()); }

void TunnelMilitary::OnDisable() {
    // At the end of its path or taken back mid-path (the battle cleared), its loop stops with it.
    loop_.Stop();
    _isMove = false;
}

REFLECT(TunnelMilitary, BaseItemController, FIELD(speed), FIELD(CodeName))
