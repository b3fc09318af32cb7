/*
 * Turns game happenings into analytics events and user properties. Most reports are thin wrappers
 * that fix the event and parameter names and end in the analytics service. The instance adds what
 * must be remembered: unit and item counts and the battle clock, reset by ClearTrackingBeginBattle
 * and sent by TrackingEndBattle. Awake checks the service's dependencies before turning on push
 * messages and collection. Event names are what reports are grouped by, so changing a string here
 * splits its data.
 */
#include "services/tracking_manager.h"

#include <cmath>
#include <sstream>

#include "platform/base/datetime.h"
#include "platform/base/log.h"
#include "platform/services/services.h"
#include "platform/time/time.h"

namespace {
// Default stream formatting keeps six significant digits and drops trailing zeros: 0.0025 stays
// "0.0025", while 1234567 becomes "1.23457e+06".
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
void Event(const std::string& name, const EventParams& params) { Services::Analytics().LogEvent(name, params); }
// The currency is fixed, so an Impression's revenue must already be in dollars.
EventParams ImpressionParams(const TrackingManager::Impression& d) {
    return {{"ad_platform", d.platform}, {"ad_source", d.network}, {"ad_unit_name", d.adUnit},
            {"ad_format", d.format},     {"value", Number(d.revenue)}, {"currency", "USD"}};
}
}  // namespace

// A duplicate stops at the claim, so push messages are not subscribed twice.
void TrackingManager::Awake() {
    if (!Instance.Claim(this)) return;
    DontDestroyOnLoad(gameObject());
    auto check = Services::Analytics().CheckDependencies();
    // Captures no instance, since Send is static, so a late answer needs no check that the manager
    // still exists.
    check->completed = [](const DependencyStatus& d) {
        // Without the dependencies neither push nor collection is switched on; nothing here tries
        // again.
        if (!d.available) {
            Log::Error("analytics: could not resolve all dependencies: " + d.status);
            return;
        }
        // The push token is the player's: it is handed on, never written to the log.
        Services::Analytics().SubscribePush(
            [](const std::string& token) { Send("Messaging", "Token", token); },
            [](bool opened) { Send("Messaging", "message_open", BoolText(opened)); });
        Services::Analytics().SetCollection(true);
    };
}

void TrackingManager::OnDestroy() { Instance.Release(this); }

void TrackingManager::FixedUpdate() {
    // Adds one fixed step per call while a battle is marked as started: at a step of 0.02, 50
    // calls make one second.
    if (isStartBattle) TimePlayBattle += Time::fixedDeltaTime;
}

// Carries a single parameter, so reports with two values go out as two events of the same name.
void TrackingManager::Send(const std::string& event, const std::string& param, const std::string& value) {
    Event(event, {{param, value}});
}

void TrackingManager::TrackingButtonClick(const std::string& buttonName) { Send("ui_appear", "ButtonClick", buttonName); }
void TrackingManager::TrackingSelectionItem(const std::string& item) { Choose("Choose_Item", item); }
// The popup is part of the event name: "Shop" is reported as "PopupShop", giving each popup its
// own event.
void TrackingManager::TrackingSelectionActivity(const std::string& popup, const std::string& Activity) {
    Choose("Popup" + popup, Activity);
}
void TrackingManager::TrankingPackageItemSpawn(const std::string& codename) { Choose("ItemSpawn", codename); }
void TrackingManager::TrankingButton(const std::string& nameButton) { Choose("ButtonClick", nameButton); }
void TrackingManager::TrankingAge() { Event("TrankingAge", {}); }
void TrackingManager::TrankingClaimGift() { Event("ClaimGift", {}); }
void TrackingManager::TrackingRateUs(int value) { Choose("RateUs", std::to_string(value)); }

// AdsManager::ShowInterstitialAd calls this again after a load attempt, so one try to show an ad
// can produce four events.
void TrackingManager::TrackingShowInterstitialAds(const std::string& placement, bool isValide) {
    Send("show_interstitial_ads", "placement", placement);
    Send("show_interstitial_ads", "internet_available", BoolText(isValide));
}

void TrackingManager::TrackingInterstitialAdsSuccess(const std::string& placement) {
    Send("interstitial_ads_success", "placement", placement);
    UserPropertyLastAds(placement);
}

void TrackingManager::TrankingPackageItemUnlock(const std::string& codename) { Choose("AdsRewardUnlock", codename); }
void TrackingManager::TrackingStartGame(const std::string& map) { Choose("Choose_Map", map); }
void TrackingManager::TrackingSelectionUnit(const std::string& unit) { Choose("Choose_Unit", unit); }

// Day first and without padding: 5 March gives "5/3".
std::string TrackingManager::DayMonthText(int day, int month) { return std::to_string(day) + "/" + std::to_string(month); }

void TrackingManager::TrackingFinishTus(const std::string& ParameterName) {
    // UTC makes the reported date independent of the device's time zone. The tutorial step is the
    // parameter's name and the date its value.
    DateTime now = DateTime::UtcNow();
    Send("Tutorial", ParameterName, DayMonthText(now.day, now.month));
}

void TrackingManager::TrackingCreator() { Send("CreatorMode", "Action", "Open"); }
void TrackingManager::TrackingSaveMod() { Send("CreatorMode", "Action", "Save"); }
void TrackingManager::TrackingModSpawn() { Send("CreatorMode", "Action", "ModSpawnInBattle"); }

// Besides the two events, the map is kept as a user property, so later events can be related to
// the last level started.
void TrackingManager::TrackingLevelStart(const std::string& map, bool isRestart) {
    Send("level_start", "level", map);
    UserPropertyLastLevel(map);
    Send("level_start", "restart", BoolText(isRestart));
}

void TrackingManager::TrackingUiAppear(const std::string& screen_name, const std::string& popupName) {
    Send("ui_appear", "screen_name", screen_name);
    Send("ui_appear", "popupName", popupName);
}

void TrackingManager::TrackingNativeClicked(const std::string& placement) {
    Choose("Native_clicked", placement);
    UserPropertyLastAds(placement);
}

void TrackingManager::TrackingUpgradeApp() { Choose("TrackingUpgradeApp", "True"); }

// Reports twice: under an event of the bundle's own, such as "Bundle_X", and in the shared
// "TotalBundle" event, where all bundles can be compared.
void TrackingManager::TrankingBundle(const std::string& bundleName, bool IsClamByAd) {
    Choose("Bundle_" + bundleName, BoolText(IsClamByAd));
    TrankingTotalBundle(bundleName, IsClamByAd);
}

void TrackingManager::TrankingTotalBundle(const std::string& bundleName, bool IsClamByAd) {
    // Name and flag are joined without a separator, so the value has to be split by its known
    // ending.
    Choose("TotalBundle", bundleName + BoolText(IsClamByAd));
}

void TrackingManager::TrankingWheelChest(const std::string& WheelChestTime) { Choose("WheelChest", WheelChestTime); }
void TrackingManager::CheckTotalUnitInMission() const { Send("JourneyUser", "Total_Unit_Battle", std::to_string(VollumUnit)); }
void TrackingManager::CheckTotalItemInMission() const { Send("JourneyUser", "Total_Item_Battle", std::to_string(VollumItem)); }
// Sent as decimal seconds through Number, unlike the two whole counts above.
void TrackingManager::CheckTimeInBattle() const { Send("JourneyUser", "Time_Play_Battle_Second", Number(TimePlayBattle)); }
void TrackingManager::TrackingExitWhilePlaying() { Send("JourneyUser", "ExitWhilePlaying", "1"); }

void TrackingManager::UserPropertyLastLevel(const std::string& map) { Services::Analytics().SetUserProperty("last_level", map); }
void TrackingManager::UserPropertyLastAds(const std::string& last_placement) {
    Services::Analytics().SetUserProperty("last_level", last_placement);
}
void TrackingManager::UserPropertyTotalInterstitialAds(int total) {
    Services::Analytics().SetUserProperty("total_interstitial_ads", std::to_string(total));
}

// The ad unit identifier serves as the event name here, whereas the next two reports share
// "ad_impression".
void TrackingManager::TrankingAdImpression(const std::string& adUnitId, const Impression& data) {
    Event(adUnitId, ImpressionParams(data));
}
void TrackingManager::TrankingNativePosition(const Impression& data) { Event("ad_impression", ImpressionParams(data)); }

// The division is done on integers before the cast: 2,750,000 micros give 2, and 999,999 give 0.
// The braces fill Impression by position, so reordering its fields would mix up the values.
void TrackingManager::TrankingAdImpressionAdmod(long long valueMicros) {
    // This report takes whole units, the remainder dropped.
    Impression d{"Ad network", "Ad network", "AOA", "full", double(valueMicros / 1000000)};
    Event("ad_impression", ImpressionParams(d));
}

// Call this as a battle begins, before anything is counted; otherwise the previous battle's counts
// and time run on into the new one.
void TrackingManager::ClearTrackingBeginBattle() {
    VollumUnit = VollumItem = 0;
    TimePlayBattle = 0;
    isStartBattle = true;
}

// Only reads the totals: calling it twice sends them twice, and neither the counts nor the clock
// stop or reset here.
void TrackingManager::TrackingEndBattle() const {
    CheckTotalUnitInMission();
    CheckTotalItemInMission();
    CheckTimeInBattle();
}

REFLECT(TrackingManager, Component, FIELD(VollumUnit), FIELD(VollumItem), FIELD(isStartBattle), FIELD(TimePlayBattle))
