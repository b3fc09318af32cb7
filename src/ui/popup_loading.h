#pragma once
// The start-up loader: it sits in the first scene, survives the loads that follow, shows a
// progress figure and brings the game to the battle scene: "SceneLoading" first, where the pools
// warm up, then "DemoScene" once both that load and the warm-up are done; then it opens the age
// popup and removes itself.
#include <memory>

#include "platform/scene/world.h"
#include "platform/time/routine.h"
#include "util/manager_instance.h"

class Text;

class PopupLoading : public Component {
public:
    static inline LastInstance<PopupLoading> Instance;

    static constexpr float FirstLoadDelay = 0.5f;
    static constexpr int MaxShown = 98;

    Ref<Text> text;      // the progress label
    float speed = 20;    // progress points per second
    float _timeLoad = 0; // the shown progress, from 0 to 98 whatever the real progress
    bool PoolLoadDone = false;
    bool isCheckLoadingdone = false;
    bool isCheckDemoeScenedone = false;
    std::shared_ptr<AsyncOperation> asyncLoading, asyncDemoScene;

    // Starts the loading over with the figure at 0.
    void Init();
    // Writes "LOADING:   n%" unless n is above max.
    void UpdateTimeText(int value, int max);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine LoadSceneLoading();
    Routine LoadSceneMap();
    void FakeLoadText();
    void OnPoolsWarm(bool finished);
    RoutineHandle loading_;
    int poolListener_ = 0;
    bool stopped_ = false;  // start-up failed: the screen shows why and loads nothing
};
