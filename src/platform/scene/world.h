#pragma once
// Scenes and the world that owns every object: activation bookkeeping, hook dispatch,
// the destroy queue and scene loading.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/object.h"

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const OwnedObjects& roots() const { return roots_; }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class World;
    friend class Transform;
    std::string name_;
    OwnedObjects roots_;
};

// What a scene load reports; done one frame after it was asked.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    std::function<void()> completed;
};

class World {
public:
    static World& Get();
    // Destroys every object and scene (tests start from here).
    static void Reset();

    Scene* activeScene() const { return active_; }
    Scene* persistentScene() const { return persistent_.get(); }

    // Loads a scene by name: every root not marked to survive is destroyed, then the loader
    // fills the new scene. The loader is set by the template layer.
    using SceneLoader = std::function<void(const std::string& name, Scene& into)>;
    void SetSceneLoader(SceneLoader l) { loader_ = std::move(l); }
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Called before every scene load, ahead of the old scene's objects going (the store lands its
    // writes there). Joined once, from a static initializer; kept for the whole process.
    static void OnSceneLeave(std::function<void()> listener);
    // True while a template or scene is being built: hooks wait until it is complete.
    bool building() const { return buildDepth_ > 0; }
    void BeginBuild() { buildDepth_++; }
    // Ends a build; at depth 0 the given roots hear Awake/OnEnable.
    void EndBuild(const std::vector<SceneObject*>& builtRoots);

    // Engine loop entry points (called by Engine::Frame).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyQueue(double now);
    void ProcessPendingLoads();

    // Components hearing hooks now, in activation order (nulls are removed slots).
    const std::vector<Component*>& activeComponents() const { return active_list_; }
    size_t activeCount() const { return activeCount_; }
    // Every live scene object (roots and their descendants), for dumps and finds.
    std::vector<SceneObject*> AllRoots() const;

    // Internal bookkeeping used by SceneObject/Component.
    void AddRoot(std::unique_ptr<SceneObject> obj, Scene* scene);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* obj);
    void OnComponentAttached(Component* c);
    void RefreshActive(SceneObject* obj);
    void RefreshComponent(Component* c);
    void QueueDestroy(Object* obj, double at);
    // True while an object asked to go at once waits for the end of the frame (IsDestroyQueued);
    // systems that check many objects for that skip the checks otherwise.
    bool destroyPending() const { return markedForDestroy_ > 0; }
    void DestroyNow(Object* obj);
    void MarkSurvive(SceneObject* obj);
    double now() const { return now_; }
    void SetInFrame(bool f) { inFrame_ = f; }
    bool inFrame() const { return inFrame_; }
    void SetClock(double t) { now_ = t; }

private:
    void LoadSceneNow(const std::string& name);
    World();
    // Refreshes obj's tree below a parent whose activity in the hierarchy is given.
    void RefreshActiveUnder(SceneObject* obj, bool parentActive);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void DestroyObjectTree(SceneObject* obj);
    void Compact();
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::unique_ptr<Scene> persistent_;
    SceneLoader loader_;
    int buildDepth_ = 0;
    std::vector<Component*> active_list_;
    size_t activeCount_ = 0;
    size_t holes_ = 0;
    int iterating_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    struct PendingDestroy {
        std::shared_ptr<LifeToken> life;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue_;
    size_t markedForDestroy_ = 0;
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
    };
    std::vector<PendingLoad> pendingLoads_;
    double now_ = 0;
    bool inFrame_ = false;
};
