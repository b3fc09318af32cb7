// The item menu: building a tab's list through the pools, selecting, timed locks, limited uses,
// cooldowns, the use tool a selection brings, zoom and the map reset's cover.
#include "menu_fixture.h"

#include "platform/storage/settings.h"
#include "platform/widgets/image.h"
#include "platform/widgets/pointer_event.h"
#include "ui/hold_button_extension.h"
#include "ui/popup_more_item.h"
#include "ui/popup_unlock.h"

namespace {
using List = std::vector<std::string>;

// Two views of one list are compared: Buttons() gives the item names alone, while the cells under
// parentListObj include the ad, so an ad counted as an item or put in the wrong place fails one of
// them.
TEST_F(MenuTest, ATabListsItsNormalItemsWithAdCellsAtTheirPlacesAndSelectsTheFirst) {
    menu->OpenList("EXPLOSIVES", true);
    EXPECT_EQ(Buttons(), (List{"Bomb", "Torch", "Lamp"})) << "an item not flagged normal is left out";
    // The ad goes before the second name.
    EXPECT_EQ(Cells(menu->parentListObj.Get()), (List{"Bomb", "NativeAd_EXPLOSIVES_1", "Torch", "Lamp"}));
    EXPECT_EQ(Selected(), "Bomb");
    EXPECT_TRUE(menu->ItemListShown());
    EXPECT_FALSE(menu->UnitListShown());
    EXPECT_EQ(menu->Name_Data->text, "Bomb");
}

TEST_F(MenuTest, TappingTheOpenTabAgainHidesItsListAndOnceMoreShowsItWithoutRebuilding) {
    menu->OpenList("EXPLOSIVES", true);
    // The button's address is kept so that the check after hiding and showing can tell that the
    // same button still heads the list.
    DataTap* first = menu->dataTaps.front().Get();
    menu->OpenList("EXPLOSIVES", true);
    EXPECT_FALSE(menu->ItemListShown());
    menu->OpenList("EXPLOSIVES", true);
    EXPECT_TRUE(menu->ItemListShown());
    EXPECT_EQ(menu->dataTaps.front().Get(), first);
    // The unit list's tabs work the same way.
    menu->OpenUnitList("MATERIAL");
    EXPECT_TRUE(menu->UnitListShown());
    EXPECT_FALSE(menu->ItemListShown());
    menu->OpenUnitList("MATERIAL");
    EXPECT_FALSE(menu->UnitListShown());
    menu->OpenUnitList("MATERIAL");
    EXPECT_TRUE(menu->UnitListShown());
}

TEST_F(MenuTest, RebuiltListsReuseTheirButtonsAndEachListensOnceAtMost) {
    menu->LockAds = {"Crate", "Barrel"};
    menu->_timeBattle = 100;
    for (int i = 0; i < 4; i++) menu->SetDataItemList(TabType::MATERIAL);
    ASSERT_EQ(menu->dataTaps.size(), 2u);
    // Raw pointers are kept because the switch to NONE empties dataTaps. The overlays can still be
    // read afterwards since their buttons go back to a pool and are not destroyed.
    std::vector<PackageItem*> overlays;
    for (auto& t : menu->dataTaps) {
        EXPECT_EQ(t->packageItem->EndTimeCountDown.listenerCount(), 1u);
        overlays.push_back(t->packageItem.Get());
    }
    // A button back in its pool hears nothing more.
    menu->SetDataItemList(TabType::NONE);
    EXPECT_TRUE(menu->dataTaps.empty());
    for (PackageItem* p : overlays) EXPECT_EQ(p->EndTimeCountDown.listenerCount(), 0u);
}

TEST_F(MenuTest, ATimedLockCountsDownTheBattleTimeLeftAndOpensByItself) {
    menu->LockAds = {"Crate"};
    struct Case {
        float builtAt;
        bool locked;
        const char* clock;
    };
    // Crate's lock ends at 300 s of battle time. Built at 120 s it has 300 - 120 = 180 s left,
    // shown as "03 : 00"; built at exactly 300 s it is already open, as it is at 301 s.
    for (Case c : {Case{120, true, "03 : 00"}, Case{300, false, ""}, Case{301, false, ""}}) {
        SCOPED_TRACE(c.builtAt);
        menu->_timeBattle = c.builtAt;
        menu->SetDataItemList(TabType::BUILDING);  // another tab first: the material list is built anew
        menu->SetDataItemList(TabType::MATERIAL);
        DataTap* crate = menu->FindButton("Crate");
        ASSERT_TRUE(crate);
        EXPECT_EQ(crate->Locked(), c.locked);
        if (c.locked) {
            EXPECT_EQ(crate->packageItem->timeCountDownText->text, c.clock);
            EXPECT_EQ(Selected(), "") << "a locked first item is not selected";
        }
    }
    // Built at 120 s: still locked after 179 s, open after 180 s.
    menu->_timeBattle = 120;
    menu->SetDataItemList(TabType::BUILDING);
    menu->SetDataItemList(TabType::MATERIAL);
    DataTap* crate = menu->FindButton("Crate");
    // 716 frames of 0.25 s make 179 s, which leaves one second on the clock. A quarter second is
    // exact in binary, so the sum gathers no rounding error this close to the end.
    Frames(179 * 4, 0.25f);
    EXPECT_TRUE(crate->Locked());
    EXPECT_EQ(crate->packageItem->timeCountDownText->text, "00 : 01");
    // Barrel is picked first so that there is a selection for the tap on the locked Crate to leave
    // alone.
    menu->FindButton("Barrel")->OnClick();
    crate->OnClick();
    EXPECT_EQ(Selected(), "Barrel") << "a locked button selects nothing";
    ASSERT_TRUE(PopupUnlock::instance) << "it offers its unlock";
    EXPECT_EQ(PopupUnlock::instance->codeName, "Crate");
    // Two more seconds bring the wait to 181 s, just past the 180 s the lock had left.
    Frames(8, 0.25f);
    EXPECT_FALSE(crate->Locked());
    crate->OnClick();
    EXPECT_EQ(Selected(), "Crate");
    EXPECT_EQ(PackageItem::FormatClock(245), "04 : 05");
}

TEST_F(MenuTest, ALimitedItemGoesFromOneUseToNoneAndThenOffersMore) {
    menu->LimitItem = {"Crate"};
    StoredSettings::SetInt("Crate", 1);
    menu->SetDataItemList(TabType::MATERIAL);
    ASSERT_EQ(Selected(), "Crate");
    EXPECT_FALSE(menu->CheckLimitItem());
    menu->UpdateItemLimit();
    // The fallback of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(StoredSettings::GetInt("Crate", -1), 0);
    EXPECT_EQ(menu->FindButton("Crate")->packageItem->limitText->text, "0");
    EXPECT_TRUE(menu->CheckLimitItem());
    Frames(1);
    EXPECT_TRUE(PopupMoreItem::instance);
    menu->UpdateItemLimit();
    EXPECT_EQ(StoredSettings::GetInt("Crate", -1), 0) << "never below nothing";
}

TEST_F(MenuTest, ACooldownHoldsTheNextSpawnUntilItEndsOrAnotherItemIsPicked) {
    menu->OpenList("EXPLOSIVES", true);
    ASSERT_EQ(Selected(), "Bomb");
    menu->CoolDownStart();
    EXPECT_FALSE(menu->DoneCoolDown);
    Frames(30);
    // Started again halfway: the first countdown stops, the new one runs its full second.
    menu->CoolDownStart();
    // 75 frames, or 1.25 s, have passed since the first start but only 0.75 s since the second.
    // Had the first countdown kept running, it would have ended by now and let the spawn through.
    Frames(45);
    EXPECT_FALSE(menu->DoneCoolDown);
    EXPECT_GT(menu->FindButton("Bomb")->CoolDownFill(), 0);
    // 65 frames after the restart is a little over its full second.
    Frames(20);
    EXPECT_TRUE(menu->DoneCoolDown);
    // Picking another item lets the next spawn through at once, and so does picking it back.
    menu->CoolDownStart();
    menu->FindButton("Lamp")->OnClick();
    EXPECT_TRUE(menu->DoneCoolDown);
    menu->FindButton("Bomb")->OnClick();
    EXPECT_TRUE(menu->DoneCoolDown);
}

TEST_F(MenuTest, TheFirstSelectionNeverBringsAToolAndLaterOnesSwapThem) {
    menu->OpenList("EXPLOSIVES", true);
    menu->FindButton("Torch")->OnClick();
    ASSERT_EQ(Selected(), "Torch");
    // The list's own first pick (Bomb) came first, so this pick brings the tool.
    ASSERT_TRUE(touch->ItemControlUse);
    // The torch's object is remembered because ItemControlUse points to another tool after the
    // next pick; the old one must then be inactive.
    SceneObject* torch = touch->ItemControlUse->gameObject();
    menu->FindButton("Lamp")->OnClick();
    ASSERT_TRUE(touch->ItemControlUse);
    // rfind with position 0 matches only at the start of the name, so any suffix after "Lamp" is
    // accepted.
    EXPECT_EQ(touch->ItemControlUse->gameObject()->name().rfind("Lamp", 0), 0u);
    EXPECT_FALSE(torch->activeSelf());
    menu->FindButton("Bomb")->OnClick();
    EXPECT_FALSE(touch->ItemControlUse) << "a plain item puts the tool away";
}

TEST_F(MenuTest, TheVeryFirstSelectionOfATool) {
    // A list that starts with a tool: its automatic first pick is the first selection there is.
    assets->Write("Config/MemoryItem.json", R"({"EXPLOSIVES": {"ConfigItems": [
        {"CodeName": "Torch", "IsNormalItem": true, "ControlTypeString": "USE"}]}})");
    // Writing the file alone changes nothing already loaded, so the configurations are read again
    // before the list is built.
    ConfigManager::Instance().ReadAllConfigs();
    menu->OpenList("EXPLOSIVES", true);
    EXPECT_EQ(Selected(), "Torch");
    EXPECT_FALSE(touch->ItemControlUse);
}

TEST_F(MenuTest, TheNameShowsForAboutTwoSecondsAfterAPick) {
    menu->OpenList("EXPLOSIVES", true);
    EXPECT_TRUE(menu->Name_Data->gameObject()->activeSelf());
    // At 60 frames a second this is 2 s, and the 20 frames below bring it to about 2.3 s; the name
    // must go away between the two.
    Frames(120);
    EXPECT_TRUE(menu->Name_Data->gameObject()->activeSelf());
    Frames(20);
    EXPECT_FALSE(menu->Name_Data->gameObject()->activeSelf());
}

TEST_F(MenuTest, TheZoomBarSetsTheCameraSizeAndHeight) {
    struct Case {
        float value, size, height;
    };
    // Size and height both grow by 20 over the bar's range, so height minus size stays at -30: -10
    // - 20, 0 - 30 and 10 - 40. With the size as half the view's height, the bottom edge stays in
    // place while zooming.
    for (Case c : {Case{0, 20, -10}, Case{0.5f, 30, 0}, Case{1, 40, 10}}) {
        menu->ZoomTo(c.value);
        EXPECT_FLOAT_EQ(bm->CamBattle->orthographicSize, c.size) << c.value;
        EXPECT_FLOAT_EQ(bm->CamBattle->transform()->position().y, c.height) << c.value;
    }
}

TEST_F(MenuTest, SlowMotionTogglesBetweenFullAndAFifthSpeed) {
    menu->TimeSlow();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.2f);
    // The same call goes both ways, and the second one also puts the global time scale back to 1.
    menu->TimeSlow();
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST_F(MenuTest, AResetPressWhileTheCoverIsUpChangesNothing) {
    SceneObject* cover = Stretched("Cover", menu->gameObject());
    menu->ImageLoadMap = cover->AddComponent<UIImage>();
    cover->SetActive(false);
    menu->ResetMap();
    EXPECT_TRUE(menu->ResettingMap());
    Seconds(0.5f);
    float alpha = menu->ImageLoadMap->color.a;
    EXPECT_GT(alpha, 0.3f);
    menu->ResetMap();
    // A fade begun anew would drop the alpha back towards zero here.
    EXPECT_GE(menu->ImageLoadMap->color.a, alpha) << "the fade goes on where it was";
    // Without a map the cover comes down at once after going up: 1 s up, 2 s down.
    Seconds(2.8f);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(menu->ResettingMap());
}

TEST_F(MenuTest, TheConfigurationsLockedItemsJoinTheMenusLockList) {
    // An empty list would let the loop below pass without checking anything.
    EXPECT_FALSE(ConfigManager::Instance().lockItems.empty());
    for (const std::string& code : ConfigManager::Instance().lockItems)
        EXPECT_NE(std::find(menu->LockAds.begin(), menu->LockAds.end(), code), menu->LockAds.end()) << code;
}
}  // namespace

namespace {
class HoldButtonTest : public UiTest {};

TEST_F(HoldButtonTest, AShortPressClicksAndAHoldReportsItsTimeRisingThenRunningDown) {
    auto* hold = SceneObject::Create("Hold")->AddComponent<HoldButtonExtension>();
    hold->DelayPressed = 0.2f;
    hold->ParameterWithOutput = 2;
    int clicks = 0;
    std::vector<float> heard;
    hold->OnClick.AddListener([&] { clicks++; });
    hold->OnHoldButton.AddListener([&](const DataFloatEvent& e) { heard.push_back(e.data); });
    PointerEvent e;
    hold->OnPointerDown(e);
    // Three frames are 0.05 s, well under the 0.2 s delay.
    Frames(3);
    hold->OnPointerUp(e);
    EXPECT_EQ(clicks, 1) << "released before the delay: a click";
    Frames(30);
    EXPECT_FALSE(heard.empty()) << "the short press still ran down";
    EXPECT_EQ(heard.back(), 0);

    // Values from the short press are dropped so that the peak comes from the hold alone.
    heard.clear();
    hold->OnPointerDown(e);
    Frames(60);  // a second
    hold->OnPointerUp(e);
    EXPECT_EQ(clicks, 1) << "a hold is not a click";
    ASSERT_FALSE(heard.empty());
    float peak = *std::max_element(heard.begin(), heard.end());
    // One second held times the factor 2 gives 2. A frame adds about 0.033, so the tolerance
    // allows for about three frames.
    EXPECT_NEAR(peak, 2 * 1.0f, 0.1f) << "time held times the output factor";
    size_t atRelease = heard.size();
    // The value falls by 2 * 0.7 = 1.4 a second, so after half a second about 1.3 of the 2 is
    // left.
    Frames(30);
    EXPECT_LT(heard.back(), peak) << "running down after release";
    EXPECT_GT(heard.back(), 0) << "at 0.7 of the rate it rose: still above zero half a second on";
    // Running down from 2 takes about 1.43 s, and these frames make it 1.5 s since the release.
    // The last report must be exactly 0, not a value below it.
    Frames(60);
    EXPECT_EQ(heard.back(), 0);
    EXPECT_GT(heard.size(), atRelease);
}
}  // namespace
