/*
 * Each bomb here replaces some steps of the base sequence of arming, ExplodenFinish, Active,
 * ItemImpact and SetBombDespawn. The charge swaps contact for a timer, the drill counts the blocks
 * it enters, and the air burst watches its height and releases children as it despawns. The fire
 * bomb changes Active alone, and the meteorite adds its wave and debris in ExplodenFinish. Their
 * SetStatusStartUp overrides call the base first, which sets IsLife, and then reset what the last
 * life left changed.
 */
#include "items/explosives/bomb_kinds.h"

#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/time/routine.h"
#include "pools/game_object_extension.h"
#include "util/audio_manager.h"

void BombDamePerTime::OnInit(const std::vector<Vector3>& currentScreenPos) {
    BaseItemController::OnInit(currentScreenPos);
    // Takes the tapped height as well as x, unlike the base, which starts from DropHeight.
    if (!WorldList.empty()) transform()->SetPosition({WorldList[0].x, WorldList[0].y, 1});
    SetStatusStartUp();
}

void BombDamePerTime::SetStatusStartUp() {
    BaseBombController::SetStatusStartUp();
    // A charge that stuck in its last life comes back loose.
    if (auto* rb = GetComponent<RigidBody>(); rb && StickOnContact) rb->SetBodyType(RigidBodyType::Dynamic);
    if (FuseSeconds <= 0) return;
    // The routine stops with the charge when it goes back to its pool first.
    Routines::Start(this, [](BombDamePerTime* self, float fuse) -> Routine {
        co_await Wait(fuse);
        if (self->IsLife) self->Detonate();
    }(this, FuseSeconds));
}

void BombDamePerTime::OnCollisionBegin(const Collision&) {
    if (!IsLife || !StickOnContact) return;
    if (auto* rb = GetComponent<RigidBody>()) {
        // The charge stops where it touched. IsLife stays true, so a running fuse still sets it
        // off.
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        rb->SetBodyType(RigidBodyType::Kinematic);
    }
}

void BombUnImmediately::SetStatusStartUp() {
    BaseBombController::SetStatusStartUp();
    // As a trigger it passes through blocks, and they are counted in OnTriggerBegin; ordinary
    // contacts are ignored.
    if (col) col->SetTrigger(true);
    _blockAtagetTotal = 0;
}

void BombUnImmediately::OnTriggerBegin(Collider* other) {
    if (!IsLife || !other) return;
    if (other->gameObject()->CompareTag("BlockDontDes")) ExplodenFinish();
    else Punch();
}

void BombUnImmediately::Punch() {
    _blockAtagetTotal++;
    // With a BlockToExplodeTotal of 3, blocks 1 and 2 get the RangePunch blast and block 3 the
    // full one. A total of 0 or 1 gives the full blast at once.
    if (BlockToExplodeTotal > float(_blockAtagetTotal)) {
        // Drilling on needs typeBomb to be UnImmediately; otherwise Active would despawn the bomb
        // at its first block.
        Active(float(RangePunch));
    } else {
        Active(RangeExplosion);
        ExplodenFinish();
    }
}

void BombUnImmediately::ExplodenFinish() {
    // Active may already have despawned the bomb through ItemImpact; this keeps it from being
    // despawned twice.
    if (!IsLife) return;
    IsLife = false;
    currentPos = transform()->position();
    ShowImpact();
    if (AudioManager::Instance) AudioManager::Instance->Stop(NameSoundSpawn);
    GameObjectExtension::Despawn(gameObject());
}

void BombsExplodeInAir::SetStatusStartUp() {
    BaseBombController::SetStatusStartUp();
    _canSpawnBombChild = true;
}

void BombsExplodeInAir::Update() {
    if (!_canSpawnBombChild || !IsLife || transform()->position().y >= LimitedAltitude) return;
    _canSpawnBombChild = false;
    currentPos = transform()->position();
    // Skips Active, so an air burst deals no blast of its own. The children come out through
    // SetBombDespawn.
    ItemImpact();
}

void BombsExplodeInAir::SetBombDespawn() {
    _canSpawnBombChild = false;
    IsLife = false;
    SpawnChild();
    GameObjectExtension::Despawn(gameObject());
}

void BombsExplodeInAir::SpawnChild() {
    if (!ChildBombs) return;
    for (int i = 0; i < ChillBombsTotal; i++) {
        Vector2 p = Random::InsideUnitCircle() * explosionRadius;
        SceneObject* child = GameObjectExtension::Spawn(ChildBombs.Get(), currentPos + Vector3(p.x, p.y, 0));
        if (auto* bomb = child->GetComponent<BaseBombController>()) {
            // Arming sets _canSpawnBombChild, so the flag can only be cleared after this call.
            bomb->SetStatusStartUp();
            // A child never bursts in the air itself, or bomblets would multiply every frame.
            if (auto* burst = dynamic_cast<BombsExplodeInAir*>(bomb)) burst->_canSpawnBombChild = false;
        }
        if (auto* rb = child->GetComponent<RigidBody>()) {
            Vector2 d = rb->position() - Vector2(currentPos.x, currentPos.y);
            // Pushes the child away from the burst point; one lying exactly on it has no direction
            // and gets no push.
            if (d.Magnitude() > 1e-5f) rb->AddForce(d.Normalized() * explosionForce, ForceMode::Force);
        }
    }
}

void GasolineBomb::Active(float) {
    currentPos = transform()->position();
    // Range is ignored: RangeBurn sets the reach, no blast is applied, and the bomb is despawned
    // whatever its typeBomb.
    Burn(RangeBurn, DameBurn);
    ItemImpact();
}

void Meteorite::SetStatusStartUp() {
    BaseBombController::SetStatusStartUp();
    if (Visual) Visual->SetActive(true);
}

void Meteorite::ExplodenFinish() {
    // Detonate calls this before Active sets currentPos, so the position is taken from the
    // transform.
    Vector3 at = transform()->position();
    SpawnShockWave(Explosion, at);
    if (Chuck)
        for (int i = 0; i < ChuckTotal; i++) {
            Vector2 dir = Random::InsideUnitCircle();
            // Debris starts above the centre: a draw of (0.6, -0.4) gives an offset of (0.3, 0.9).
            // The push below always points upward, at most 45 degrees from vertical.
            SceneObject* bit = GameObjectExtension::Spawn(Chuck.Get(), at + Vector3(dir.x * 0.5f, 0.5f + std::fabs(dir.y), 0));
            if (auto* rb = bit->GetComponent<RigidBody>())
                rb->AddForce(Vector2(dir.x, 1.0f).Normalized() * ChuckForce, ForceMode::Force);
        }
    BaseBombController::ExplodenFinish();
    if (Visual) Visual->SetActive(false);
}

REFLECT(BombDamePerTime, BaseBombController, FIELD(FuseSeconds), FIELD(StickOnContact))
REFLECT(BombUnImmediately, BaseBombController, METHOD(Punch))
REFLECT(BombsExplodeInAir, BaseBombController, FIELD(ChildBombs), FIELD(ChillBombsTotal), FIELD(LimitedAltitude),
        FIELD(explosionRadius), FIELD(explosionForce))
REFLECT(GasolineBomb, BaseBombController)
REFLECT(Meteorite, BaseBombController, FIELD(Chuck), FIELD(Visual), FIELD(Explosion), FIELD(ChuckTotal), FIELD(ChuckForce))
