// The game's own popups and screens as authored: what their controls do when pressed.
#include "core/config_manager.h"
#include "core/game_manager.h"
#include "util/key_save.h"
#include "platform/input/input_script.h"
#include "platform/runtime/frame_overlay.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "ui/popup_age.h"
#include "ui/popup_loading.h"
#include "ui/popup_menu.h"
#include "ui/popup_message.h"
#include "ui/popup_pause.h"
#include "ui/popup_rate.h"
#include "ui/popup_setting.h"
#include "ui/popup_update_app.h"
#include "ui/screen_loading.h"
#include "ui/screen_main.h"
#include "ui_fixture.h"

namespace {
// Fixture for the authored popups: tests open them through their Create functions or the screen
// manager, press controls by name or path, and read the result from the shown popups, the current
// screen, the time scale and the stored settings.
class PopupContentTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Lets tests load the authored scenes by name, which the Creator and menu scene tests rely
        // on.
        SceneFiles::Install();
        MakeManagers();
        Frames(1);
    }
    void TearDown() override {
        UiTest::TearDown();
        // The world is shared by the whole process, so the loader is taken out again or it would
        // stay in place for later tests.
        World::Get().SetSceneLoader(nullptr);
    }
    // False means hidden or not there at all; the two cannot be told apart, so a misspelt path
    // also passes an EXPECT_FALSE.
    bool IsShown(const std::string& path) const { return Widgets::FindShown(path) != nullptr; }
};

using List = std::vector<std::string>;

// Runs both switches through the same four stored states: a missing key and 1 show the switch off,
// 0 and 5 show it on. The on state therefore does not depend on the value being exactly 0.
TEST_F(PopupContentTest, ASettingsSwitchIsOnExactlyWhenItsStoredValueIsZero) {
    struct Case {
        const char* stored;  // "" leaves the key missing
        bool on;
    };
    const Case cases[] = {{"", false}, {"1", false}, {"0", true}, {"5", true}};
    for (const char* key : {KeySave::SoundValue, KeySave::VibrationValue})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + " stored as '" + c.stored + "'");
            // Clears what the previous case stored; without it the missing-key case of the second
            // switch would not start from empty settings.
            StoredSettings::DeleteAll();
            if (*c.stored) StoredSettings::SetInt(key, std::stoi(c.stored));
            PopupSetting* p = PopupSetting::Create(0);
            ASSERT_TRUE(p);
            // One side is made a std::string so that the texts are compared and not the two
            // pointers.
            Toggle* t = key == std::string(KeySave::SoundValue) ? p->ToggleSound.Get() : p->ToggleVibration.Get();
            ASSERT_TRUE(t);
            EXPECT_EQ(t->isOn, c.on);
            // The key must exist afterwards only if the case stored it, so setting the toggle
            // while the popup opens must not write anything back.
            EXPECT_EQ(StoredSettings::HasKey(key), *c.stored != 0) << "showing the popup stores nothing";
        }
}

TEST_F(PopupContentTest, PressingASwitchStoresZeroForOnAndOneForOff) {
    PopupSetting::Create(1);
    Frames(2);
    Press("ToggleSound");
    // The fallback of -1 differs from both stored values, so a key that was never written cannot
    // pass as 0 or 1.
    EXPECT_EQ(StoredSettings::GetInt(KeySave::SoundValue, -1), 0) << "sound muted";
    EXPECT_FALSE(StoredSettings::HasKey(KeySave::VibrationValue));
    Press("ToggleVibration");
    EXPECT_EQ(StoredSettings::GetInt(KeySave::VibrationValue, -1), 0);
    Press("ToggleSound");
    EXPECT_EQ(StoredSettings::GetInt(KeySave::SoundValue, -1), 1) << "sound back on";
    // Opened again, the popup shows what was stored.
    PopupSetting* again = PopupSetting::Create(0);
    // Sound was pressed twice and ended at 1, so its switch is off; vibration was pressed once and
    // holds 0, so its switch is on.
    EXPECT_FALSE(again->ToggleSound->isOn);
    EXPECT_TRUE(again->ToggleVibration->isOn);
}

// The phone's way to the frame-time overlay (F3 on a desktop): the switch follows the overlay,
// whichever way it was shown.
TEST_F(PopupContentTest, TheFrameTimesSwitchShowsTheOverlayAndFollowsIt) {
    PopupSetting::Create(0);
    Frames(2);
    EXPECT_FALSE(PopupSetting::instance->ToggleFrameTimes->isOn) << "off by default";
    Press("ToggleFrameTimes");
    EXPECT_TRUE(FrameOverlay::Shown());
    // Opening the popup again makes it read the overlay's state afresh, so this checks more than
    // the toggle just pressed.
    EXPECT_TRUE(PopupSetting::Create(1)->ToggleFrameTimes->isOn);
    Frames(2);
    Press("ToggleFrameTimes");
    EXPECT_FALSE(FrameOverlay::Shown());
    FrameOverlay::SetShown(true);  // as F3 does
    EXPECT_TRUE(PopupSetting::Create(0)->ToggleFrameTimes->isOn);
    // The overlay's state is not tied to this popup, so it is switched off again to keep it out of
    // later tests.
    FrameOverlay::SetShown(false);
}

TEST_F(PopupContentTest, TheSettingsExitButtonShowsOnlyInTheBattleGroupAndLeadsToTheMenu) {
    // The argument picks the button group: 0 leaves the exit button out, 1 shows it.
    PopupSetting::Create(0);
    Frames(2);
    EXPECT_FALSE(IsShown("PopupSetting/Panel/Buttons/ButtonExit"));
    PopupSetting::Create(1);
    Frames(2);
    ASSERT_TRUE(IsShown("PopupSetting/Panel/Buttons/ButtonExit"));
    Press("PopupSetting/Panel/Buttons/ButtonExit");
    EXPECT_EQ(Shown(), (List{"PopupMenu"}));
}

TEST_F(PopupContentTest, SettingsExitFromTheBattleEndsLikeThePauseMenuButton) {
    // Opens the settings from the real battle button instead of calling Create, so the check below
    // also proves that the battle asks for the group with the exit button.
    gui->SetScreen("Main");
    Frames(1);
    Press("ScreenMain/ButtonSetting");
    ASSERT_TRUE(IsShown("PopupSetting/Panel/Buttons/ButtonExit"));
    Press("PopupSetting/Panel/Buttons/ButtonExit");
    EXPECT_EQ(Shown(), (List{"PopupMenu"}));
    EXPECT_EQ(gui->CurrentScreen(), "") << "no battle buttons left behind the menu";
    EXPECT_FALSE(IsShown("ScreenMain/ButtonPause"));
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(PopupContentTest, ThePauseStopsGameTimeWhileItsPanelSlidesInAndClosingResumes) {
    // Set to 1 first, so that the 0 checked below can only come from opening the pause.
    Time::timeScale = 1;
    PopupPause* p = PopupPause::Create();
    ASSERT_TRUE(p);
    EXPECT_EQ(Time::timeScale, 0);
    Seconds(0.4f);
    EXPECT_NEAR(p->Deep->color.a, 0.65f, 1e-3f) << "the dim plays on unscaled time";
    // The pivots mark where the panel and header come to rest, so the authored layout can change
    // without new numbers here.
    EXPECT_NEAR(p->Bg->anchoredPosition.y, p->BgPivot->anchoredPosition.y, 0.5f);
    EXPECT_NEAR(p->Header->anchoredPosition.y, p->HeaderPivot->anchoredPosition.y, 0.5f);
    double gameTime = Time::time;
    Seconds(0.5f);
    // Exact equality is meant: at time scale 0 game time must not advance at all, although half a
    // second of frames has run.
    EXPECT_EQ(Time::time, gameTime);
    Press("PopupPause/Bg/ButtonResume");
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PopupContentTest, TheBackActionClosesThePauseAndResumesTime) {
    PopupPause::Create();
    Frames(2);
    // The key goes in through the input script and is handled in the frames that follow, so the
    // result cannot be checked at once.
    Input::Script::Key("Escape");
    Frames(2);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PopupContentTest, ThePauseMenuButtonBringsTheMainMenuAndTimeRunsAgain) {
    gui->SetScreen("Main");
    Frames(1);
    Press("ScreenMain/ButtonPause");
    EXPECT_EQ(Shown(), (List{"PopupPause"}));
    EXPECT_EQ(Time::timeScale, 0);
    // Gives the panel time to slide in before its button is pressed; game time stands still here,
    // so the slide has to run on unscaled time.
    Seconds(0.3f);
    Press("PopupPause/Bg/ButtonMenu");
    EXPECT_EQ(Shown(), (List{"PopupMenu"}));
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(gui->CurrentScreen(), "") << "the battle screen gives way to the menu";
    // Checks that leaving through the menu does not block the way back: the battle screen can be
    // shown again.
    Press("ButtonPlay");
    EXPECT_EQ(gui->CurrentScreen(), "Main");
}

TEST_F(PopupContentTest, PlayShowsTheBattleScreenAndNotesTheFirstVisitOfTheMap) {
    PopupMenu::Create();
    Frames(2);
    EXPECT_FALSE(GameManager::IsFinishGoMap("DemoScene"));
    // Stopped on purpose, so the later check for 1 shows that Play itself starts time again.
    Time::timeScale = 0;
    Press("ButtonPlay");
    EXPECT_EQ(gui->CurrentScreen(), "Main");
    // The visit is stored under the scene's own name, and the scene counted as unvisited before
    // the press.
    EXPECT_EQ(StoredSettings::GetString("DemoScene"), "First");
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Time::targetFrameRate, ScreenMain::BattleFrameRate);
    EXPECT_EQ(Shown(), (List{"PopupGift", "PopupTutorials"}))
        << "the menu closed and the first battle starts with the gift and the begin tutorial";
}

TEST_F(PopupContentTest, TheCreatorReplacesTheBattleSceneAndItsBackButtonReturnsToTheMenu) {
    World::Get().LoadScene("DemoScene");
    PopupMenu::Create();
    Frames(2);
    Press("ButtonCreator");
    // A frame is run after each press that changes the scene, before the new scene and screen are
    // checked.
    Frames(1);
    EXPECT_EQ(World::Get().activeScene()->name(), "CreatorScene");
    EXPECT_EQ(gui->CurrentScreen(), "Creator");
    EXPECT_TRUE(Shown().empty());
    Press("ScreenCreator/MainUI/Panel/ButtonBack");
    Frames(1);
    EXPECT_EQ(World::Get().activeScene()->name(), "DemoScene");
    EXPECT_EQ(gui->CurrentScreen(), "");
    // No screen is current after going back, yet the one that was left is still remembered.
    EXPECT_EQ(gui->LastScreen(), "Creator");
    EXPECT_EQ(Shown(), (List{"PopupMenu"}));
    Press("ButtonPlay");
    EXPECT_EQ(gui->CurrentScreen(), "Main");
    EXPECT_FALSE(IsShown("ScreenCreator/MainUI/Panel")) << "the Creator screen is hidden, not shown over the battle";
}

TEST_F(PopupContentTest, TheMenuSceneShowsTheBattleScreenAndLeadsBackToTheBattleMenu) {
    // Leads to the scene "MenuCurrent", not to "DemoScene"; its own back button makes that second
    // change.
    gui->GoToMain(true);
    Frames(2);
    EXPECT_EQ(World::Get().activeScene()->name(), "MenuCurrent");
    EXPECT_EQ(gui->CurrentScreen(), "Main");
    Press("MenuCanvas/ButtonBack");
    Frames(1);
    EXPECT_EQ(World::Get().activeScene()->name(), "DemoScene");
    EXPECT_EQ(gui->CurrentScreen(), "");
    EXPECT_EQ(Shown(), (List{"PopupMenu"}));
}

TEST_F(PopupContentTest, TheLoadingScreenOpensTheMenuFromItsSecondShowingOn) {
    SceneObject* o = SceneObject::Create("ScreenLoading", gui->ScreenContainer.Get());
    o->AddComponent<RectTransform>()->Stretch();
    auto* screen = o->AddComponent<ScreenLoading>();
    // The instance is set as soon as the component is added, before any frame has run.
    EXPECT_EQ(ScreenLoading::Instance, screen);
    // Called by hand to stand for two showings: the first only marks that loading has begun, the
    // second opens the menu.
    screen->OnActive();
    EXPECT_TRUE(screen->isLoadingBegin);
    EXPECT_TRUE(Shown().empty());
    screen->OnActive();
    EXPECT_EQ(Shown(), (List{"PopupMenu"}));
}

TEST_F(PopupContentTest, ThePointerIsOverTheInterfaceOnItsButtonsButNotOnTheOpenBattle) {
    gui->SetScreen("Main");
    Frames(2);
    struct Case {
        const char* where;
        Vector2 at;
        bool over;
    };
    // Read from the laid-out button after two frames, so the point follows the authored position
    // instead of a fixed number.
    const Vector2 pause = Widgets::FindShown("ScreenMain/ButtonPause")->GetComponent<RectTransform>()->ScreenCenter();
    const Case cases[] = {{"the pause button", pause, true}, {"the open battle", {960, 500}, false}};
    for (const Case& c : cases) {
        // The pointer is pressed first and both queries are made while it is held at the tested
        // place.
        EventSystem::PointerDown(0, c.at);
        EXPECT_EQ(gui->IsPointerOverUIObject(), c.over) << c.where;
        EXPECT_EQ(gui->IsPointerOverGameObject(), c.over) << c.where;
        // Let go away from everything, so no button is clicked.
        EventSystem::PointerMove(0, {960, 600});
        EventSystem::PointerUp(0, {960, 600});
        Frames(1);
    }
}

TEST_F(PopupContentTest, TheMenuOpensSettingsWithoutExitAndTheRatingWithFiveStars) {
    PopupMenu::Create();
    Frames(2);
    Press("ButtonSetting");
    EXPECT_EQ(Shown(), (List{"PopupMenu", "PopupSetting"}));
    EXPECT_FALSE(IsShown("PopupSetting/Panel/Buttons/ButtonExit"));
    // The settings are closed first, so that the menu's own buttons can be reached again.
    Press("PopupSetting/Panel/Buttons/ButtonResume");
    Press("ButtonRate");
    ASSERT_TRUE(PopupRate::instance);
    EXPECT_EQ(PopupRate::instance->rate, 5);
    for (int i = 1; i <= 5; i++) EXPECT_TRUE(IsShown("Star" + std::to_string(i) + "/Fill")) << i;
}

TEST_F(PopupContentTest, TappingAStarShowsThatManyFilled) {
    PopupRate::Create();
    Frames(2);
    // The picks go down as well as up, so stars must be emptied as well as filled: going from 4 to
    // 1 has to clear stars 2 to 4.
    for (int pick : {2, 4, 1, 5}) {
        Press("Star" + std::to_string(pick));
        EXPECT_EQ(PopupRate::instance->rate, pick);
        for (int i = 1; i <= 5; i++) EXPECT_EQ(IsShown("Star" + std::to_string(i) + "/Fill"), i <= pick) << pick << " " << i;
    }
    Press("ButtonNotNow");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PopupContentTest, TheUpdateBadgeFollowsTheUpdateFlag) {
    for (bool available : {false, true}) {
        // Set before the menu is opened, so each pass checks a menu opened with that value. The
        // second pass opens the menu over the first, and the list must still hold just one.
        gui->IsUpdateVailable = available;
        PopupMenu::Create();
        Frames(2);
        EXPECT_EQ(IsShown("ButtonUpdate/Badge"), available);
        EXPECT_EQ(Shown(), (List{"PopupMenu"})) << "the update popup opens only when asked";
    }
    // The loop ended with the flag true, so here the button leads to the update popup.
    Press("ButtonUpdate");
    EXPECT_EQ(Shown(), (List{"PopupMenu", "PopupUpdateApp"}));
}

TEST_F(PopupContentTest, UpdateNewsDuringStartUpWaitsForTheFirstMainMenu) {
    // While this loader exists the game counts as starting up, and a request to open the update
    // popup is held back.
    Ref<SceneObject> loader(SceneObject::Create("PopupLoading"));
    loader->AddComponent<PopupLoading>();
    ASSERT_TRUE(GameHooks::Get().openUpdatePopup);
    GameHooks::Get().setUpdateAvailable(true);  // the store's answer comes first
    GameHooks::Get().openUpdatePopup();
    EXPECT_TRUE(Shown().empty()) << "not under the start-up popups";
    // Removing the loader ends the start-up, but the held request is carried out only when the
    // menu opens.
    DestroyImmediate(loader.Get());

    PopupMenu::Create();
    Frames(2);
    EXPECT_EQ(Shown(), (List{"PopupMenu", "PopupUpdateApp"})) << "over the first menu, on top of the back stack";
    Press("PopupUpdateApp/Panel/ButtonClose");
    PopupMenu::Create();
    Frames(2);
    EXPECT_EQ(Shown(), (List{"PopupMenu"})) << "the news opens once";

    // With no loader present the request is not held back, so the popup is there without another
    // frame or a new menu.
    GameHooks::Get().openUpdatePopup();
    EXPECT_EQ(Shown(), (List{"PopupMenu", "PopupUpdateApp"})) << "after start-up it opens at once";
}

TEST_F(PopupContentTest, TheUpdatePopupListsTheNotesOfTheConfiguration) {
    gui->IsUpdateVailable = true;
    PopupUpdateApp* p = PopupUpdateApp::Create();
    ASSERT_TRUE(p);
    auto notes = ConfigManager::Instance().RemoteInforUpdateAppLocal();
    // Without notes the expected text would be empty, and a popup that shows nothing would pass.
    ASSERT_FALSE(notes.ContentText.empty());
    std::string want;
    // Each note becomes a line of its own: the notes "A" and "B" give " - A" and " - B", each
    // ending in a line break.
    for (auto& line : notes.ContentText) want += " - " + line + "\n";
    EXPECT_EQ(p->TextContent->text, want);
    // One picture frame per picture of the notes, each showing its picture pixel-sharp.
    ASSERT_EQ(p->parent->childCount(), int(notes.TextureConfig.size()));
    for (int i = 0; i < p->parent->childCount(); i++) {
        auto* raw = p->parent->GetChild(i)->gameObject()->GetComponentInChildren<RawImage>();
        ASSERT_TRUE(raw && raw->texture);
        EXPECT_EQ(raw->texture->filterMode, FilterMode::Point);
        EXPECT_EQ(raw->texture->width(), int(notes.TextureConfig[i].SizeTexture.X));
    }
}

TEST_F(PopupContentTest, WithoutAnUpdateTheUpdateButtonSaysSoInsteadOfOpeningTheNews) {
    gui->IsUpdateVailable = false;
    PopupMenu::Create();
    Frames(2);
    Press("ButtonUpdate");
    // Checked apart from the list below, to show that the update popup was not created at all.
    EXPECT_FALSE(PopupUpdateApp::instance);
    EXPECT_EQ(Shown(), (List{"PopupMenu", "PopupMessage"}));
    ASSERT_TRUE(PopupMessage::instance);
    EXPECT_EQ(PopupMessage::instance->Caption->text, "No newer version was found.");
}

TEST_F(PopupContentTest, ConfirmingTheAgeShrinksTheButtonThenOpensTheMainMenu) {
    PopupAge* age = PopupAge::Create();
    ASSERT_TRUE(age);
    // The bar is still empty 1.0 s after opening and full at 2.5 s, so both the wait and the fill
    // fall between these checks.
    Seconds(1.0f);
    EXPECT_EQ(age->textImage->fillAmount, 0) << "the bar waits before it fills";
    Seconds(1.5f);
    EXPECT_EQ(age->textImage->fillAmount, 1);
    Input::Script::Key("Escape");
    Frames(2);
    EXPECT_EQ(Shown(), (List{"PopupAge"})) << "the age notice cannot be skipped with the back action";

    // Pressed twice on purpose: the second press must not start another closing motion that would
    // open a second menu.
    Press("ButtonComfirm");
    Press("ButtonComfirm");
    // At 0.85 s after confirming the button is still shrinking and the age popup is open; by 1.2 s
    // the menu has taken its place.
    Seconds(0.85f);
    EXPECT_EQ(Shown(), (List{"PopupAge"}));
    EXPECT_LT(age->ButtonComfirm->transform()->localScale().x, 0.8f) << "the button shrinks away";
    Seconds(0.35f);
    EXPECT_EQ(Shown(), (List{"PopupMenu", "PopupDaily"}))
        << "one menu and the daily reward due on a first run, however often confirm was pressed";
}

TEST_F(PopupContentTest, ExitButtonsQuitTheGame) {
    struct Case {
        const char* popup;
        void (*open)();
    };
    const Case cases[] = {{"PopupAge", [] { PopupAge::Create(); }}, {"PopupMenu", [] { PopupMenu::Create(); }}};
    for (const Case& c : cases) {
        // Clears the quit request of the previous case; otherwise the second popup would pass
        // without its button doing anything.
        Application::Reset();
        c.open();
        Frames(2);
        // The path starts with the popup's name because both popups have a ButtonExit, and the age
        // popup may still be open in the second case.
        Press(std::string(c.popup) + "/Panel/ButtonExit");
        EXPECT_TRUE(Application::QuitRequested()) << c.popup;
    }
}
}  // namespace
