/*
 * Splits a falling shell into two halves and a shower of bomblets. Update looks for ground below
 * and a contact serves as fallback; both lead to Spawn, where IsLife allows one split per drop.
 * Spawn bypasses Active, so the shell applies no blast itself, and the bomblets are armed as bombs
 * of their own.
 */
#include "items/explosives/cluster_bomb.h"

#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "util/extension_physics.h"

void ClusterBomb::SetStatusStartUp() {
    BaseBombController::SetStatusStartUp();
    // Undoes what Spawn left behind, as a pooled shell returns with its visual hidden and its
    // collider off.
    if (PhanTach) PhanTach->SetActive(false);
    if (Visual) Visual->SetActive(true);
    if (col) col->SetEnabled(true);
}

void ClusterBomb::Update() {
    if (IsLife && Physics::Raycast(transform()->position(), {0, -1}, SplitHeight, layerCell)) Spawn();
}

void ClusterBomb::OnCollisionBegin(const Collision&) {
    if (IsLife) Spawn();
}

void ClusterBomb::ThrowShell(Vector3 at) {
    // Emptied even when there is no Shell, so bomblets are not paired with halves from an earlier
    // drop.
    m_Rigidbodies.clear();
    if (!Shell) return;
    for (float side : {-1.0f, 1.0f}) {
        SceneObject* half = GameObjectExtension::Spawn(Shell.Get(), at + Vector3(side * 0.2f, 0, 0));
        GameObjectExtension::DespawnDelay(half, ShellSeconds);
        if (auto* c = half->GetComponent<Collider>()) m_Rigidbodies.emplace_back(c);
    }
    for (const Ref<Collider>& c : m_Rigidbodies)
        if (RigidBody* rb = c ? c->attachedRigidbody() : nullptr)
            ExtensionPhysics::AddExplosionForce(rb, powerForce, Vector2(at), ShellLift, ForceMode::Impulse);
}

void ClusterBomb::Spawn() {
    if (!IsLife) return;
    IsLife = false;
    currentPos = transform()->position();
    ExplodenFinish();
    if (Visual) Visual->SetActive(false);
    if (PhanTach) PhanTach->SetActive(true);
    if (col) col->SetEnabled(false);
    ShowImpact();
    ThrowShell(currentPos);
    for (int i = 0; Projectile && i < vollum; i++) {
        // Around (10, 20) with a range of 1, x falls between 9 and 11 and y between 19 and 21.
        Vector3 at{Random::Range(currentPos.x - range, currentPos.x + range),
                   Random::Range(currentPos.y - range, currentPos.y + range), 0};
        SceneObject* bomblet = GameObjectExtension::Spawn(Projectile.Get(), at);
        if (auto* rb = bomblet->GetComponent<RigidBody>()) rb->SetGravityScale(Random::Range(MinGravity, MaxGravity));
        // Bomblets start among the halves and would otherwise go off against them.
        if (auto* c = bomblet->GetComponent<Collider>())
            for (const Ref<Collider>& shell : m_Rigidbodies)
                if (shell) Physics::IgnoreCollision(c, shell.Get());
        if (auto* b = bomblet->GetComponent<BaseBombController>()) b->SetStatusStartUp();
    }
    // The shell stays briefly so that the PhanTach burst can be seen.
    GameObjectExtension::DespawnDelay(gameObject(), BurstSeconds);
}

REFLECT(ClusterBomb, BaseBombController, FIELD(PhanTach), FIELD(Visual), FIELD(Shell), FIELD(powerForce),
        FIELD(Projectile), FIELD(vollum), FIELD(range), FIELD(SplitHeight), METHOD(Spawn))
