#include "items/vehicles/bomber_plane.h"

#include <algorithm>
#include <cmath>

#include "items/explosives/base_bomb_controller.h"
#include "platform/base/random.h"
#include "platform/scene/reflect.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"
#include "world/map_generate_manager.h"

struct BomberRoutines {
    static Routine FinishAfter(BomberPlane* self, float seconds) {
        co_await Wait(seconds);
        self->StopMotor();
        GameObjectExtension::Despawn(self->gameObject());
    }
    static Routine Escort(BomberPlane* self) {
        co_await Wait(self->timeDelayDropBomb);
        self->StartEscort();
    }
    static Routine Drops(BomberPlane* self) {
        co_await Wait(self->timeDelayDropBomb);
        self->_isDrop = true;
        self->_timerDrop = 0;
        self->DropBomb();
    }
};

Vector2 BomberPlane::MapEdges() {
    const MapGenerateManager* map = MapGenerateManager::Instance.Get();
    if (!map || map->SizeHorizontal <= 0) return {-DefaultHalfWidth, DefaultHalfWidth};
    // Cells are one unit wide, centred on their column's x.
    float left = map->PivotSpawn.x - 0.5f;
    return {left, left + float(map->SizeHorizontal)};
}

void BomberPlane::OnInit(const std::vector<Vector3>& currentScreenPos) {
    BaseItemController::OnInit(currentScreenPos);
    // A ground column runs only on the ground: touched in the sky there is nothing to run on.
    if (!IsFly && !WorldList.empty() && WorldList[0].y > 0) {
        GameObjectExtension::Despawn(gameObject());
        return;
    }
    SetPosStart();
    OnPlanInit();
}

void BomberPlane::SetPosStart() {
    Vector2 edges = MapEdges();
    float x = StartLeft ? edges.x : edges.y;
    Vector3 at;
    if (IsFly) {
        float height = BaseBombController::DropHeight();
        at = {x, Random::Range(height - _rangePosYStart, height + _rangePosYStart), 0};
    } else {
        at = {x, WorldList.empty() ? transform()->position().y : WorldList[0].y, 1};
    }
    transform()->SetPosition(at);
    // Drawn heading right; one coming in from the right faces left.
    Vector3 s = transform()->localScale();
    transform()->SetLocalScale({StartLeft ? std::fabs(s.x) : -std::fabs(s.x), s.y, s.z});
}

void BomberPlane::OnPlanInit() {
    _isDrop = false;
    _bombDroped = 0;
    _timerDrop = 0;
    Move();
    Routines::Start(this, BomberRoutines::Escort(this));
    if (CanDropBomb) Routines::Start(this, BomberRoutines::Drops(this));
}

float BomberPlane::EndX() const {
    Vector2 edges = MapEdges();
    return StartLeft ? std::max(rangeMoveX, edges.y + ExitMargin) : std::min(-rangeMoveX, edges.x - ExitMargin);
}

void BomberPlane::Move() {
    crossing_.Kill();
    // Its motor runs while it is about, crossing or only waiting to leave (a hovering ship hums).
    motor_.Start(NameSoundMove);
    if (!CanMove) {
        Finish();
        return;
    }
    crossing_ =
        Tweens::LocalMoveX(transform(), EndX(), timeMove).SetEase(Ease::Linear).OnComplete([this] { Finish(); });
}

// It waits out timeMove, then goes back to its pool.
void BomberPlane::Finish() { Routines::Start(this, BomberRoutines::FinishAfter(this, timeMove)); }

void BomberPlane::StopMotor() { motor_.Stop(); }

void BomberPlane::StartEscort() {
    std::shared_ptr<Template> t = deviceFollow.Get();
    if (!t) return;
    SceneObject* o = GameObjectExtension::Spawn(t, transform()->position());
    auto* escort = o->GetComponent<BomberPlane>();
    if (!escort) {
        GameObjectExtension::Despawn(o);
        return;
    }
    // It comes in behind the bomber: the same edge, the map's bomber height.
    escort->WorldList = WorldList;
    escort->StartLeft = StartLeft;
    escort->SetPosStart();
    escort->Move();
}

void BomberPlane::DropBomb() {
    std::shared_ptr<Template> t = bombPrefab.Get();
    if (_bombDroped >= bombTotal || !t) {
        _isDrop = false;
        return;
    }
    Vector3 at = pivot ? pivot->position() : transform()->position();
    SceneObject* o = GameObjectExtension::Spawn(t, {at.x, at.y, 0});
    if (auto* bomb = o->GetComponent<BaseBombController>()) bomb->SetStatusStartUp();
    // Counted before anything else can look, so a pass never drops more than its total.
    if (++_bombDroped >= bombTotal) _isDrop = false;
}

void BomberPlane::Update() {
    if (!_isDrop) return;
    _timerDrop += Time::deltaTime;
    if (_timerDrop < timeDropBombPerStep) return;
    _timerDrop = 0;
    DropBomb();
}

void BomberPlane::OnDisable() {
    // Taken back early (the battle cleared): nothing of the pass goes on.
    crossing_.Kill();
    _isDrop = false;
    StopMotor();
}

REFLECT(BomberPlane, BaseItemController, FIELD(pivot), FIELD(rangeMoveX), FIELD(timeMove), FIELD(timeDelayDropBomb),
        FIELD(timeDropBombPerStep), FIELD(bombTotal), FIELD(bombPrefab), FIELD(deviceFollow), FIELD(NameSoundMove),
        FIELD(_rangePosYStart), FIELD(CanMove), FIELD(CanDropBomb), FIELD(IsFly), FIELD(StartLeft), METHOD(OnPlanInit),
        METHOD(SetPosStart), METHOD(Move), METHOD(Finish))
