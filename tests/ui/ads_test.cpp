// The ads on their simulated stand-ins: the consent paths, the pacing clock on real time, the
// countdown popup, the interstitial's reports and its one reload per close, the rewarded ad that
// pays only when watched to the end, the native cells and their revenue, and the service keys.
#include <algorithm>

#include "core/game_manager.h"
#include "platform/services/services.h"
#include "platform/services/stand_in_services.h"
#include "platform/widgets/text.h"
#include "pools/game_object_extension.h"
#include "services/ads_manager.h"
#include "services/attribution.h"
#include "services/item_native_ad.h"
#include "services/service_keys.h"
#include "services/tracking_manager.h"
#include "ui/item_uses.h"
#include "ui/popup_consent.h"
#include "ui/popup_more_item.h"
#include "ui/popup_show_inter.h"
#include "ui/popup_test_ad.h"
#include "ui_fixture.h"

namespace {
StandInServices& Stand() { return StandInServices::Get(); }

// The whole recorded string has to match, so a call logged with anything beyond this name is not
// counted.
long Count(const std::string& call) {
    const auto& c = Stand().calls();
    return std::count(c.begin(), c.end(), call);
}

// The analytics lines as "name param=value" (events) or "name:=value" (user properties).
std::vector<std::string> Lines() {
    std::vector<std::string> out;
    // Records come out in the order they were logged. Other kinds, such as the "ad_revenue" record
    // the native cell test reads, are skipped, so the exact lists compared below hold events and
    // user properties only.
    for (const Json& j : Stand().analytics()) {
        if (j["kind"] == "event") {
            std::string s = j["name"].get<std::string>();
            for (auto& [k, v] : j["params"].items()) s += " " + k + "=" + v.get<std::string>();
            out.push_back(s);
        } else if (j["kind"] == "user_property") {
            out.push_back(j["name"].get<std::string>() + ":=" + j["value"].get<std::string>());
        }
    }
    return out;
}

class AdsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Services::Reset();
        MakeManagers();
        SceneObject::Create("GameManager")->AddComponent<GameManager>();
        Frames(1);
    }
    void Use(const std::string& settings) { Stand().Configure(ServiceSettings::Parse("delay=0," + settings)); }
    // The ads manager as the first scene holds it, with the analytics beside it.
    AdsManager* StartAds() {
        SceneObject::Create("TrackingManager")->AddComponent<TrackingManager>();
        ads = SceneObject::Create("AdsManager")->AddComponent<AdsManager>();
        // These frames carry the start through the consent answer, initialization and the first
        // loads, so a test can look for a ready ad as soon as this returns.
        Frames(3);
        return ads;
    }
    // Null until StartAds runs, and replaced by each later call, as in the consent test, which
    // starts the ads twice for a single case.
    AdsManager* ads = nullptr;
};
}  // namespace

TEST_F(AdsTest, ConsentDecidesWhetherAnyAdIsRequested) {
    struct Case {
        const char* consent;
        const char* press;  // the consent popup's answer, "" when no popup is expected
        bool adsRequested;
    };
    for (const Case& c : {Case{"required", "ButtonAllow", true}, Case{"required", "ButtonDeny", false},
                          Case{"none", "", true}, Case{"error", "", false}, Case{"denied", "", false}}) {
        SCOPED_TRACE(c.consent + std::string(" ") + c.press);
        Engine::Get().Reset();
        Services::Reset();
        // The stored answer outlives the resets above. Without this line the "Allow" of the first
        // case would still be there in the second, and no popup would open to press "Deny" on.
        StoredSettings::DeleteKey(AdsManager::ConsentKey);
        MakeManagers();
        Use(std::string("consent=") + c.consent);
        StartAds();
        EXPECT_EQ(bool(PopupConsent::instance), *c.press != 0);
        if (*c.press) {
            Press(std::string("PopupConsent/Panel/") + c.press);
            Frames(3);
        }
        EXPECT_EQ(Count("consent.update"), 1);
        EXPECT_EQ(Count("ads.initialize"), c.adsRequested ? 1 : 0);
        // When ads are allowed, one start asks for two ads in all across both kinds; otherwise
        // neither kind is asked for.
        EXPECT_EQ(Count("interstitial.load") + Count("rewarded.load"), c.adsRequested ? 2 : 0);
        EXPECT_EQ(ads->InterstitialReady(), c.adsRequested);
        // Mediation starts and loading finishes in every case, also after a consent error or a
        // refusal: only the ads themselves depend on the answer.
        EXPECT_EQ(Count("mediation.initialize"), 1);
        EXPECT_TRUE(ads->IsLoadDone);
        if (!*c.press) continue;
        // The next start keeps the answer: no form, and ads only if they were allowed.
        Engine::Get().Reset();
        // The consent key is deliberately not deleted here, unlike at the top of the loop. The
        // settings still say "required", so only the stored answer can keep the popup away.
        Services::Reset();
        MakeManagers();
        Use(std::string("consent=") + c.consent);
        StartAds();
        EXPECT_FALSE(PopupConsent::instance);
        EXPECT_EQ(Count("ads.initialize"), c.adsRequested ? 1 : 0);
    }
}

TEST_F(AdsTest, TheClockRunsOnRealTimeAndOpensTheCountdownOnlyPastSixtySeconds) {
    Use("consent=none");
    StartAds();
    ads->CheckTimeInterstitial = true;
    Time::timeScale = 0;  // paused: the clock runs on
    // One frame adds 1/60 s, so taking that off first makes the clock read 59.9 after the next
    // frame.
    ads->CurrentTimeInterstitial = 59.9f - 1.f / 60;
    Frames(1);
    EXPECT_NEAR(ads->CurrentTimeInterstitial, 59.9f, 1e-3);
    EXPECT_FALSE(PopupShowInter::instance);
    Frames(5);  // 59.98 s
    EXPECT_FALSE(PopupShowInter::instance);
    // The clock starts this frame at about 60.08 s, already past the limit. The same frame opens
    // the countdown and sets the clock back to exactly 0, with nothing added afterwards.
    ads->CurrentTimeInterstitial = 60.1f - 1.f / 60;
    Frames(1);
    EXPECT_TRUE(PopupShowInter::instance);
    EXPECT_EQ(ads->CurrentTimeInterstitial, 0);
    // The time scale is static and not part of the fixture, so it is put back by hand.
    Time::timeScale = 1;
}

TEST_F(AdsTest, NoCountdownWhenNoInterstitialCanBeShown) {
    Use("consent=none,ads=nofill");
    StartAds();
    ads->CheckTimeInterstitial = true;
    ads->CurrentTimeInterstitial = 61;
    Frames(2);
    EXPECT_FALSE(PopupShowInter::instance);
    // With no ad to show, the clock is not set back to 0 but runs on: two frames take it from 61
    // to about 61.03.
    EXPECT_GT(ads->CurrentTimeInterstitial, 61);
}

TEST_F(AdsTest, TheCountdownShowsThreeAfterItsFirstStepAndLeadsToOneInterstitial) {
    Use("consent=none");
    StartAds();
    PopupShowInter* p = PopupShowInter::Create();
    ASSERT_NE(p, nullptr);
    Text* text = p->TMP_Text.Get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "relax time in:4");
    Engine::Get().Frame(Time::fixedDeltaTime);
    EXPECT_EQ(text->text, "relax time in:3");
    // One fixed step and 3.9 s leave the popup up, and 0.2 s more closes it, which pins the
    // countdown to about four seconds.
    Seconds(3.9f);
    EXPECT_TRUE(PopupShowInter::instance);
    Seconds(0.2f);
    EXPECT_FALSE(PopupShowInter::instance);
    // The simulated interstitial: its close button waits, then one close reloads once.
    ASSERT_TRUE(PopupTestAd::instance);
    EXPECT_EQ(ads->ShownInterstitials(), 1);
    // Taken while the ad is open, so the load made at the start is already included and the
    // difference of one below can only come from the close.
    long loadsBefore = Count("interstitial.load");
    PopupTestAd::instance->OnClickClose();  // too early: stays
    EXPECT_TRUE(PopupTestAd::instance);
    Seconds(PopupTestAd::InterstitialCloseDelay + 0.1f);
    Press("PopupTestAd/Screen/ButtonClose");
    Frames(3);
    EXPECT_FALSE(PopupTestAd::instance);
    EXPECT_EQ(Count("interstitial.load"), loadsBefore + 1);
    EXPECT_TRUE(ads->InterstitialReady());
    EXPECT_EQ(StoredSettings::GetInt("TotalAdsInterstitial", 0), 1);
    // The request is reported as two events of the same name, one parameter each, then the
    // success, then the user property that holds the placement. Closing and reloading add no line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"show_interstitial_ads placement=RelaxTime",
                                                 "show_interstitial_ads internet_available=True",
                                                 "interstitial_ads_success placement=RelaxTime",
                                                 "last_level:=RelaxTime"}));
}

TEST_F(AdsTest, AnInterstitialNotReadyIsReportedTwiceAndNotShown) {
    Use("consent=none,ads=nofill");
    StartAds();
    ads->ShowInterstitialAd("Pause");
    Frames(2);
    EXPECT_FALSE(PopupTestAd::instance);
    EXPECT_EQ(ads->ShownInterstitials(), 0);
    // A single call gives the pair of events twice. No success event and no last_level follow,
    // since those belong to an ad that was shown.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "show_interstitial_ads placement=Pause", "show_interstitial_ads internet_available=False",
                           "show_interstitial_ads placement=Pause", "show_interstitial_ads internet_available=False"}));
}

TEST_F(AdsTest, TheMoreItemsAdAddsUsesOnlyWhenWatchedToTheEnd) {
    Use("consent=none");
    StartAds();
    const int before = ItemUses::Get("Bomb");
    PopupMoreItem* more = PopupMoreItem::Create("Bomb");
    ASSERT_NE(more, nullptr);
    more->OnClickWatchAds();
    ASSERT_TRUE(PopupTestAd::instance);
    // One second short of the full length, so closing now must not pay.
    Seconds(PopupTestAd::RewardedSeconds - 1);
    PopupTestAd::instance->OnClickClose();  // left early: nothing
    Frames(3);
    EXPECT_EQ(ItemUses::Get("Bomb"), before);
    EXPECT_TRUE(PopupMoreItem::instance);
    PopupMoreItem::instance->OnClickWatchAds();
    ASSERT_TRUE(PopupTestAd::instance);
    // The 0.1 s margin puts the press past the full length. The uses are then added once and the
    // offer closes itself.
    Seconds(PopupTestAd::RewardedSeconds + 0.1f);
    Press("PopupTestAd/Screen/ButtonClose");
    Frames(2);
    EXPECT_EQ(ItemUses::Get("Bomb"), before + PopupMoreItem::RewardUses);
    EXPECT_FALSE(PopupMoreItem::instance);
}

TEST_F(AdsTest, ANativeCellAsksAgainOnEachSpawnAndReportsOnlyItsOwnAd) {
    Use("consent=none");
    StartAds();
    auto cellTemplate = Template::Load("Prefabs/UI/NativeAdCell");
    SceneObject* cell = GameObjectExtension::Spawn(cellTemplate, {}, nullptr);
    ASSERT_NE(cell, nullptr);
    auto* ad = cell->GetComponent<ItemNativeAD>();
    ASSERT_NE(ad, nullptr);
    // Despawned before any frame has run, so the request is still unanswered when the cell goes
    // back to the pool.
    GameObjectExtension::Despawn(cell);
    // Answer and paid event of the first ad come after it was despawned: neither counts.
    Frames(3);
    EXPECT_EQ(ad->NativeAd(), 0);
    EXPECT_EQ(ad->PaidReports(), 0);
    // The pool hands the same object out again, which is why ad, fetched from the first spawn, can
    // still be used for the checks below.
    cell = GameObjectExtension::Spawn(cellTemplate, {}, nullptr);
    Frames(3);
    EXPECT_EQ(Count("native.load"), 2);
    EXPECT_NE(ad->NativeAd(), 0);
    EXPECT_EQ(ad->PaidReports(), 1);
    ASSERT_NE(ad->Headline.Get(), nullptr);
    // rfind with position 0 tests for a prefix: it gives 0 only when the text starts with it.
    EXPECT_EQ(ad->Headline->text.rfind("SIMULATED AD", 0), 0u);
    const Json& last = Stand().analytics().back();
    EXPECT_EQ(last["kind"], "ad_revenue");
    // This is what 1500 micros come to: 1500 / 1,000,000 = 0.0015.
    EXPECT_DOUBLE_EQ(last["revenue"].get<double>(), 0.0015);
}

TEST_F(AdsTest, NoNativeRequestWithoutNetwork) {
    Use("consent=none,network=none");
    StartAds();
    GameObjectExtension::Spawn(Template::Load("Prefabs/UI/NativeAdCell"), {}, nullptr);
    Frames(2);
    // The same spawn with a network makes one request, as the test above shows, so the zero here
    // comes from the network setting.
    EXPECT_EQ(Count("native.load"), 0);
}

TEST(AdRevenue, MicrosBecomeADecimalForAttribution) {
    EXPECT_DOUBLE_EQ(AdjustManager::RevenueFromMicros(1500), 0.0015);
    EXPECT_DOUBLE_EQ(AdjustManager::RevenueFromMicros(2500000), 2.5);
}

TEST(ServiceKeysAsset, TheShippedKeysAreWellFormedAndABadOneIsNamedWithoutItsValue) {
    // Points at the assets in the source tree, so the real key file is parsed and not a test copy.
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    auto text = Resources::LoadTextAsset("Config/ServiceKeys");
    ASSERT_TRUE(text);
    ServiceKeys keys;
    std::string error;
    ASSERT_TRUE(ServiceKeys::Parse(*text, keys, error)) << error;
    Json doc = Json::parse(*text);
    doc["adjustAppToken"] = "SECRET-short";
    EXPECT_FALSE(ServiceKeys::Parse(doc.dump(), keys, error));
    EXPECT_EQ(error.rfind("/adjustAppToken: ", 0), 0u) << error;
    EXPECT_EQ(error.find("SECRET"), std::string::npos);
    // Parsed afresh so that the bad token is gone and the extra key is the only thing left to
    // complain about.
    doc = Json::parse(*text);
    doc["extra"] = "x";
    EXPECT_FALSE(ServiceKeys::Parse(doc.dump(), keys, error));
    EXPECT_EQ(error, "/extra: not a service key");
    // Valid JSON, but an array: the keys must come as an object.
    EXPECT_FALSE(ServiceKeys::Parse("[1]", keys, error));
}
