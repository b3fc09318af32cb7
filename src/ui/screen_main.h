#pragma once
// The battle screen ("Main"): the tabbed item menu the player picks from, and the battle's tool
// buttons. Each tab lists one button per item; tapping one makes it the selection that touch
// control spawns. The menu answers touch control's checks before a spawn (uses left, cooldown,
// clearance) and counts the use and starts the cooldown after it.
#include <optional>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/assets/template.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"
#include "touch/data_spawn.h"
#include "ui/menu_records.h"
#include "ui/screen_base.h"
#include "util/manager_instance.h"

class DataTap;
class ItemListObject;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class UIImage;

class ScreenMain : public ScreenBase {
public:
    static inline LastInstance<ScreenMain> Instance;

    static constexpr int BattleFrameRate = 120;
    static constexpr float SlowTimeScale = 0.2f;
    static constexpr float CoverInSeconds = 1;
    static constexpr float CoverOutSeconds = 2;

    // ---- authored ----
    float RateShowName = 2.2f;
    Ref<Transform> parentListObj, parentListUnit;
    Ref<ScrollRect> ScrollItem, ScrollUnit;
    std::vector<std::string> LockAds;
    std::vector<std::string> newItem;
    std::vector<std::string> LimitItem;
    std::vector<ItemCoolDown> ItemCoolDowns;
    std::vector<AreanDataSpawn> AreanDataSpawns;
    std::string NameItemGift;
    Ref<Text> Name_Data;
    std::vector<Ref<ItemListObject>> ListObjButtons;
    TemplateRef NativeAdObj;
    std::vector<Ref<SceneObject>> ParentHiden;
    Ref<SceneObject> IconHidenOn;
    std::vector<Ref<SceneObject>> listHiden;
    Ref<Toggle> hidenToggle;
    Color OnColorButton{1, 0.8f, 0.3f, 1}, OffColorButton = Color::white();
    Ref<UIImage> SlowButton;
    Ref<Slider> scrollbar;
    float maxScrollY = 20, _sizeDefaut = 30, _scrollDefautValue = 0.5f;
    Ref<UIImage> ImageLoadMap;
    Color brightSkyColor{0.53f, 0.72f, 0.88f, 1}, darkSkyColor{0.05f, 0.07f, 0.16f, 1};
    Ref<Toggle> SkyToggle;
    Ref<SceneObject> DailyRewardButton;
    Ref<SceneObject> tutorialDraw;
    Ref<UIImage> HandButton;

    // ---- state ----
    std::optional<DataSpawn> currentDataSpawn;
    Ref<DataTap> currentDataTap;
    float currentRateShowName = 0;
    float _timeBattle = 0;
    std::vector<Ref<DataTap>> dataTaps;
    std::vector<Ref<DataTap>> dataTapsUnit;
    TabType currentTab = TabType::NONE;
    bool isZoom = false;
    float _timeCoolDown = 0, _timeCoolDownTotal = 0;
    bool DoneCoolDown = true;
    bool _isShowTutorialDraw = false;

    const std::optional<DataSpawn>& CurrentDataSpawn() const { return currentDataSpawn; }
    TabType CurrentTab() const { return currentTab; }

    void OnActive() override;

    // ---- lists ----
    void OpenList(const std::string& tabType, bool resetScroll);
    // With resetScroll false a tap on the open tab does not hide it.
    void OpenList(TabType tabType, bool resetScroll);
    void OpenUnitList(const std::string& tabType);
    void SetDataList(TabType type);
    void SetDataUnitList(TabType type);
    void SetDataItemList(TabType type);
    std::vector<std::string> ListFeature(TabType tab) const;
    // The enabled custom units whose type is the tab.
    void AddModsInList(TabType tab, Transform* parent);
    void AddListInList(const std::vector<std::string>& names, TabType tab, Transform* parent);
    void AddIconItemInList(const std::string& codeName, TabType tabType, int stt, Transform* parent,
                           Transform* parentObj);
    void SetDataSpawn(const DataSpawn& data, DataTap* dataTap);
    void ClearSelection();
    void ShowNameDataTap(const std::string& codename);
    bool IsLockedAds(const std::string& codeName) const;
    // The button of a code name in the list shown, or null.
    DataTap* FindButton(const std::string& codeName) const;
    bool ItemListShown() const;
    bool UnitListShown() const;

    // ---- touch control's checks ----
    bool CheckLimitItem();
    float GetAreanDataSpawns(const std::string& codeName) const;
    void UpdateItemLimit();
    void CoolDownStart();

    // ---- tool buttons ----
    void OpenPause();
    void TimeSlow();
    void ZoomCamBattle();
    void OnChangeScrollMap();
    // The camera size and height of a zoom bar value.
    void ZoomTo(float value);
    void ResetMap();
    void EndResetMap();
    void SetSkyColor();
    void SetHiden();
    void HidenList();
    void OpenSetting();
    // Battle-screen buttons name themselves to the reports through this.
    void TrackingButtonInBattle(const std::string& nameButton);
    void OnclickDailyReward();
    void ShowPackage();
    void ClearAllObj();
    void ReturnSpawn();
    void UndoObjectSpawn();
    void RedoSpawn();
    void StartBattle();
    void ReBuildBlock();
    void ActiveTNT();
    void ToggleHand();
    void SetUIButtonFreeze(bool) {}
    void ClearSelectedObj() {}
    void ShowInterstitialAds() {}
    void UpdateScrollUnit(bool isAvt);
    bool ResettingMap() const { return resetting_; }

    // What the dump's "menu" section shows.
    Json DumpState() const;

protected:
    void Awake() override;
    // The battle's managers are all awake by now: the activity panels listen to them.
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    Routine Cooldown();
    void SetDataCoolDown(const std::string& codeName);
    // Returns every button of a list's content to the pool and shows the list.
    void ResetList(Transform* content, ScrollRect* scroll);
    void BuildList(TabType tab, Transform* content);
    static void Show(ScrollRect* scroll, bool on);
    RoutineHandle coolDown_;
    bool resetting_ = false;
    Tween cover_;
};
