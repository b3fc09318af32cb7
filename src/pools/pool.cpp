#include "pools/pool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "pools/base_item_controller.h"
#include "pools/pool_object.h"
#include "platform/base/scratch.h"
#include "platform/scene/world.h"

namespace {
// Dead or about to die at the frame's end: such an instance must not go back into play.
bool Usable(const Ref<SceneObject>& r) { return r && !r->IsDestroyQueued(); }

// Whether a component's type implements the pool interface, remembered per type in a small
// direct-mapped table: a sideways cast costs far more, and most components are not pool-aware.
bool IsPoolAware(const Component* c) {
    struct Slot {
        const std::type_info* type = nullptr;
        bool aware = false;
    };
    static std::array<Slot, 256> known;
    const std::type_info* t = &typeid(*c);
    Slot& s = known[(reinterpret_cast<uintptr_t>(t) >> 4) % known.size()];
    if (s.type != t) s = {t, dynamic_cast<const IPoolObject*>(c) != nullptr};
    return s.aware;
}
}  // namespace

Pool::Pool(std::shared_ptr<Template> prefab, Transform* holder, int initialPoolsize)
    : initialPoolsize(initialPoolsize), prefab_(std::move(prefab)), holder_(holder) {
    for (int i = 0; i < initialPoolsize; i++) Park(MakeInstance());
}

SceneObject* Pool::MakeInstance() {
    SceneObject* obj = prefab_->Instantiate();
    obj->SetName(obj->name() + std::to_string(count_));
    count_++;
    SendEvent(obj, PoolEvent::Create);
    return obj;
}

void Pool::Park(SceneObject* obj) {
    Transform* t = obj->transform();
    t->SetParent(holder_.Get(), false);
    // Each pose change re-marks the whole hierarchy: change only what differs.
    if (t->localPosition() != Vector3{}) t->SetLocalPosition({});
    if (t->localScale() != Vector3{1, 1, 1}) t->SetLocalScale({1, 1, 1});
    if (t->localEulerAngles() != Vector3{}) t->SetLocalEulerAngles({});
    pooledInstances.emplace_back(obj);
    obj->SetActive(false);
}

SceneObject* Pool::Spawn(Vector3 position, Transform* parent, bool isActive) {
    while (!pooledInstances.empty() && !Usable(pooledInstances.back())) pooledInstances.pop_back();
    if (pooledInstances.empty()) pooledInstances.emplace_back(MakeInstance());
    Ref<SceneObject> top = std::move(pooledInstances.back());
    pooledInstances.pop_back();
    SceneObject* obj = top.Get();

    Transform* t = obj->transform();
    t->SetParent(parent, false);
    if (!parent) {
        // Idle instances wait under the manager, which may live in a scene that survives loads;
        // a spawned thing belongs to the scene being played.
        World& w = World::Get();
        if (obj->scene() != w.activeScene()) w.AddRoot(w.DetachRoot(obj), w.activeScene());
    }
    t->SetPosition(position);
    if (t->eulerAngles() != prefab_->root().rotation) t->SetEulerAngles(prefab_->root().rotation);
    if (t->localScale() != Vector3{1, 1, 1}) t->SetLocalScale({1, 1, 1});
    if (obj->activeSelf() != isActive) obj->SetActive(isActive);
    activeInstances.Add(obj);
    if (auto* thing = obj->GetComponent<BaseItemController>()) thing->spawnSerial++;
    SendEvent(obj, PoolEvent::Spawn);
    return obj;
}

bool Pool::InUse(const SceneObject* obj) const { return activeInstances.Contains(obj); }

void Pool::Kill(SceneObject* obj) {
    Ref<SceneObject> keep(obj);
    SendEvent(obj, PoolEvent::Despawn);
    activeInstances.Remove(obj);
    // A despawn handler may have destroyed its own instance.
    if (keep) Park(obj);
}

void Pool::SendEvent(SceneObject* obj, PoolEvent e) {
    // A listener may spawn or despawn in turn: the list is gathered first, in a kept one.
    ScratchLease<std::vector<Ref<Component>>> scratch;
    std::vector<Ref<Component>>& targets = scratch.get();
    obj->VisitHierarchy(false, [&](const SceneObject* o) {
        for (auto& c : o->components())
            if (IsPoolAware(c.get())) targets.emplace_back(c.get());
        return true;
    });
    for (auto& r : targets) {
        // Only what is active when its turn comes hears the event.
        if (!r || !r->isActiveAndEnabled()) continue;
        auto* p = dynamic_cast<IPoolObject*>(r.Get());
        switch (e) {
            case PoolEvent::Spawn: p->OnSpawn(); break;
            case PoolEvent::Despawn: p->OnDespawn(); break;
            case PoolEvent::Create: p->OnCreated(); break;
        }
    }
}
