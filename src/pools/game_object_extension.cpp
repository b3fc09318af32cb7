/*
 * Forwards spawn and despawn requests to the registered pool manager, so callers never need to
 * hold one. Effects are looked up in the current resource collections, spawned through the same
 * path and queued for a timed despawn. The two child helpers empty a tree through the pools.
 */
#include "pools/game_object_extension.h"

#include <vector>

#include "pools/pool_manager.h"

PoolManager& GameObjectExtension::Manager() { return PoolManager::GetOrCreate(); }

SceneObject* GameObjectExtension::Spawn(const std::shared_ptr<Template>& prefab, Vector3 worldPosition,
                                        Transform* parent) {
    return Manager().Spawn(prefab, worldPosition, parent, true);
}

void GameObjectExtension::Despawn(SceneObject* obj, bool surpassWarning) {
    Manager().Kill(obj, surpassWarning);
}

SceneObject* GameObjectExtension::SpawnEffect(const std::string& codeName, Vector3 worldPosition, float lifetime,
                                              float scale) {
    const ResourceCollections* c = ResourceCollections::Current();
    std::shared_ptr<Template> fx = c ? c->GetResourceObj(codeName, TypeResourceObj::VFX) : nullptr;
    if (!fx) return nullptr;
    SceneObject* go = Spawn(fx, {worldPosition.x, worldPosition.y, 0});
    if (!go) return nullptr;
    go->transform()->SetLocalScale({scale, scale, scale});
    DespawnDelay(go, lifetime);
    return go;
}

void GameObjectExtension::DespawnDelay(SceneObject* obj, float duration, bool surpassWarning) {
    Manager().KillDelay(obj, duration, surpassWarning);
}

void ExtensionMethods::DespawnPooledChildren(SceneObject* obj) {
    PoolManager* pm = PoolManager::Instance();
    if (!pm || !obj) return;
    // Gathered before any despawn, because Kill moves an instance under its pool's holder and
    // would change the tree during the walk. The Refs let the second loop skip entries that an
    // earlier despawn handler destroyed.
    std::vector<Ref<SceneObject>> pooled;
    obj->VisitHierarchy(true, [&](const SceneObject* o) {
        if (o != obj && pm->PoolOf(o)) pooled.emplace_back(const_cast<SceneObject*>(o));
        return true;
    });
    for (const Ref<SceneObject>& o : pooled)
        if (o) pm->Kill(o.Get());
}

void ExtensionMethods::DestroyAllChildWithPool(Transform* t) {
    while (t && t->childCount() > 0) {
        SceneObject* child = t->GetChild(0)->gameObject();
        // Detaching is what lowers childCount: Kill leaves a switched-off child where it is, so
        // without this step the loop would not end.
        child->transform()->SetParent(nullptr);
        GameObjectExtension::Despawn(child);
    }
}
