#pragma once
// The one door through which the game reports what the player does to the analytics service.
// The event, parameter and property names are the analytics vocabulary; they stay as they are even
// where they read oddly ("last_level" also holds the last ad placement). Reports go out only once
// the service's dependency check has switched collection on.
#include <string>

#include "platform/scene/object.h"
#include "platform/services/analytics_service.h"
#include "util/manager_instance.h"

class TrackingManager : public Component {
public:
    static inline FirstInstance<TrackingManager> Instance;

    int VollumUnit = 0;
    int VollumItem = 0;
    bool isStartBattle = false;
    float TimePlayBattle = 0;

    static void TrackingButtonClick(const std::string& buttonName);
    static void TrackingSelectionItem(const std::string& item);
    static void TrackingSelectionActivity(const std::string& popup, const std::string& Activity);
    static void TrankingPackageItemSpawn(const std::string& codename);
    static void TrankingButton(const std::string& nameButton);
    static void TrankingAge();
    static void TrankingClaimGift();
    static void TrackingRateUs(int value);
    // Two events: the placement, then whether an ad was ready (under the outside name
    // "internet_available").
    static void TrackingShowInterstitialAds(const std::string& placement, bool isValide);
    static void TrackingInterstitialAdsSuccess(const std::string& placement);
    static void TrankingPackageItemUnlock(const std::string& codename);
    static void TrackingStartGame(const std::string& map);
    static void TrackingSelectionUnit(const std::string& unit);
    static void TrackingFinishTus(const std::string& ParameterName);
    static void TrackingCreator();
    static void TrackingSaveMod();
    static void TrackingModSpawn();
    static void TrackingLevelStart(const std::string& map, bool isRestart);
    static void TrackingUiAppear(const std::string& screen_name, const std::string& popupName);
    static void TrackingNativeClicked(const std::string& placement);
    static void TrackingUpgradeApp();
    static void TrankingBundle(const std::string& bundleName, bool IsClamByAd);
    static void TrankingTotalBundle(const std::string& bundleName, bool IsClamByAd);
    static void TrankingWheelChest(const std::string& WheelChestTime);
    void CheckTotalUnitInMission() const;
    void CheckTotalItemInMission() const;
    void CheckTimeInBattle() const;
    static void TrackingExitWhilePlaying();
    static void UserPropertyLastLevel(const std::string& map);
    static void UserPropertyLastAds(const std::string& last_placement);
    static void UserPropertyTotalInterstitialAds(int total);
    // Ad impressions: `adUnitId` names the event; the values come from the mediation's data.
    struct Impression {
        std::string platform, network, adUnit, format;
        double revenue = 0;
    };
    static void TrankingAdImpression(const std::string& adUnitId, const Impression& data);
    static void TrankingNativePosition(const Impression& data);
    static void TrankingAdImpressionAdmod(long long valueMicros);
    void ClearTrackingBeginBattle();
    void TrackingEndBattle() const;

    // "True"/"False", the analytics text of a boolean.
    static std::string BoolText(bool b) { return b ? "True" : "False"; }
    // The UTC day of the month, "/" and the month, without leading zeros ("5/11").
    static std::string DayMonthText(int day, int month);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static void Send(const std::string& event, const std::string& param, const std::string& value);
    static void Choose(const std::string& param, const std::string& value) { Send("ChooseWithUser", param, value); }
};
