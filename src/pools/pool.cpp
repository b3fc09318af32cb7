#include "pools/pool.h"

#include <algorithm>
#include <string>

#include "pools/base_item_controller.h"
#include "pools/pool_object.h"
#include "platform/scene/world.h"

namespace {
// Dead or about to die at the frame's end: such an instance must not go back into play.
bool Usable(const Ref<SceneObject>& r) { return r && !r->IsDestroyQueued(); }

}  // namespace

Pool::Pool(std::shared_ptr<Template> prefab, Transform* holder, int initialPoolsize)
    : initialPoolsize(initialPoolsize), prefab_(std::move(prefab)), holder_(holder) {
    for (int i = 0; i < initialPoolsize; i++) Park(MakeInstance());
}

SceneObject* Pool::MakeInstance() {
    ForgetDestroyed();
    SceneObject* obj = prefab_->Instantiate();
    obj->SetName(obj->name() + std::to_string(count_));
    count_++;
    SendEvent(obj, PoolEvent::Create);
    return obj;
}

void Pool::Park(SceneObject* obj) {
    // Its pose waits as it was: a spawn places it anew, and each pose change re-marks the tree.
    obj->transform()->SetParent(holder_.Get(), false);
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

const Pool::Listeners& Pool::ListenersOf(SceneObject* obj) {
    Listeners& l = listeners_[obj->GetInstanceID()];
    if (l.parts && l.version == obj->hierarchyVersion()) return l;
    auto parts = std::make_shared<std::vector<Ref<Component>>>();
    // Switched-off parts too: whether each one hears is asked when its turn comes.
    obj->VisitHierarchy(true, [&](const SceneObject* o) {
        for (auto& c : o->components())
            if (ComponentAs<IPoolObject>(c.get())) parts->emplace_back(c.get());
        return true;
    });
    l.instance.Reset(obj);
    l.version = obj->hierarchyVersion();
    l.parts = std::move(parts);
    return l;
}

void Pool::ForgetDestroyed() {
    if (listeners_.size() < forgetAt_) return;
    std::erase_if(listeners_, [](const auto& entry) { return !entry.second.instance; });
    forgetAt_ = std::max<size_t>(16, listeners_.size() * 2);
}

void Pool::SendEvent(SceneObject* obj, PoolEvent e) {
    // A listener may spawn, despawn or change the tree in turn: the walk keeps the list it began.
    const Listeners& l = ListenersOf(obj);
    if (l.parts->empty()) return;
    const std::shared_ptr<const std::vector<Ref<Component>>> targets = l.parts;
    for (auto& r : *targets) {
        if (!r || !r->isActiveAndEnabled()) continue;
        auto* p = ComponentAs<IPoolObject>(r.Get());
        switch (e) {
            case PoolEvent::Spawn: p->OnSpawn(); break;
            case PoolEvent::Despawn: p->OnDespawn(); break;
            case PoolEvent::Create: p->OnCreated(); break;
        }
    }
}
