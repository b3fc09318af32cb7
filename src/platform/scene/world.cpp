/*
 * Owns the scene objects through root lists, one per scene, and drives their components from
 * waking to destruction. A change of activity flows down a tree to RefreshComponent, which wakes a
 * component and has Activate append it to active_list_ and, before its Start, to pendingStart_.
 * RunStarts drains that queue, and the update passes call only components already started.
 * Deactivate leaves a null hole in the list, so indexes hold during a pass, and Compact closes the
 * holes later. Destruction is queued against now_ or done at once by DestroyNow, which scene loads
 * use as well.
 */
#include "platform/scene/world.h"

#include <algorithm>

#include "platform/base/log.h"

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_.slots())
        if (r) out.push_back(r.get());
    return out;
}

// The persistent scene is held apart from scenes_, so LoadSceneNow can clear that vector without
// touching the surviving roots.
World::World() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
}

World& World::Get() {
    static World* w = new World();  // never torn down: objects may outlive static destruction order
    return *w;
}

void World::Reset() {
    World& w = Get();
    // The last root is asked for anew each time, because destroy hooks may add or remove roots and
    // would upset an iterator.
    auto destroyAll = [&](Scene& s) {
        while (SceneObject* last = s.roots_.last()) w.DestroyNow(last);
    };
    destroyAll(*w.persistent_);
    for (auto& s : w.scenes_) destroyAll(*s);
    w.scenes_.clear();
    w.scenes_.push_back(std::make_unique<Scene>("Untitled"));
    w.active_ = w.scenes_.back().get();
    // The lists are emptied only after the objects are gone: Deactivate still writes to
    // active_list_ through each component's stored slot.
    w.active_list_.clear();
    w.activeCount_ = 0;
    w.holes_ = 0;
    w.pendingStart_.clear();
    w.destroyQueue_.clear();
    w.markedForDestroy_ = 0;
    w.pendingLoads_.clear();
    w.buildDepth_ = 0;
    w.now_ = 0;
}

std::vector<SceneObject*> World::AllRoots() const {
    std::vector<SceneObject*> out = persistent_->GetRootObjects();
    for (auto& s : scenes_)
        for (auto& r : s->roots_.slots())
            if (r) out.push_back(r.get());
    return out;
}

void World::AddRoot(std::unique_ptr<SceneObject> obj, Scene* scene) {
    if (!scene) scene = active_;
    obj->scene_ = scene;
    // RefreshActive takes a null parent to mean a root, whose parent side counts as active.
    obj->transform_.parent_ = nullptr;
    scene->roots_.PushBack(std::move(obj));
}

// Hands ownership to the caller, so dropping the result deletes the object. Null means there was
// no scene or the scene did not hold obj as a root; scene_ is then left alone.
std::unique_ptr<SceneObject> World::DetachRoot(SceneObject* obj) {
    Scene* s = obj->scene_;
    if (!s) return nullptr;
    std::unique_ptr<SceneObject> owned = s->roots_.Take(obj);
    if (owned) obj->scene_ = nullptr;
    return owned;
}

// Moves the whole tree that obj belongs to, since only roots are held by a scene. A root already
// there returns early and keeps its place.
void World::MarkSurvive(SceneObject* obj) {
    SceneObject* root = obj->transform()->root()->gameObject();
    if (root->scene_ == persistent_.get()) return;
    auto owned = DetachRoot(root);
    if (owned) AddRoot(std::move(owned), persistent_.get());
}

// ---- activation ----

void World::OnComponentAttached(Component* c) {
    if (!building()) RefreshComponent(c);
}

void World::RefreshActive(SceneObject* obj) {
    Transform* p = obj->transform_.parent_;
    RefreshActiveUnder(obj, p ? p->owner_->activeInHierarchy_ : true);
}

void World::RefreshActiveUnder(SceneObject* obj, bool parentActive) {
    bool now = parentActive && obj->activeSelf_;
    obj->activeInHierarchy_ = now;
    // Activation goes parent first, deactivation children first, as players of hooks expect. A hook
    // may switch obj itself, so each child and part reads obj's state as it is when its turn comes.
    auto& children = obj->transform_.children_.slots();
    auto& parts = obj->components_;
    if (now) {
        // Hooks may add parts while this runs, so the loop goes by index and reads the size
        // afresh.
        for (size_t i = 0; i < parts.size(); i++) {
            Component* c = parts[i].get();
            // A woken part of a tree switched back on (a pooled spawn) only joins the hooks.
            if (c->awoken_ && c->enabled_ && !c->active_ && obj->activeInHierarchy_ && !building()) Activate(c);
            else RefreshComponent(c);
        }
        for (size_t i = 0; i < children.size(); i++)
            if (SceneObject* c = children[i].get()) RefreshActiveUnder(c, obj->activeInHierarchy_);
    } else {
        for (size_t i = 0; i < children.size(); i++)
            if (SceneObject* c = children[i].get()) RefreshActiveUnder(c, obj->activeInHierarchy_);
        for (size_t i = 0; i < parts.size(); i++) {
            Component* c = parts[i].get();
            if (c->active_ && !obj->activeInHierarchy_ && !building()) Deactivate(c);
            else RefreshComponent(c);
        }
    }
}

// Awake comes the first time the owner is active, even for a disabled component: with enabled_
// false it hears Awake now and OnEnable only once it is enabled.
void World::RefreshComponent(Component* c) {
    SceneObject* o = c->owner_;
    if (!o || building()) return;
    if (!o->activeInHierarchy_) {
        if (c->active_) Deactivate(c);
        return;
    }
    if (!c->awoken_) {
        // Set before the call, so a refresh from inside Awake cannot wake it twice.
        c->awoken_ = true;
        c->Awake();
        if (!c->life_->object || !c->owner_) return;
    }
    // Computed after Awake, which may have switched the component or its owner off, or already
    // activated it through a nested refresh.
    bool want = c->enabled_ && o->activeInHierarchy_;
    if (want && !c->active_) Activate(c);
    else if (!want && c->active_) Deactivate(c);
}

// The bookkeeping is complete before OnEnable runs, so a hook that disables its own component
// finds a valid slot to clear.
void World::Activate(Component* c) {
    c->active_ = true;
    c->activeSlot_ = int(active_list_.size());
    active_list_.push_back(c);
    activeCount_++;
    if (!c->started_) pendingStart_.push_back(Ref<Component>(c));
    c->OnEnable();
}

void World::Deactivate(Component* c) {
    c->active_ = false;
    c->epoch_++;
    if (c->activeSlot_ >= 0) {
        // Nulled rather than erased: erasing would shift later entries, making their activeSlot_
        // wrong and a running pass skip one.
        active_list_[size_t(c->activeSlot_)] = nullptr;
        c->activeSlot_ = -1;
        holes_++;
        activeCount_--;
    }
    c->OnDisable();
    // Compacting at every removal made hiding or destroying a large tree quadratic; once holes
    // are half the list, compacting costs no more than the removals that made them. A short list
    // waits for a few dozen, or a thing switched off and on again would compact it every time.
    constexpr size_t kFewHoles = 64;
    // With 64 holes a list of 127 is compacted (128 > 127), while one of 128 waits for another
    // hole.
    if (!iterating_ && holes_ >= kFewHoles && holes_ * 2 > active_list_.size()) Compact();
}

void World::Compact() {
    if (holes_ == 0 || iterating_) return;
    // Compacting keeps activation order, so hooks run in a stable, deterministic order.
    size_t j = 0;
    for (size_t i = 0; i < active_list_.size(); i++) {
        Component* c = active_list_[i];
        if (!c) continue;
        // j never passes i, so only entries already read are overwritten: [A, null, B] becomes [A,
        // B] and B's slot goes from 2 to 1.
        c->activeSlot_ = int(j);
        active_list_[j++] = c;
    }
    active_list_.resize(j);
    holes_ = 0;
}

// Builds nest, and only the outermost end wakes anything. Roots given to an inner call are
// ignored, so the outermost list must cover them.
void World::EndBuild(const std::vector<SceneObject*>& builtRoots) {
    if (--buildDepth_ > 0) return;
    std::vector<Ref<SceneObject>> refs(builtRoots.begin(), builtRoots.end());
    for (auto& r : refs) {
        if (!r) continue;
        // Collected before any hook runs, as Awake may change the tree. Components attached
        // meanwhile are refreshed by OnComponentAttached, since building() is false by now.
        std::vector<Ref<Component>> comps;
        r->VisitHierarchy(false, [&](const SceneObject* o) {
            for (auto& c : o->components_) comps.emplace_back(c.get());
            return true;
        });
        for (auto& c : comps)
            if (c) RefreshComponent(c.Get());
    }
}

// ---- frame ----

void World::RunStarts() {
    while (!pendingStart_.empty()) {
        // Start may activate more components and so grow pendingStart_; swapping keeps this loop's
        // vector still, and the outer loop starts the newcomers in the same call.
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& r : batch) {
            Component* c = r.Get();
            // A component disabled before its Start is queued again when it is enabled.
            if (!c || c->started_ || !c->active_) continue;
            // Enabling, disabling and enabling again before Start queues a component twice; this
            // mark makes the second entry a no-op.
            c->started_ = true;
            c->Start();
        }
    }
}

// The length is fixed at the start, so components activated by a hook wait for a later pass.
// Entries are read by index because an append may move the storage, and iterating_ holds off
// Compact until the outermost pass ends.
#define SANDBOX_RUN_HOOK(hook)                           \
    iterating_++;                                        \
    for (size_t i = 0, n = active_list_.size(); i < n; i++) { \
        Component* c = active_list_[i];                  \
        if (c && c->started_) c->hook();                 \
    }                                                    \
    iterating_--;                                        \
    Compact();

void World::RunFixedUpdate() { SANDBOX_RUN_HOOK(FixedUpdate) }
void World::RunUpdate() { SANDBOX_RUN_HOOK(Update) }
void World::RunLateUpdate() { SANDBOX_RUN_HOOK(LateUpdate) }
#undef SANDBOX_RUN_HOOK

// ---- destruction ----

void World::QueueDestroy(Object* obj, double at) {
    // With now_ at 10, a time of 10 is marked at once, while 12.5 is only queued and leaves the
    // object unmarked.
    if (at <= now_) {
        obj->destroyQueued_ = true;
        markedForDestroy_++;
    }
    destroyQueue_.push_back({obj->Life(), at});
}

void World::FlushDestroyQueue(double now) {
    now_ = now;
    // Destroy hooks may queue further objects, which the next round takes. The cap ends an endless
    // chain; what is left stays queued for the next flush.
    for (int guard = 0; guard < 16; guard++) {
        std::vector<std::shared_ptr<LifeToken>> due;
        auto it = std::stable_partition(destroyQueue_.begin(), destroyQueue_.end(),
                                        [&](const PendingDestroy& p) { return p.at > now_; });
        for (auto j = it; j != destroyQueue_.end(); ++j) due.push_back(j->life);
        // Due entries leave the queue before any hook runs, because a hook's QueueDestroy may
        // reallocate it.
        destroyQueue_.erase(it, destroyQueue_.end());
        if (due.empty()) break;
        for (auto& life : due)
            if (life->object) DestroyNow(life->object);
    }
    // Recounted rather than decremented, since entries whose time came later were never counted by
    // QueueDestroy.
    markedForDestroy_ = size_t(std::count_if(destroyQueue_.begin(), destroyQueue_.end(),
                                             [&](const PendingDestroy& p) { return p.at <= now_; }));
}

void World::DestroyNow(Object* obj) {
    if (auto* so = dynamic_cast<SceneObject*>(obj)) {
        DestroyObjectTree(so);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) {
        SceneObject* o = c->owner_;
        if (!o) return;
        // OnDisable or OnDestroy may delete the component itself; the reference then turns null
        // and the rest is skipped.
        Ref<Component> keep(c);
        if (c->active_) Deactivate(c);
        if (keep && c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
        if (!keep) return;
        auto& v = o->components_;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == c) {
                // Moved out first, so the destructor runs at the end of this block, when the
                // owner's list no longer holds the component.
                std::unique_ptr<Component> dead = std::move(*it);
                v.erase(it);
                o->stateVersion_++;
                o->NoteHierarchyChange();
                break;
            }
        return;
    }
    if (auto* t = dynamic_cast<Transform*>(obj)) DestroyObjectTree(t->gameObject());
}

void World::DestroyObjectTree(SceneObject* obj) {
    Ref<SceneObject> keep(obj);
    // Children first, so a parent's OnDestroy still sees a consistent (if emptied) hierarchy.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto& c : o->transform_.children_.slots())
            if (c) stack.push_back(c.get());
    }
    // The walk lists parents before children, so reversing puts children first: R with children A
    // and B is visited R, B, A and handled A, B, R.
    std::reverse(order.begin(), order.end());
    std::vector<Ref<Component>> comps;
    for (SceneObject* o : order) {
        // Cleared for the whole tree before the first hook, so a RefreshComponent call from a hook
        // cannot activate a part again.
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) comps.emplace_back(c.get());
    }
    for (auto& c : comps)
        if (c && c->active_) Deactivate(c.Get());
    for (auto& c : comps)
        if (c && c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    if (!keep) return;
    // Read after the hooks, which may have moved obj to another parent.
    Transform* p = obj->transform_.parent_;
    // Dropping the owner's hold deletes the tree, as it does for a root.
    if (p) p->TakeChild(&obj->transform_).reset();
    else DetachRoot(obj).reset();
}

// ---- scenes ----

void World::LoadScene(const std::string& name) {
    // Inside a frame the load waits for the frame's end, so no hook is torn down mid-call.
    if (inFrame_) {
        pendingLoads_.push_back({name, std::make_shared<AsyncOperation>(), 0});
        return;
    }
    LoadSceneNow(name);
}

namespace {
std::vector<std::function<void()>>& LeaveListeners() {
    // Built on first use, so static initializers in other files can join whatever order they run
    // in.
    static std::vector<std::function<void()>> listeners;
    return listeners;
}
}  // namespace

void World::OnSceneLeave(std::function<void()> listener) { LeaveListeners().push_back(std::move(listener)); }

void World::LoadSceneNow(const std::string& name) {
    for (auto& leave : LeaveListeners()) leave();
    for (auto& s : scenes_)
        while (SceneObject* last = s->roots_.last()) DestroyNow(last);
    scenes_.clear();
    scenes_.push_back(std::make_unique<Scene>(name));
    // Set before the loader runs, so roots added without a scene land in the new one.
    active_ = scenes_.back().get();
    if (loader_) loader_(name, *active_);
    else Log::Warning("no scene loader set; scene '" + name + "' is empty");
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // One frame to wait: the first ProcessPendingLoads reports 0.5, the second loads. LoadScene
    // queues with 0 and loads at the first.
    pendingLoads_.push_back({name, op, 1});
    return op;
}

void World::ProcessPendingLoads() {
    std::vector<PendingLoad> due;
    for (auto it = pendingLoads_.begin(); it != pendingLoads_.end();) {
        if (it->framesLeft-- <= 0) {
            due.push_back(*it);
            it = pendingLoads_.erase(it);
        } else {
            it->op->progress = 0.5f;
            ++it;
        }
    }
    // Run from a separate list, because a loader or a completed callback may ask for another load
    // and change pendingLoads_.
    for (auto& l : due) {
        LoadSceneNow(l.name);
        l.op->progress = 1;
        l.op->isDone = true;
        if (l.op->completed) l.op->completed();
    }
}
