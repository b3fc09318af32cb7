/*
 * Drives start-up from the first scene to the battle as a chain of steps polled in Update. Each
 * routine requests one scene and raises a flag, and Update waits for that flag and the finished
 * load before going on. The pool warm-up reports separately through a listener, and the figure on
 * screen is tied to neither.
 */
#include "ui/popup_loading.h"

#include <fmt/format.h>

#include "pools/pool_manager.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/time/time.h"
#include "platform/widgets/text.h"
#include "ui/popup_age.h"

void PopupLoading::Awake() {
    Instance.Take(this);
    Time::targetFrameRate = 60;
    _timeLoad = 0;
    DontDestroyOnLoad(gameObject());
    // Subscribed in Awake, before this object requests a load, so a warm-up that ends early is
    // still recorded in PoolLoadDone.
    poolListener_ = PoolManager::OnPoolLoadDone.AddListener([this](const bool& finished) { OnPoolsWarm(finished); });
}

void PopupLoading::Start() {
    // Without its configuration the game goes no further than this screen, which says why.
    if (const auto& error = GameManager::StartupError()) {
        // Also keeps FakeLoadText from overwriting the message below and Init from starting a
        // load.
        stopped_ = true;
        if (text) text->text = "The game cannot start: " + *error;
        return;
    }
    loading_ = Routines::Start(this, LoadSceneLoading());
}

void PopupLoading::OnDestroy() {
    // The listener captures this, so leaving it registered would let a later warm-up call into a
    // destroyed object.
    PoolManager::OnPoolLoadDone.RemoveListener(poolListener_);
    Instance.Release(this);
}

void PopupLoading::OnPoolsWarm(bool finished) {
    // A warm-up that made fewer instances than its lists ask for (a code name no collection
    // holds) still ends the waiting: the battle would otherwise never load.
    if (!finished) Log::Warning("the pools warmed up fewer instances than the loading lists ask for");
    PoolLoadDone = true;
}

void PopupLoading::Init() {
    if (stopped_) return;
    // If the restart falls within the first 0.5 seconds, the old routine is still waiting, and
    // without this stop both would request SceneLoading.
    Routines::Stop(loading_);
    loading_ = Routines::Start(this, LoadSceneLoading());
    _timeLoad = 0;
}

Routine PopupLoading::LoadSceneLoading() {
    co_await Wait(FirstLoadDelay);
    asyncLoading = World::Get().LoadSceneAsync("SceneLoading");
    isCheckLoadingdone = true;
}

Routine PopupLoading::LoadSceneMap() {
    co_await EndOfFrame();
    asyncDemoScene = World::Get().LoadSceneAsync("DemoScene");
    isCheckDemoeScenedone = true;
}

void PopupLoading::Update() {
    // The warm-up and the scene load may finish in either order, so both are tested each frame.
    // Clearing the flag makes the step run once.
    if (isCheckLoadingdone && PoolLoadDone && asyncLoading && asyncLoading->isDone) {
        isCheckLoadingdone = false;
        Routines::Start(this, LoadSceneMap());
    }
    if (isCheckDemoeScenedone && asyncDemoScene && asyncDemoScene->isDone) {
        isCheckDemoeScenedone = false;
        PopupAge::Create();
        Destroy(gameObject());
    }
    FakeLoadText();
}

void PopupLoading::FakeLoadText() {
    // Time alone moves the figure: at speed 20 it reaches 98 after about 4.9 seconds and rests
    // there however long the loads take.
    if (stopped_ || _timeLoad >= MaxShown) return;
    _timeLoad += Time::deltaTime * speed;
    // The cast drops the fraction, so 98.2 shows as 98. A long frame that jumps from 97 to 100 is
    // refused by UpdateTimeText, and the label stays at 97%.
    UpdateTimeText(int(_timeLoad), MaxShown);
}

void PopupLoading::UpdateTimeText(int value, int max) {
    if (value > max || !text) return;
    text->text = fmt::format("LOADING:   {}%", value);
}

REFLECT(PopupLoading, Component, FIELD(text), FIELD(speed), METHOD(Init))
