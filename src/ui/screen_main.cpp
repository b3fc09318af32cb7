/*
 * Runs the item menu of the battle. It builds a tab's buttons from the configuration, the player's
 * library and mods, keeps the selected spawn data with its button, and answers the touch control
 * on limits, cooldown and range. Awake takes Instance and installs the touch hooks, which
 * OnDestroy undoes. SetDataList and SetDataUnitList empty a list, refill it and choose its first
 * button; SetDataSpawn stores a selection, which the limit and cooldown methods then read.
 * DumpState reports all this as Json.
 */
#include "ui/screen_main.h"

#include "ui/popup_activity.h"

#include "util/enum_text.h"

#include <algorithm>

#include "core/config_manager.h"
#include "core/game_manager.h"
#include "platform/base/datetime.h"
#include "platform/runtime/state_dump.h"
#include "platform/time/time.h"
#include "platform/widgets/image.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "pools/game_object_extension.h"
#include "registry/battle_manager.h"
#include "services/item_native_ad.h"
#include "touch/touch_hooks.h"
#include "touch/touch_manager.h"
#include "ui/data_tap.h"
#include "ui/gui_manager.h"
#include "util/enum_text.h"
#include "ui/item_list_object.h"
#include "ui/package_item.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/toggle.h"
#include "ui/popup_message.h"
#include "ui/popup_more_item.h"
#include "world/map_generate_manager.h"

namespace {
bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string TabName(TabType t) { return reflect::EnumTraits<TabType>::Table().Name(static_cast<long long>(t)); }

// An unknown tab name becomes NONE instead of an error.
TabType ParseTab(const std::string& name) {
    long long v = 0;
    return reflect::EnumTraits<TabType>::Table().Parse(name, v) ? static_cast<TabType>(v) : TabType::NONE;
}

// Both range tests rely on the order of TabType: a tab added between MONSTER and ALIEN_TECH would
// count as an item tab.
bool InItemList(TabType t) { return t >= TabType::MONSTER && t <= TabType::ALIEN_TECH; }
bool InUnitList(TabType t) { return t >= TabType::UNIT && t <= TabType::BUILDING; }

// The id from AddListener, kept so that OnDestroy can remove that listener.
int endResetListener = 0;
}  // namespace

void ScreenMain::Awake() {
    Instance.Take(this);
    TouchHooks& touch = TouchHooks::Get();
    // The hooks capture this, so they must not outlive the screen. This one points into the
    // optional: it gives null before the first selection, and the next SetDataSpawn overwrites the
    // data it points to.
    touch.CurrentDataSpawn = [this]() -> const DataSpawn* { return currentDataSpawn ? &*currentDataSpawn : nullptr; };
    touch.CheckLimitItem = [this] { return CheckLimitItem(); };
    touch.DoneCoolDown = [this] { return DoneCoolDown; };
    touch.GetAreanDataSpawns = [this](const std::string& code) { return GetAreanDataSpawns(code); };
    touch.UpdateItemLimit = [this] { UpdateItemLimit(); };
    touch.CoolDownStart = [this] { CoolDownStart(); };
    touch.ShowMessage = [](const std::string& text, Color color, float seconds) {
        PopupMessage::Create(text, color, seconds);
    };
    // This listener and the dump section below look up Instance when they run, so they do nothing,
    // or give an empty Json, while no screen holds it.
    endResetListener = MapGenerateManager::EndResetMap.AddListener([] {
        if (Instance) Instance->EndResetMap();
    });
    StateDump::AddSection("menu", [] { return Instance ? Instance->DumpState() : Json(); });
    // The authored lock list of the configuration joins the screen's own.
    for (const std::string& code : ConfigManager::Instance().lockItems)
        if (!Holds(LockAds, code)) LockAds.push_back(code);
    // The button needs both: today passes IsNextDay, and GetDay is still 5 or lower.
    if (DailyRewardButton)
        DailyRewardButton->SetActive(GameManager::IsNextDay(GameManager::DateTimeToInt(DateTime::Now())) &&
                                     GameManager::GetDay() < 6);
}

void ScreenMain::Start() {
    // Another screen may have taken Instance since Awake; only the holder connects the panels,
    // matching the test in OnDestroy.
    if (Instance == this) ActivityPanels::Connect();
}

void ScreenMain::OnDestroy() {
    // The hooks belong to the screen that holds Instance. A screen that has been replaced leaves
    // here, or it would reset the hooks of its successor.
    if (Instance != this) return;
    ActivityPanels::Disconnect();
    Instance.Release(this);
    TouchHooks::Reset();
    MapGenerateManager::EndResetMap.RemoveListener(endResetListener);
    StateDump::RemoveSection("menu");
}

// Each showing starts with the name label and the item list hidden; the list's content and
// currentTab stay as they were.
void ScreenMain::OnActive() {
    Time::targetFrameRate = BattleFrameRate;
    if (Name_Data) Name_Data->gameObject()->SetActive(false);
    Show(ScrollItem.Get(), false);
}

void ScreenMain::Update() {
    if (Name_Data && Name_Data->gameObject()->activeSelf()) {
        // The time is tested before the frame is added, so the label goes on the first update that
        // finds the total above RateShowName.
        if (currentRateShowName > RateShowName) Name_Data->gameObject()->SetActive(false);
        else currentRateShowName += Time::deltaTime;
    }
    // This running total is handed to each configured button when it is created.
    _timeBattle += Time::deltaTime;
}

// ---- lists ----

void ScreenMain::Show(ScrollRect* scroll, bool on) {
    if (scroll) scroll->gameObject()->SetActive(on);
}

bool ScreenMain::ItemListShown() const { return ScrollItem && ScrollItem->gameObject()->activeSelf(); }
bool ScreenMain::UnitListShown() const { return ScrollUnit && ScrollUnit->gameObject()->activeSelf(); }

void ScreenMain::OpenList(const std::string& tabType, bool resetScroll) { OpenList(ParseTab(tabType), resetScroll); }

// With resetScroll, asking for the current tab only toggles the item list and keeps its cells.
// Another tab, or a call without resetScroll, hides the unit list and builds the tab anew.
void ScreenMain::OpenList(TabType tab, bool resetScroll) {
    for (const Ref<ItemListObject>& b : ListObjButtons)
        if (b) b->SetIsEnable(false);
    if (resetScroll && tab == currentTab) {
        Show(ScrollItem.Get(), !ItemListShown());
        return;
    }
    Show(ScrollUnit.Get(), false);
    SetDataList(tab);
}

// The same idea for units: a new tab is built, the current one is toggled.
void ScreenMain::OpenUnitList(const std::string& tabType) {
    TabType tab = ParseTab(tabType);
    if (tab != currentTab) SetDataItemList(tab);
    else Show(ScrollUnit.Get(), !UnitListShown());
}

void ScreenMain::SetDataItemList(TabType type) {
    Show(ScrollItem.Get(), false);
    SetDataUnitList(type);
    for (const Ref<ItemListObject>& b : ListObjButtons)
        if (b) b->SetIsEnable(false);
}

// Sends the old cells back to the pool and shows the list again, ready to be filled. Either
// argument may be null, which skips its part.
void ScreenMain::ResetList(Transform* content, ScrollRect* scroll) {
    if (scroll) scroll->SetNormalizedPosition({0, 1});
    if (content) ExtensionMethods::DestroyAllChildWithPool(content);
    Show(scroll, true);
}

// The button references are dropped before the cells go to the pool, so FindButton and DumpState
// do not meet pooled cells. A tab outside the item range still becomes currentTab and shows an
// empty list.
void ScreenMain::SetDataList(TabType type) {
    dataTaps.clear();
    dataTapsUnit.clear();
    currentTab = type;
    ResetList(parentListObj.Get(), ScrollItem.Get());
    if (InItemList(type)) BuildList(type, parentListObj.Get());
}

// Unit buttons go into dataTaps too, so the item list's buttons can no longer be found through it
// even though their cells remain. As currentTab changes as well, reopening an item tab builds it
// afresh.
void ScreenMain::SetDataUnitList(TabType type) {
    dataTaps.clear();
    currentTab = type;
    ResetList(parentListUnit.Get(), ScrollUnit.Get());
    if (InUnitList(type)) BuildList(type, parentListUnit.Get());
}

// Configured items come before mods, so the button chosen at the end is a mod only when no
// configured item got one.
void ScreenMain::BuildList(TabType tab, Transform* content) {
    AddListInList(ListFeature(tab), tab, content);
    AddModsInList(tab, content);
    if (!dataTaps.empty() && dataTaps.front()) dataTaps.front()->Choose();
}

// Gives the normal items of the configuration first, then the player's library. Blank names are
// left out, but a name present in both appears twice.
std::vector<std::string> ScreenMain::ListFeature(TabType tab) const {
    std::vector<std::string> names;
    std::string name = TabName(tab);
    const auto& memory = ConfigManager::Instance().memoryConfig;
    if (auto it = memory.find(name); it != memory.end())
        for (const ConfigItem& item : it->second.ItemsNormal())
            if (!item.CodeName.empty()) names.push_back(item.CodeName);
    if (GameManager* gm = GameManager::Instance.Get())
        for (const ItemSave& item : gm->gamerData.GetLibrarySave(name).items)
            if (!item.CodeName.empty()) names.push_back(item.CodeName);
    return names;
}

void ScreenMain::AddModsInList(TabType tab, Transform* parent) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    auto cellTemplate = GUIManager::Instance()->GetResourceObj("ItemContentFeature", TypeResourceObj::NONE);
    for (const auto& [id, mod] : gm->gamerData.AllMods) {
        // The type the player gave the mod, else the tab it was made in.
        TabType type = ParseEnum(mod.TypeString.value_or(mod.TypeSetupModString), mod.TypeSetupMod());
        // A mod needs all three: enabled in the game, made for this tab, and with set-up data.
        if (!mod.IsEnableInGame || type != tab || !mod.GetDataSetUpMod()) continue;
        SceneObject* go = GameObjectExtension::Spawn(cellTemplate, parent ? parent->position() : Vector3{}, parent);
        if (DataTap* tap = go ? go->GetComponent<DataTap>() : nullptr) {
            dataTaps.emplace_back(tap);
            tap->CreateMod(mod, tab);
        }
    }
}

// The index counts names, not buttons: a name that AddIconItemInList turns down still uses up its
// place, which shifts where ads fall among the visible cells.
void ScreenMain::AddListInList(const std::vector<std::string>& names, TabType tab, Transform* parent) {
    for (size_t i = 0; i < names.size(); i++) AddIconItemInList(names[i], tab, int(i), nullptr, parent);
}

// Adds the button of one configured item, preceded by an ad cell when the tab's nativeAds list
// holds stt. With 3 in that list, the ad comes before the button of the fourth name. A name
// missing from the tab's ConfigItems adds neither, even if it came from the player's library.
void ScreenMain::AddIconItemInList(const std::string& codeName, TabType tabType, int stt, Transform* parent,
                                   Transform* parentObj) {
    const ConfigManager& config = ConfigManager::Instance();
    std::string tab = TabName(tabType);
    auto memory = config.memoryConfig.find(tab);
    if (memory == config.memoryConfig.end()) return;
    const auto& items = memory->second.ConfigItems;
    auto item = std::find_if(items.begin(), items.end(), [&](const ConfigItem& c) { return c.CodeName == codeName; });
    if (item == items.end()) return;
    // A given parent wins over parentObj; AddListInList passes null and so fills its own content.
    if (parent) parentObj = parent;
    Vector3 at = parentObj ? parentObj->position() : Vector3{};
    if (auto ads = config.nativeAds.find(tab); ads != config.nativeAds.end() && NativeAdObj &&
                                                std::find(ads->second.begin(), ads->second.end(), stt) != ads->second.end()) {
        if (SceneObject* cell = GameObjectExtension::Spawn(NativeAdObj.Get(), at, parentObj)) {
            cell->SetName("NativeAd_" + tab + "_" + std::to_string(stt));
            if (auto* ad = cell->GetComponent<ItemNativeAD>()) ad->Pos = tab + "_" + std::to_string(stt);
        }
    }
    SceneObject* go = GameObjectExtension::Spawn(GUIManager::Instance()->GetResourceObj("ItemContentFeature",
                                                                                     TypeResourceObj::NONE),
                                                 at, parentObj);
    DataTap* tap = go ? go->GetComponent<DataTap>() : nullptr;
    if (!tap) return;
    dataTaps.emplace_back(tap);
    bool isNew = Holds(newItem, codeName);
    // An item counts as new when either the screen's list or the player's save names it.
    if (GameManager* gm = GameManager::Instance.Get()) isNew |= Holds(gm->gamerData.ItemNews, codeName);
    tap->Create(codeName, item->ControlTypeEnum(), tabType, isNew, Holds(LockAds, codeName), _timeBattle,
                Holds(LimitItem, codeName));
}

// Searches only the buttons of the list built last, and gives null when none matches.
DataTap* ScreenMain::FindButton(const std::string& codeName) const {
    for (const Ref<DataTap>& t : dataTaps)
        if (t && t->data.CodeName == codeName) return t.Get();
    return nullptr;
}

// Judges by the configuration and the player's save, not by LockAds, which the buttons use.
// Without a GameManager every item in lockItems counts as locked.
bool ScreenMain::IsLockedAds(const std::string& codeName) const {
    if (!Holds(ConfigManager::Instance().lockItems, codeName)) return false;
    return !GameManager::Instance || !Holds(GameManager::Instance->gamerData.UnlockItem, codeName);
}

void ScreenMain::ClearSelection() {
    for (const Ref<DataTap>& t : dataTaps)
        if (t) t->UnSelection();
}

void ScreenMain::ShowNameDataTap(const std::string& codename) {
    if (!Name_Data) return;
    Name_Data->text = codename;
    Name_Data->gameObject()->SetActive(true);
    // Update counts this up, so another pick gives the label its full time again.
    currentRateShowName = 0;
}

// Stores the selection and readies its cooldown before the tool in the player's hand is changed.
void ScreenMain::SetDataSpawn(const DataSpawn& data, DataTap* dataTap) {
    bool hadSelection = currentDataSpawn.has_value();
    currentDataSpawn = data;
    currentDataTap.Reset(dataTap);
    SetDataCoolDown(data.CodeName);
    // The first selection only stores its data; tools are removed and spawned from the second one
    // on.
    if (!hadSelection) return;
    TouchManager* touch = TouchManager::Instance.Get();
    if (!touch) return;
    // The tool in use goes before the new one comes.
    touch->ReMoveItemUse();
    if (data.ControlType == ControlType::USE) {
        touch->SpawnItemControlUse(data);
        // The flag lets the drawing hint appear for the first such pick only.
        if (data.CodeName == "FireLine" && tutorialDraw && !_isShowTutorialDraw) {
            tutorialDraw->SetActive(true);
            _isShowTutorialDraw = true;
        }
    }
}

// ---- touch control's checks ----

void ScreenMain::SetDataCoolDown(const std::string& codeName) {
    auto it = std::find_if(ItemCoolDowns.begin(), ItemCoolDowns.end(),
                           [&](const ItemCoolDown& c) { return c.CodeName == codeName; });
    // An item without an entry gets 0, which CoolDownStart takes as no cooldown at all.
    _timeCoolDownTotal = it == ItemCoolDowns.end() ? 0 : it->TimeCoolDown;
    // A new selection is not held back by the last one's cooldown.
    Routines::Stop(coolDown_);
    // A stopped routine never reaches its last line, so the timer and the ready flag are reset by
    // hand. Otherwise DoneCoolDown could stay false.
    _timeCoolDown = 0;
    DoneCoolDown = true;
}

// True means the item is used up, and the refill popup has then been asked for already. With no
// button selected, an unlimited item or uses left, it gives false and opens nothing.
bool ScreenMain::CheckLimitItem() {
    if (!currentDataTap || !currentDataTap->IsLimit || currentDataTap->ItemAmount > 0) return false;
    PopupMoreItem::Create(currentDataTap->data.CodeName);
    return true;
}

// An item without an entry has a range of 1.
float ScreenMain::GetAreanDataSpawns(const std::string& codeName) const {
    auto it = std::find_if(AreanDataSpawns.begin(), AreanDataSpawns.end(),
                           [&](const AreanDataSpawn& a) { return a.CodeName == codeName; });
    return it == AreanDataSpawns.end() ? 1 : it->Range;
}

void ScreenMain::UpdateItemLimit() {
    if (currentDataTap && currentDataTap->IsLimit && currentDataTap->ItemAmount > 0) currentDataTap->UpdateItemTotal();
}

void ScreenMain::CoolDownStart() {
    if (_timeCoolDownTotal <= 0) {
        DoneCoolDown = true;
        return;
    }
    // The old routine is stopped first, since two of them would run the same timer down at double
    // speed.
    Routines::Stop(coolDown_);
    coolDown_ = Routines::Start(this, Cooldown());
}

Routine ScreenMain::Cooldown() {
    DoneCoolDown = false;
    _timeCoolDown = _timeCoolDownTotal;
    if (currentDataTap) currentDataTap->StartCoolDown(_timeCoolDownTotal);
    while (_timeCoolDown > 0) {
        co_await Wait(0.001f);
        // What counts is the frame's deltaTime, not the 0.001 s asked for above: at 0.1 s a pass,
        // a cooldown of 0.5 s takes about five passes.
        _timeCoolDown -= Time::deltaTime;
    }
    DoneCoolDown = true;
}

void ScreenMain::UpdateScrollUnit(bool isAvt) {
    if (ScrollItem) ScrollItem->vertical = isAvt;
}

// ---- the dump ----

Json ScreenMain::DumpState() const {
    // Some fields appear only where they apply: mod for a mod's button, opensIn for a lock that is
    // counting down, left for a limited item. Readers of the dump must expect them to be absent.
    Json j;
    j["openTab"] = TabName(currentTab);
    j["itemListShown"] = ItemListShown();
    j["unitListShown"] = UnitListShown();
    Json buttons = Json::array();
    for (const Ref<DataTap>& t : dataTaps) {
        if (!t) continue;
        Json b;
        b["codeName"] = t->data.CodeName;
        if (!t->data.IdMod.empty()) b["mod"] = t->gameObject()->name();
        b["control"] = reflect::EnumTraits<ControlType>::Table().Name(static_cast<long long>(t->data.ControlType));
        b["locked"] = t->Locked();
        if (t->Locked() && t->packageItem && t->packageItem->_isCountDown)
            b["opensIn"] = PackageItem::FormatClock(t->packageItem->_timer);
        b["new"] = t->newIcon && t->newIcon->activeSelf();
        b["limited"] = t->IsLimit;
        if (t->IsLimit) b["left"] = t->ItemAmount;
        b["cooldown"] = t->CoolDownFill();
        // Compares the button itself, while selection below comes from the stored data, so a
        // selection can be reported with no button marked.
        b["selected"] = currentDataTap.Get() == t.Get();
        buttons.push_back(b);
    }
    j["buttons"] = buttons;
    // Stays a null Json until something has been selected.
    j["selection"] = currentDataSpawn
                         ? Json{{"codeName", currentDataSpawn->CodeName},
                                {"tab", TabName(currentDataSpawn->Type)},
                                {"control", reflect::EnumTraits<ControlType>::Table().Name(
                                                static_cast<long long>(currentDataSpawn->ControlType))}}
                         : Json();
    // The last pass of a cooldown can overshoot, for example 0.02 - 0.1 = -0.08, so the time left
    // is reported as no less than 0.
    j["timers"] = {{"timeBattle", _timeBattle},
                   {"coolDownLeft", std::max(_timeCoolDown, 0.0f)},
                   {"coolDownTotal", _timeCoolDownTotal},
                   {"doneCoolDown", DoneCoolDown},
                   {"nameShown", Name_Data && Name_Data->gameObject()->activeSelf()},
                   {"nameShownFor", currentRateShowName}};
    j["name"] = Name_Data ? Name_Data->text : "";
    j["hand"] = TouchManager::Instance && TouchManager::Instance->HandOn;
    j["timeScale"] = Time::timeScale;
    j["zoom"] = isZoom;
    j["resettingMap"] = resetting_;
    return j;
}

REFLECT(ScreenMain, ScreenBase, FIELD(RateShowName), FIELD(parentListObj), FIELD(parentListUnit), FIELD(ScrollItem),
        FIELD(ScrollUnit), FIELD(LockAds), FIELD(newItem), FIELD(LimitItem), FIELD(ItemCoolDowns),
        FIELD(AreanDataSpawns), FIELD(NameItemGift), FIELD(Name_Data), FIELD(ListObjButtons), FIELD(NativeAdObj),
        FIELD(ParentHiden), FIELD(IconHidenOn), FIELD(listHiden), FIELD(hidenToggle), FIELD(OnColorButton),
        FIELD(OffColorButton), FIELD(SlowButton), FIELD(scrollbar), FIELD(maxScrollY), FIELD(_sizeDefaut),
        FIELD(_scrollDefautValue), FIELD(ImageLoadMap), FIELD(brightSkyColor), FIELD(darkSkyColor),
        FIELD(SkyToggle), FIELD(DailyRewardButton), FIELD(tutorialDraw), FIELD(HandButton), FIELD(_timeBattle),
        FIELD(DoneCoolDown), METHOD(OpenPause), METHOD(TimeSlow), METHOD(ZoomCamBattle), METHOD(OnChangeScrollMap),
        METHOD(ResetMap), METHOD(SetSkyColor), METHOD(SetHiden), METHOD(HidenList), METHOD(OpenSetting), METHOD(TrackingButtonInBattle),
        METHOD(OnclickDailyReward), METHOD(ShowPackage), METHOD(ClearAllObj), METHOD(ReturnSpawn),
        METHOD(UndoObjectSpawn), METHOD(RedoSpawn), METHOD(StartBattle), METHOD(ReBuildBlock), METHOD(ActiveTNT),
        METHOD(ToggleHand), METHOD(EndResetMap))
REFLECT_STRUCT(ItemCoolDown, FIELD(CodeName), FIELD(TimeCoolDown))
REFLECT_STRUCT(AreanDataSpawn, FIELD(CodeName), FIELD(Range))
