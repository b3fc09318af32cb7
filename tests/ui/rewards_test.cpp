// The rewards as authored: the daily reward through six days, the gift, the more-uses and unlock
// offers with no ad to show, the timed packages with their states and clocks, and the battle
// touches that stay off while a blocking popup is open, however it goes.
#include <algorithm>

#include "core/game_manager.h"
#include "platform/base/datetime.h"
#include "platform/input/input_script.h"
#include "support/frame_checks.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text.h"
#include "ui/item_uses.h"
#include "ui/popup_bundle_in_game.h"
#include "ui/popup_daily.h"
#include "ui/popup_gift.h"
#include "ui/popup_message.h"
#include "ui/popup_more_item.h"
#include "ui/popup_unlock.h"
#include "ui/rewarded_ad.h"
#include "ui/screen_main.h"
#include "ui_fixture.h"

namespace {
// Plays the reward popups as a player would, on a clock the tests set, and checks what ends up in
// the stored settings, the game record and the popups themselves. A claim or an ad reward goes
// from a button or callback through GameManager or ItemUses into storage, and Restart shows what
// survives the end of the app. Popups that block battle touches are checked through the global
// hook the battle asks. No ad can be shown here, so pressing an ad button must give nothing, and
// the reward callback is called directly to play a finished ad. The last tests draw the popups at
// two window sizes and check which manager owns the hook.
DateTime LocalAt(int y, int m, int d, int hour = 10) { return DateTime{y, m, d, hour, 0, 0, 0, DateKind::Local}; }

bool Contains(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

class RewardsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Set before the game starts, so that whatever the game does with the date at start
        // already sees the 5th.
        Clock::SetOverride(LocalAt(2026, 3, 5));
        MakeManagers();
        StartGame();
        menu = SceneObject::Create("Main")->AddComponent<ScreenMain>();
        // The gift and the unnamed more-uses offer pay out to this item, so the tests look for
        // their effect under Bomb.
        menu->NameItemGift = "Bomb";
        Frames(1);
    }
    void TearDown() override {
        UiTest::TearDown();
        // The override is global and would carry over into later tests if it stayed.
        Clock::SetOverride(std::nullopt);
    }
    void StartGame() {
        SceneObject::Create("GameManager")->AddComponent<GameManager>();
        Frames(1);
    }
    // The app ends and starts again at `when`; the stored settings stay.
    void Restart(DateTime when) {
        // Everything in the world goes with the reset, so pointers to popups or to the old menu
        // must not be used after a call to Restart. Setting the clock before the managers and the
        // game keeps the same order as SetUp.
        Engine::Get().Reset();
        Clock::SetOverride(when);
        MakeManagers();
        StartGame();
        menu = SceneObject::Create("Main")->AddComponent<ScreenMain>();
        menu->NameItemGift = "Bomb";
        Frames(1);
    }
    static bool TouchesBlocked() { return CallHook(GameHooks::Get().battleTouchesBlocked); }
    // An empty reference or a destroyed object counts as not active, so a false result does not
    // prove that the object is there.
    static bool Active(const Ref<SceneObject>& o) { return o && o->activeSelf(); }
    // The saved record as stored, not as held in memory.
    static GamerData Stored() { return GamerData::FromJson(StoredSettings::GetString(GameManager::RecordKey)); }

    // Owned by the world, not by the fixture; Restart points it at the new menu.
    ScreenMain* menu = nullptr;
};

TEST_F(RewardsTest, AFirstRunClaimsDayOneOnceAndTheUnlockIsSavedAtOnce) {
    PopupDaily* daily = PopupDaily::Create();
    ASSERT_TRUE(daily);
    // Fatal, because the loop and the lines after it index all six cells.
    ASSERT_EQ(daily->dataDailiesUI.size(), 6u);
    for (size_t i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Active(daily->dataDailiesUI[i]->iconActive), i == 0) << "day 1 is today's";
        EXPECT_FALSE(Active(daily->dataDailiesUI[i]->claimed)) << "nothing claimed yet";
        EXPECT_EQ(daily->dataDailiesUI[i]->dayText->text, std::to_string(i + 1));
    }
    EXPECT_EQ(daily->dataDailiesUI[0]->valueText->text, "1DAY");
    EXPECT_EQ(daily->dataDailiesUI[1]->valueText->text, "X3");
    EXPECT_TRUE(daily->button->interactable);

    Press("PopupDaily/Panel/ButtonClaim");
    EXPECT_TRUE(GameManager::Instance->IsUnlockItem("Knight"));
    // Reads the record back from storage. Checking only the one in memory would miss a claim that
    // is saved later or not at all.
    EXPECT_TRUE(Contains(Stored().UnlockItemDaily, "Knight")) << "the unlock reached storage with the claim";
    // The two numbers are offset by one: the day counts the rewards claimed so far, while the
    // other is the index, from 0, of the last one handed out.
    EXPECT_EQ(GameManager::GetDay(), 1);
    EXPECT_EQ(GameManager::GetRewarded(), 0);
    EXPECT_TRUE(Active(daily->dataDailiesUI[0]->claimed));
    EXPECT_TRUE(Active(daily->dataDailiesUI[0]->iconActive));
    EXPECT_FALSE(Active(daily->dataDailiesUI[1]->claimed));
    EXPECT_FALSE(daily->button->interactable);

    // A second claim in the same popup, before it closes, hands out nothing.
    daily->OnClickClaimDaily();
    EXPECT_EQ(GameManager::GetDay(), 1);
    EXPECT_EQ(GameManager::GetRewarded(), 0);
    EXPECT_EQ(GameManager::Instance->gamerData.UnlockItemDaily, (std::vector<std::string>{"Knight"}));

    // The popup closes half a second after the claim; the checks sit on either side of that, at
    // 0.4 and 0.6 s.
    Seconds(0.4f);
    EXPECT_TRUE(PopupDaily::instance) << "still open 0.4 s after the claim";
    Seconds(0.2f);
    EXPECT_FALSE(PopupDaily::instance) << "closed 0.5 s after the claim";

    // Opened again the same day it closes at once.
    PopupDaily::Create();
    Frames(1);
    EXPECT_FALSE(PopupDaily::instance);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RewardsTest, AClaimThatIsNoLongerDueHandsOutNothing) {
    PopupDaily* daily = PopupDaily::Create();
    ASSERT_TRUE(daily);
    // Today's reward was taken meanwhile (another copy of the popup, the menu's button).
    const int today = GameManager::DateTimeToInt(DateTime::Now());
    // Writes the state that a claim of day one leaves behind, while the open popup was built
    // before it. The claim must look at the stored state again instead of trusting what the popup
    // saw when it opened.
    GameManager::SetDay(1, today);
    GameManager::SetRewarded(0);
    daily->OnClickClaimDaily();
    EXPECT_FALSE(GameManager::Instance->IsUnlockItem("Knight"));
    EXPECT_FALSE(StoredSettings::HasKey("Bomb")) << "nor tomorrow's uses";
    EXPECT_TRUE(GameManager::Instance->gamerData.UnlockItemDaily.empty());
    EXPECT_EQ(GameManager::GetDay(), 1);
    EXPECT_EQ(GameManager::GetRewarded(), 0);
}

TEST_F(RewardsTest, SixDaysOfRewardsOneADayAndNoneAfter) {
    // Starting from 2 and not from nothing shows that rewards add to the count: 2 + 3 + 5 = 10.
    StoredSettings::SetInt("Bomb", 2);
    for (int day = 0; day < 6; day++) {
        SCOPED_TRACE(day);
        // Day 0 uses the start made by SetUp. After that the game starts anew on each following
        // day, up to the 10th for the last reward.
        if (day > 0) Restart(LocalAt(2026, 3, 5 + day));
        PopupDaily* daily = PopupDaily::Create();
        ASSERT_TRUE(daily);
        for (int i = 0; i < 6; i++) {
            // Cells before today's are claimed and only today's is highlighted. For day 2 that
            // means cells 0 and 1 claimed and cell 2 active.
            EXPECT_EQ(Active(daily->dataDailiesUI[size_t(i)]->claimed), i < day) << i;
            EXPECT_EQ(Active(daily->dataDailiesUI[size_t(i)]->iconActive), i == day) << i;
        }
        daily->OnClickClaimDaily();
        EXPECT_EQ(GameManager::GetDay(), day + 1);
        EXPECT_EQ(GameManager::GetRewarded(), day);
        // Long enough for the popup to close itself before the next restart.
        Seconds(0.6f);
    }
    // Day 2 added 3 to 2 and day 4 five more; day 6 unlocked the mix for its day only.
    EXPECT_EQ(ItemUses::Get("Bomb"), 10);
    for (const char* unit : {"Ninja", "Robot", "Alien"}) EXPECT_TRUE(GameManager::Instance->IsUnlockItem(unit)) << unit;
    EXPECT_FALSE(GameManager::Instance->IsUnlockItem("Knight")) << "day 1's unlock ended with its day";

    // At nine on the 11th only 23 hours have passed since the last claim at ten. The unlock must
    // still be over, so it ends with the calendar day and not after 24 hours.
    Restart(LocalAt(2026, 3, 11, 9));
    for (const char* unit : {"Ninja", "Robot", "Alien"}) EXPECT_FALSE(GameManager::Instance->IsUnlockItem(unit)) << unit;
    EXPECT_FALSE(PopupDaily::CheckDaily()) << "six rewards were all there are";
    PopupDaily::Create();
    Frames(1);
    EXPECT_FALSE(PopupDaily::instance);
}

TEST_F(RewardsTest, AnUnlockClaimedAfterMidnightLastsThroughTheRestOfItsDay) {
    // Started on the 5th, claimed on the 6th without a restart, started again later on the 6th.
    Clock::SetOverride(LocalAt(2026, 3, 6, 0));
    PopupDaily* daily = PopupDaily::Create();
    ASSERT_TRUE(daily);
    daily->OnClickClaimDaily();
    // The unlock has to be dated by the claim. Dated by the day the game was started, the 5th, it
    // would already be gone at this second start on the 6th.
    Restart(LocalAt(2026, 3, 6, 18));
    EXPECT_TRUE(GameManager::Instance->IsUnlockItem("Knight"));
    Restart(LocalAt(2026, 3, 7, 8));
    EXPECT_FALSE(GameManager::Instance->IsUnlockItem("Knight"));
}

TEST_F(RewardsTest, TheGiftShowsItsBonusAddsItToTheGiftItemAndHoldsTouchesMeanwhile) {
    EXPECT_FALSE(TouchesBlocked());
    PopupGift* gift = PopupGift::Create();
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->bonusTotal, 5);
    EXPECT_EQ(gift->bonusText->text, "X5");
    EXPECT_TRUE(TouchesBlocked());
    EXPECT_FALSE(StoredSettings::HasKey("Bomb")) << "a gift item without a count starts from 0";
    Press("PopupGift/Panel/ButtonClaim");
    EXPECT_EQ(ItemUses::Get("Bomb"), 5);
    EXPECT_FALSE(PopupGift::instance);
    EXPECT_FALSE(TouchesBlocked());
    // A second gift shows that the bonus is added to the stored count, 5 + 5 = 10, and does not
    // replace it.
    PopupGift::Create();
    Press("PopupGift/Panel/ButtonClaim");
    EXPECT_EQ(ItemUses::Get("Bomb"), 10);
}

TEST_F(RewardsTest, BattleTouchesComeBackHoweverABlockingPopupGoes) {
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    // Each entry makes the popup leave by a different route. Not all of them pass through the
    // close button, so the release of touches cannot depend on that button alone.
    const Case cases[] = {
        {"close button", [] { Press("PopupGift/Panel/ButtonClose"); }},
        {"back key",
         [] {
             Input::Script::Key("Escape");
             Frames(2);
         }},
        {"closing all", [this] { popups->CloseAll(); }},
        {"clearing all", [this] { popups->ClearAll(); }},
        {"hidden for later", [this] { popups->HideAndCacheAllPreviousPopup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(PopupGift::Create());
        Frames(1);
        ASSERT_TRUE(TouchesBlocked());
        c.close();
        Frames(1);
        EXPECT_FALSE(TouchesBlocked());
        // The last case leaves its gift hidden in the cache. Clearing the cache as well as the
        // open popups keeps one case from reaching into another.
        popups->ClearAll();
        popups->popupsCache.clear();
        Frames(1);
    }
    // Replaced by a new gift, two blockers at once, one closed: counted, never a flag.
    PopupGift::Create();
    PopupGift::Create();
    PopupMoreItem::Create();
    Frames(1);
    // Three popups were created, but the first gift was replaced by the second and must have given
    // up its hold, which leaves two. Closing the gift leaves one, and touches stay off until the
    // offer is closed too.
    EXPECT_EQ(popups->BattleTouchBlockers(), 2);
    PopupGift::instance->OnCloseBtnClick();
    Frames(1);
    EXPECT_TRUE(TouchesBlocked()) << "the more-uses offer still holds them";
    PopupMoreItem::instance->OnClickExitMoreItem();
    Frames(1);
    EXPECT_FALSE(TouchesBlocked());
}

TEST_F(RewardsTest, ALimitedItemThatRunsOutIsRefilledByTheOfferNotTheGiftItem) {
    StoredSettings::SetInt("Nuke", 1);
    ItemUses::Add("Nuke", -1);  // its last use
    ASSERT_EQ(ItemUses::Get("Nuke"), 0);
    PopupMoreItem* more = PopupMoreItem::Create("Nuke");
    ASSERT_TRUE(more);
    EXPECT_TRUE(TouchesBlocked());
    Press("PopupMoreItem/Panel/ButtonWatch");
    // The message opens on top of the offer and the offer stays, so the player can try again. The
    // checks below also make sure that more is still valid for the direct call.
    ASSERT_TRUE(PopupMessage::instance) << "no ad to show: the player is told";
    EXPECT_EQ(PopupMessage::instance->Caption->text, RewardedAd::NoAdMessage);
    EXPECT_EQ(ItemUses::Get("Nuke"), 0) << "and given nothing";
    EXPECT_TRUE(PopupMoreItem::instance);

    // Stands for an ad watched to its end. The uses must go to the item named in Create, not to
    // the gift item.
    more->OnRewardedAdReceivedRewardEvent();
    Frames(1);
    EXPECT_EQ(ItemUses::Get("Nuke"), PopupMoreItem::RewardUses);
    EXPECT_FALSE(StoredSettings::HasKey("Bomb")) << "the gift item is not the one that ran out";
    EXPECT_FALSE(PopupMoreItem::instance);
    EXPECT_FALSE(TouchesBlocked());

    // Without an item named, the offer is for the gift item.
    PopupMoreItem::Create()->OnRewardedAdReceivedRewardEvent();
    // Bomb had no stored count up to here, so the total equals exactly one reward.
    EXPECT_EQ(ItemUses::Get("Bomb"), PopupMoreItem::RewardUses);
}

TEST_F(RewardsTest, TheUnlockOfferLiftsOnlyItsItemsTimedLock) {
    menu->LockAds = {"Knight", "Ninja"};
    PopupUnlock* unlock = PopupUnlock::Create("Knight");
    ASSERT_TRUE(unlock);
    // The template's name differs from the class name, and the button path below has to use the
    // template's.
    EXPECT_EQ(unlock->templateName, "PopupUnlockAds");
    Press("PopupUnlockAds/Panel/ButtonUnlock");
    // Pressing the button alone must leave the list as it was; only the reward callback takes
    // Knight out, and Ninja stays locked.
    EXPECT_EQ(menu->LockAds, (std::vector<std::string>{"Knight", "Ninja"})) << "no ad, no unlock";
    unlock->OnRewardedAdReceivedRewardEvent();
    Frames(1);
    EXPECT_EQ(menu->LockAds, (std::vector<std::string>{"Ninja"}));
    EXPECT_FALSE(PopupUnlock::instance);
}

TEST_F(RewardsTest, UsesStayBetweenZeroAndWhatTheStoreHolds) {
    ItemUses::Add("Bomb", 3);
    // 3 - 5 would be -2 and is held at 0.
    ItemUses::Add("Bomb", -5);
    EXPECT_EQ(ItemUses::Get("Bomb"), 0);
    ItemUses::Add("Bomb", std::numeric_limits<int>::max());
    // The count is already at the largest int. A plain addition would overflow, so the sum has to
    // stop there.
    ItemUses::Add("Bomb", 10);
    EXPECT_EQ(ItemUses::Get("Bomb"), std::numeric_limits<int>::max());
    StoredSettings::SetInt("Nuke", -4);  // a store damaged from outside
    // The negative value counts as it is, -4 + 10 = 6. Raising it to 0 before adding would give
    // 10.
    ItemUses::Add("Nuke", 10);
    EXPECT_EQ(ItemUses::Get("Nuke"), 6);
}

TEST(BundleClock, WholeMinutesAndSecondsWithoutLeadingZeros) {
    // Seconds are cut, not rounded, so 59.9 gives 0m59s and never 0m60s. Minutes run on past an
    // hour: 86400 / 60 = 1440. Negative and not-a-number input both show as zero.
    const std::pair<float, const char*> cases[] = {
        {90, "Claim in: 1m30s"}, {30, "Claim in: 0m30s"}, {59.9f, "Claim in: 0m59s"}, {3600, "Claim in: 60m0s"},
        {86400, "Claim in: 1440m0s"}, {0, "Claim in: 0m0s"}, {-5, "Claim in: 0m0s"}, {NAN, "Claim in: 0m0s"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(BundleMenu::ClockText(seconds), text) << seconds;
}

TEST_F(RewardsTest, PackageCellsFollowTheirStateAndTheClockAndCountShow) {
    PopupBundleInGame* bundles = PopupBundleInGame::Create();
    ASSERT_TRUE(bundles);
    ASSERT_EQ(bundles->bundleMenus.size(), 2u);
    // The cells' texts are read only after a frame has run.
    Frames(1);
    BundleMenu* shadow = bundles->bundleMenus[0].Get();
    ASSERT_EQ(shadow->CodeName, "PackageShadow");
    EXPECT_EQ(shadow->Ads->text, "0/3");
    // 1440 minutes are a whole day, the time this package has left when the popup is first opened.
    EXPECT_EQ(shadow->Clock->text, "Claim in: 1440m0s");
    EXPECT_EQ(bundles->bundleMenus[1]->Ads->text, "0/5");
    // Each page lists what its package gives.
    Transform* rewards = bundles->bundleMenus[1]->RewardList.Get();
    ASSERT_EQ(rewards->childCount(), 2);
    EXPECT_EQ(rewards->GetChild(0)->Find("Name")->gameObject()->GetComponent<Text>()->text, "Robot");
    EXPECT_EQ(rewards->GetChild(1)->Find("Name")->gameObject()->GetComponent<Text>()->text, "Alien");

    struct Case {
        BundlState state;
        bool rewardShown, rewardLive, adShown;
    };
    // While running, only the ad button shows. Once complete, the reward button takes its place
    // and can be pressed. When finished it stays visible but no longer reacts, so the player sees
    // that the package is used up.
    for (const Case& c : {Case{BundlState::Running, false, false, true}, Case{BundlState::Complete, true, true, false},
                          Case{BundlState::Finish, true, false, false}}) {
        SCOPED_TRACE(int(c.state));
        shadow->SetStateButton(c.state);
        EXPECT_EQ(shadow->GetRewardButton->gameObject()->activeSelf(), c.rewardShown);
        EXPECT_EQ(shadow->GetRewardButton->interactable, c.rewardLive);
        EXPECT_EQ(shadow->AdsRewardButton->gameObject()->activeSelf(), c.adShown);
    }
    // The loop ends on Finish, which hides the ad button that is pressed next.
    shadow->SetStateButton(BundlState::Running);

    Press("Bundle1/ButtonAds");
    EXPECT_EQ(GameManager::Instance->gamerData.TimePackages()["PackageShadow"].CurrentReward, 0) << "no ad, nothing counted";

    // Ads counted through the game controller reach the open popup.
    for (int i = 0; i < 3; i++) GameManager::Instance->UpdateTimePackageRewardAds("PackageShadow");
    EXPECT_EQ(shadow->Ads->text, "3/3");
    EXPECT_TRUE(shadow->GetRewardButton->gameObject()->activeSelf());
    EXPECT_FALSE(shadow->AdsRewardButton->gameObject()->activeSelf());
    Press("Bundle1/ButtonReward");
    // Claiming the package puts Ninja into the saved library of units, which is looked up here by
    // code name.
    const auto& units = GameManager::Instance->gamerData.LibraryItems()["UNIT"].items;
    EXPECT_TRUE(std::any_of(units.begin(), units.end(), [](const ItemSave& i) { return i.CodeName == "Ninja"; }));
    EXPECT_TRUE(shadow->GetRewardButton->gameObject()->activeSelf());
    EXPECT_FALSE(shadow->GetRewardButton->interactable) << "a finished package cannot be claimed again";
}

TEST_F(RewardsTest, CellsWithoutAPackageStayHidden) {
    // Removed before the popup is created, because the cells are matched with their packages when
    // it opens. The other cell must not be affected.
    GameManager::Instance->gamerData.TimePackages().erase("PackageSpace");
    PopupBundleInGame* bundles = PopupBundleInGame::Create();
    ASSERT_TRUE(bundles);
    EXPECT_TRUE(bundles->bundleMenus[0]->gameObject()->activeSelf());
    EXPECT_FALSE(bundles->bundleMenus[1]->gameObject()->activeSelf());
}
}  // namespace

namespace {
// Every reward popup drawn at both screen sizes, saved for a look and checked to show something.
class RewardScreenshots : public RewardsTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(RewardScreenshots, EachPopupDrawsOverTheScreen) {
    const auto [w, h] = GetParam();
    // Starts the renderer again at the size under test; the width of the picture read back is
    // checked against it below.
    ASSERT_TRUE(Renderer::Init({.headless = true, .width = w, .height = h}));
    // The names are those of the templates, since they are compared with the shown list as well as
    // used for the files.
    const std::pair<const char*, std::function<void()>> popupsToShow[] = {
        {"PopupDaily", [] { PopupDaily::Create(); }},
        {"PopupGift", [] { PopupGift::Create(); }},
        {"PopupMoreItem", [] { PopupMoreItem::Create("Bomb"); }},
        {"PopupUnlockAds", [] { PopupUnlock::Create("Knight"); }},
        {"PopupBundleInGame", [] { PopupBundleInGame::Create(); }},
    };
    for (const auto& [name, open] : popupsToShow) {
        SCOPED_TRACE(name);
        // Empties the screen first, so that the shown list holds just the popup under test and the
        // picture shows nothing left over from the one before.
        popups->ClearAll();
        Frames(1);
        open();
        Seconds(0.5f);  // the panel's opening motion is over
        ASSERT_EQ(Shown(), (std::vector<std::string>{name}));
        // The size is part of the name, as in PopupDaily_1280x720.png, so the two runs do not
        // overwrite each other's pictures.
        const std::string file = std::string(testing::TempDir()) + name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        ASSERT_TRUE(Renderer::Get().SaveScreenshot(file));
        std::cout << "screenshot: " << file << "\n";
        Image shot = Renderer::Get().ReadPixels();
        EXPECT_EQ(shot.width, w);
        // An empty or single-coloured frame has far fewer colours, so this catches a popup that
        // opens but draws nothing. It does not judge the layout; the saved picture is for that.
        EXPECT_GT(DistinctColours(shot), 12u);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RewardScreenshots, ::testing::Values(std::pair{1920, 1080}, std::pair{1280, 720}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ from each other; 1920x1080 meets both.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
}  // namespace

namespace {
// The touch hook belongs to the popup manager that holds its place: a duplicate manager that is
// removed neither takes it nor empties it on its way out.
TEST_F(RewardsTest, OnlyTheRegisteredPopupManagerAnswersTouchControl) {
    SceneObject* duplicate = SceneObject::Create("PopupManager2");
    duplicate->AddComponent<PopupManager>();
    // Gives the second manager time to find the place taken and to be removed, including whatever
    // it does on its way out.
    Frames(2);
    EXPECT_EQ(PopupManager::Instance(), popups);
    ASSERT_TRUE(GameHooks::Get().battleTouchesBlocked) << "the duplicate's removal left the hook in place";
    // A hook that is still set could belong to the wrong manager. Opening a gift proves that it
    // answers for the registered one.
    PopupGift::Create();
    Frames(1);
    EXPECT_TRUE(TouchesBlocked());
    // Here the owner itself goes, and the hook must be emptied with it, or the battle would call
    // into a destroyed manager.
    Destroy(popups->gameObject());
    Frames(1);
    EXPECT_FALSE(GameHooks::Get().battleTouchesBlocked) << "gone with its manager";
}
}  // namespace
