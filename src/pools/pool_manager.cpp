/*
 * Routes each spawn to the pool of its template and each despawn back to the pool that handed the
 * instance out. Start launches the warm-up: the general list, then the effects, then
 * OnPoolLoadDone. Update counts down delayed despawns, which end in the same Kill as direct ones.
 */
#include "pools/pool_manager.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/resets.h"
#include "platform/time/time.h"

// Only the first manager keeps pools; a later one is removed with its object (and never warms up).
void PoolManager::Awake() { instance.Claim(this); }

void PoolManager::OnDestroy() { instance.Release(this); }

void PoolManager::Start() {
    Routines::Start(this, LoadPoolStart());
}

Pool* PoolManager::FindPool(const Template* prefab) const {
    auto it = byTemplate_.find(prefab);
    return it == byTemplate_.end() ? nullptr : it->second;
}

Pool* PoolManager::PoolFor(const std::shared_ptr<Template>& prefab) {
    Pool* pool = FindPool(prefab.get());
    if (!pool) {
        // Pools are held by unique_ptr, so the raw pointers in byTemplate_ and owners_ survive
        // growth of pools_. The pool also shares ownership of its template, so the address used as
        // key cannot be reused by another one.
        pools_.push_back(std::make_unique<Pool>(prefab, nullptr, 0));
        pool = pools_.back().get();
        byTemplate_[prefab.get()] = pool;
    }
    // The holder goes with the manager's object; one destroyed on its own is made again.
    if (!pool->holder()) pool->SetHolder(SceneObject::Create(prefab->name(), transform())->transform());
    return pool;
}

SceneObject* PoolManager::Spawn(const std::shared_ptr<Template>& prefab, Vector3 position, Transform* parent,
                                bool isActive) {
    if (!instance) instance.Claim(this);
    if (!prefab) {
        Log::Warning("a spawn without a template was ignored");
        return nullptr;
    }
    return PoolFor(prefab)->Spawn(position, parent, isActive);
}

Pool* PoolManager::PoolOf(const SceneObject* obj) {
    if (!obj) return nullptr;
    auto it = owners_.find(obj->GetInstanceID());
    // A known owner still has to confirm the instance is in use, since the entry stays while the
    // instance is idle.
    if (it != owners_.end()) return it->second.pool->InUse(obj) ? it->second.pool : nullptr;
    for (auto& pool : pools_)
        if (pool->InUse(obj)) {
            // Entries of destroyed instances are swept only when the map reaches the threshold,
            // which then becomes twice the survivors but at least 64: 40 survivors give 80, 10
            // give 64.
            if (owners_.size() >= forgetOwnersAt_) {
                std::erase_if(owners_, [](const auto& entry) { return !entry.second.instance; });
                forgetOwnersAt_ = std::max<size_t>(64, owners_.size() * 2);
            }
            owners_[obj->GetInstanceID()] = {pool.get(), Ref<SceneObject>(const_cast<SceneObject*>(obj))};
            return pool.get();
        }
    return nullptr;
}

void PoolManager::Kill(SceneObject* obj, bool) {
    if (!obj || !obj->activeSelf()) return;
    // Pending requests are cleared, not erased, because Update may be walking this list by index;
    // it erases the cleared ones itself.
    for (auto& d : deSpamDelays)
        if (d.obj.Get() == obj) d.obj.Reset();
    if (Pool* pool = PoolOf(obj)) {
        // The instance is about to be parked under the holder, so a destroyed holder is replaced
        // first.
        if (!pool->holder()) PoolFor(pool->Prefab());
        pool->Kill(obj);
        return;
    }
    Destroy(obj);
}

void PoolManager::KillDelay(SceneObject* obj, float time, bool surpassWarning) {
    if (!obj || !obj->activeSelf()) return;
    deSpamDelays.push_back({Ref<SceneObject>(obj), time, 0, surpassWarning});
}

void PoolManager::Update() {
    if (deSpamDelays.empty()) return;
    // Despawn handlers may add requests (appended, first counted next frame) or drop them
    // (their object is cleared), so the walk goes by index over the entries present now.
    const size_t n = deSpamDelays.size();
    for (size_t i = 0; i < n; i++) {
        if (!deSpamDelays[i].obj) continue;
        deSpamDelays[i].currentDuration += Time::deltaTime;
        // With a duration of 0.5 and frames of 0.2 the sum goes 0.2, 0.4, 0.6, so the third update
        // despawns.
        if (deSpamDelays[i].duration <= deSpamDelays[i].currentDuration) {
            // Copied out because a despawn handler may append a request and reallocate the vector.
            Ref<SceneObject> obj = deSpamDelays[i].obj;
            deSpamDelays[i].obj.Reset();
            Kill(obj.Get());
        }
    }
    std::erase_if(deSpamDelays, [](const DeSpamDelay& d) { return !d.obj; });
}

// Compares totals, not single templates: a list asking for 5 and 3 is met by pools that made 6 and
// 2. An empty list is met at once.
bool PoolManager::FinishLoading() const {
    long long wanted = 0, made = 0;
    for (auto& p : DataPrefabsLoading) wanted += p.value;
    for (auto& pool : pools_) made += pool->Count();
    return made >= wanted;
}

Routine PoolManager::WarmUp(const std::vector<DictionaryOfStringAndInt>* list, TypeResourceObj kind) {
    for (size_t i = 0; i < list->size(); i++) {
        raw.clear();
        co_await EndOfFrame();
        // The list may have become shorter during the wait.
        if (i >= list->size()) break;
        const DictionaryOfStringAndInt pair = (*list)[i];
        const ResourceCollections* collections = ResourceCollections::Current();
        std::shared_ptr<Template> prefab = collections ? collections->GetResourceObj(pair.key, kind) : nullptr;
        if (!prefab) continue;
        co_await EndOfFrame();
        // The whole count is spawned before anything is killed; killing one by one would hand the
        // same idle instance out again. They are switched on because Kill ignores switched-off
        // objects.
        for (int k = 0; k < pair.value; k++) raw.emplace_back(Spawn(prefab, {}, nullptr, true));
        co_await EndOfFrame();
        const std::vector<Ref<SceneObject>> spawned = raw;
        for (auto& o : spawned) Kill(o.Get());
    }
}

Routine PoolManager::LoadPoolStart() {
    co_await WarmUp(&DataPrefabsLoading, TypeResourceObj::NONE);
    Routines::Start(this, LoadPoolVFX());
}

Routine PoolManager::LoadPoolVFX() {
    co_await WarmUp(&DataPrefabsVFS, TypeResourceObj::VFX);
    // Names without a template are skipped in the warm-up, so listeners may be told false.
    OnPoolLoadDone.Invoke(FinishLoading());
}

Routine PoolManager::LoadPoolItem() { co_await WarmUp(&DataPrefabsItem, TypeResourceObj::ITEM); }

REFLECT_STRUCT(DictionaryOfStringAndInt, FIELD(key), FIELD(value))
REFLECT(PoolManager, Component, FIELD(DataPrefabsLoading), FIELD(DataPrefabsItem), FIELD(DataPrefabsVFS))

namespace {
[[maybe_unused]] const bool kResetJoined = Resets::Join("warm-up listeners", [] { PoolManager::OnPoolLoadDone.RemoveAllListeners(); });
}  // namespace
