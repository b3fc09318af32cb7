#pragma once
// The spawn pools: one Pool per template, delayed despawns and the warm-up of the loading scene.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pools/pool.h"
#include "pools/resource_collections.h"
#include "platform/scene/event_list.h"
#include "platform/time/routine.h"
#include "util/manager_instance.h"

// A (code name, count) pair of the warm-up lists.
struct DictionaryOfStringAndInt {
    std::string key;
    int value = 0;
};

// A pending delayed despawn.
struct DeSpamDelay {
    Ref<SceneObject> obj;
    float duration = 0;
    float currentDuration = 0;
    bool surpassWarning = false;
};

// What a typed spawn hands back: the instance and its component of type T on the root, if any.
template <typename T> struct DataPool {
    Ref<SceneObject> Go;
    Ref<T> MainScript;
    bool IsItemCanTake = false;
};

class PoolManager : public Component {
public:
    // The registered manager (the first one to wake, or the first one spawned through), or null.
    static PoolManager* Instance() { return instance.Get(); }
    // The registered manager, or a new one on an object of its own: the spawn verbs are called
    // from every scene and would otherwise lose a spawn where no manager was placed.
    static PoolManager& GetOrCreate() { return *instance.GetOrCreate("PoolManager"); }

    std::vector<DictionaryOfStringAndInt> DataPrefabsLoading;  // general templates, warmed first
    std::vector<DictionaryOfStringAndInt> DataPrefabsItem;     // item templates, warmed on request
    std::vector<DictionaryOfStringAndInt> DataPrefabsVFS;      // effect templates, warmed second
    std::vector<DeSpamDelay> deSpamDelays;
    std::vector<Ref<SceneObject>> raw;  // what the current warm-up pair spawned

    // Spawns an instance at a world position under parent (null: the scene root); a null
    // template spawns nothing and gives null.
    SceneObject* Spawn(const std::shared_ptr<Template>& prefab, Vector3 position, Transform* parent,
                       bool isActive = true);
    template <typename T>
    DataPool<T> SpawnSpecial(const std::shared_ptr<Template>& prefab, Vector3 position, Transform* parent,
                             bool isActive = true) {
        DataPool<T> d;
        SceneObject* go = Spawn(prefab, position, parent, isActive);
        d.Go.Reset(go);
        if (go) d.MainScript.Reset(go->GetComponent<T>());
        return d;
    }
    // Takes an instance back into its pool; an object no pool handed out is destroyed.
    // Absent or switched-off objects are left alone.
    void Kill(SceneObject* obj, bool surpassWarning = false);
    // Takes the instance back once `time` seconds of game time have passed. An earlier despawn
    // of the instance drops the request, so it never cuts short the instance's next use.
    void KillDelay(SceneObject* obj, float time, bool surpassWarning = false);

    // Whether the pools have made at least as many instances as DataPrefabsLoading asks for.
    bool FinishLoading() const;
    // Warm-up phases: general list, then effects (started by the first); items on request.
    Routine LoadPoolStart();
    Routine LoadPoolVFX();
    Routine LoadPoolItem();
    // Told FinishLoading() when the loading warm-up is over (the loading screen listens).
    static inline EventList<bool> OnPoolLoadDone;

    // The pool of a template, or null before its first spawn.
    Pool* FindPool(const Template* prefab) const;
    // The pool whose instance in use obj is, or null.
    Pool* PoolOf(const SceneObject* obj);
    // Pools in the order they were created.
    const std::vector<std::unique_ptr<Pool>>& currentPools() const { return pools_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline FirstInstance<PoolManager> instance;
    Routine WarmUp(const std::vector<DictionaryOfStringAndInt>* list, TypeResourceObj kind);
    Pool* PoolFor(const std::shared_ptr<Template>& prefab);
    std::vector<std::unique_ptr<Pool>> pools_;
    std::unordered_map<const Template*, Pool*> byTemplate_;
    // By instance id, the pool each instance despawned so far came from (an instance never changes
    // pools), so a despawn asks one pool and not every one.
    struct Owner {
        Pool* pool = nullptr;
        Ref<SceneObject> instance;
    };
    std::unordered_map<int, Owner> owners_;
    size_t forgetOwnersAt_ = 64;
};
