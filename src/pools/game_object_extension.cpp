#include "pools/game_object_extension.h"

#include "pools/pool_manager.h"

PoolManager& GameObjectExtension::Manager() { return PoolManager::GetOrCreate(); }

SceneObject* GameObjectExtension::Spawn(const std::shared_ptr<Template>& prefab, Vector3 worldPosition,
                                        Transform* parent) {
    return Manager().Spawn(prefab, worldPosition, parent, true);
}

void GameObjectExtension::Despawn(SceneObject* obj, bool surpassWarning) {
    Manager().Kill(obj, surpassWarning);
}

void GameObjectExtension::DespawnDelay(SceneObject* obj, float duration, bool surpassWarning) {
    Manager().KillDelay(obj, duration, surpassWarning);
}

void ExtensionMethods::DestroyAllChildWithPool(Transform* t) {
    while (t && t->childCount() > 0) {
        SceneObject* child = t->GetChild(0)->gameObject();
        child->transform()->SetParent(nullptr);
        GameObjectExtension::Despawn(child);
    }
}
