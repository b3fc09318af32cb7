/*
 * Parents the storm object to the camera, spawns the visual beneath it, and gives both the same
 * DurationEffect countdown so that they leave together.
 */
#include "items/explosives/snow_dense.h"

#include "platform/render/camera.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "pools/resource_collections.h"
#include "pools/spawn_hooks.h"
#include "util/audio_manager.h"

void Snow_Dense::Use() {
    Camera* cam = CallHook(SpawnHooks::Get().BattleCamera);
    if (!cam) cam = Camera::main();
    if (!cam) return;
    // The camera's children are the record of a running storm. The search comes before this object
    // is parented, and finding another Snow_Dense makes this one despawn before it spawns a visual
    // or plays a sound.
    for (Snow_Dense* other : cam->gameObject()->GetComponentsInChildren<Snow_Dense>())
        if (other != this) {
            GameObjectExtension::Despawn(gameObject());
            return;
        }
    transform()->SetParent(cam->transform(), false);
    transform()->SetLocalPosition({0, 0, 0});
    const ResourceCollections* c = ResourceCollections::Current();
    if (auto fx = c ? c->GetResourceObj(EffectCodename, TypeResourceObj::VFX) : nullptr) {
        SceneObject* snow = GameObjectExtension::Spawn(fx, cam->transform()->position(), transform());
        snow->transform()->SetLocalScale(SizeEffect);
        GameObjectExtension::DespawnDelay(snow, DurationEffect);
    }
    if (AudioManager::Instance) AudioManager::Instance->Play(CodeName);
    // The storm itself goes with its snow, so the next one can fall.
    GameObjectExtension::DespawnDelay(gameObject(), DurationEffect);
}

REFLECT(Snow_Dense, EffectBase)
