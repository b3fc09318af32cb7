#pragma once
// One pool per template: a stack of idle instances and the list of instances in use.
//
// Instances destroyed behind the pool's back (clearing the battle destroys outright, and so does
// a dead unit's removal) are never handed out again: the idle stack drops dead entries and
// entries already queued for destruction as they come to its top, and the list in use forgets
// dead entries as it squeezes out the places of instances taken back.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/assets/template.h"
#include "util/registration_list.h"

class Pool {
public:
    enum class PoolEvent { Spawn = 0, Despawn = 1, Create = 2 };

    // holder: the transform idle instances wait under; initialPoolsize instances are made at once.
    Pool(std::shared_ptr<Template> prefab, Transform* holder, int initialPoolsize = 0);

    const std::shared_ptr<Template>& Prefab() const { return prefab_; }
    // Instances made so far: the running number of the next one.
    int Count() const { return count_; }
    Transform* holder() const { return holder_.Get(); }
    void SetHolder(Transform* h) { holder_.Reset(h); }

    // Takes the idle instance despawned last (or makes one), places it and switches it as asked.
    SceneObject* Spawn(Vector3 position, Transform* parent, bool isActive);
    bool InUse(const SceneObject* obj) const;
    // Takes an instance in use back: told OnDespawn, parked under the holder, switched off.
    void Kill(SceneObject* obj);

    const int initialPoolsize;
    std::vector<Ref<SceneObject>> pooledInstances;  // a stack: the back is its top
    RegistrationList<SceneObject> activeInstances;  // in spawn order

private:
    // The components of an instance's tree that implement IPoolObject, in hierarchy order, as
    // gathered at the tree's hierarchy version (a listener may change the tree, so a walk over
    // them holds its own share of the list).
    struct Listeners {
        Ref<SceneObject> instance;
        uint64_t version = 0;
        std::shared_ptr<const std::vector<Ref<Component>>> parts;
    };
    SceneObject* MakeInstance();
    void Park(SceneObject* obj);
    // Tells every active component of obj's tree that implements IPoolObject, in hierarchy order;
    // only what is active when its turn comes hears the call.
    void SendEvent(SceneObject* obj, PoolEvent e);
    const Listeners& ListenersOf(SceneObject* obj);
    // Drops the lists of instances that were destroyed, once they could be half of them.
    void ForgetDestroyed();
    std::shared_ptr<Template> prefab_;
    Ref<Transform> holder_;
    int count_ = 0;
    std::unordered_map<int, Listeners> listeners_;  // by instance id
    size_t forgetAt_ = 16;
};
