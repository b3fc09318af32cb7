#pragma once
// The spawn and despawn verbs the game calls, through the registered pool manager.
#include <memory>
#include <string>

#include "platform/assets/template.h"

class PoolManager;

class GameObjectExtension {
public:
    // An instance of the template at a world position under parent (null: the scene root),
    // switched on. Makes a pool manager when the scene has none.
    static SceneObject* Spawn(const std::shared_ptr<Template>& prefab, Vector3 worldPosition,
                              Transform* parent = nullptr);
    static void Despawn(SceneObject* obj, bool surpassWarning = false);
    // The visual effect of this code name at a world point, uniformly scaled, despawned after
    // `lifetime` seconds; null (and nothing spawned) when no effect has the name.
    static SceneObject* SpawnEffect(const std::string& codeName, Vector3 worldPosition, float lifetime,
                                    float scale = 1);
    static void DespawnDelay(SceneObject* obj, float duration, bool surpassWarning = false);
    // The registered manager, made on a new object of the active scene when there is none.
    static PoolManager& Manager();
};

namespace ExtensionMethods {
// Despawns every child of t: each is first moved to the scene root.
void DestroyAllChildWithPool(Transform* t);
// Takes back to their pools the things the pools handed out that hang anywhere below obj (fire
// on a unit, projectiles stuck in it), so destroying obj does not destroy them with it.
void DespawnPooledChildren(SceneObject* obj);
}  // namespace ExtensionMethods
