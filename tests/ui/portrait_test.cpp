// A portrait window (720 x 1280, a phone held upright or a narrow desktop window): the game's
// canvas keeps every popup and screen inside it, as the landscape layout is drawn.
#include <filesystem>
#include <functional>
#include <map>

#include "creator/popup_choose_the_template.h"
#include "creator/popup_gallery.h"
#include "platform/assets/resources.h"
#include "platform/widgets/graphic.h"
#include "ui/popup_age.h"
#include "ui/popup_bundle_in_game.h"
#include "ui/popup_consent.h"
#include "ui/popup_daily.h"
#include "ui/popup_debugging.h"
#include "ui/popup_example.h"
#include "ui/popup_gift.h"
#include "ui/popup_menu.h"
#include "ui/popup_message.h"
#include "ui/popup_more_item.h"
#include "ui/popup_pause.h"
#include "ui/popup_rate.h"
#include "ui/popup_setting.h"
#include "ui/popup_show_inter.h"
#include "ui/popup_test_ad.h"
#include "ui/popup_tutorials.h"
#include "ui/popup_unlock.h"
#include "ui/popup_update_app.h"
#include "ui/screen_base.h"
#include "items/activity_driving.h"
#include "items/activity_item.h"
#include "items/activity_object.h"
#include "items/machines/machine_controller.h"
#include "ui/popup_activity_item.h"
#include "ui/popup_activity_machine.h"
#include "ui/popup_activity_object.h"
#include "ui/popup_activity_unit.h"
#include "ui/popup_avtivity_driving.h"
#include "units/activity_unit.h"
#include "ui_fixture.h"

namespace {
// Opens every popup template and every screen found in the game's assets in a 720 x 1280 window
// and reports the graphics that reach past its edges. SetUp gives the test canvas the scaling it
// expects of the authored start scene, and first checks that the scene still has it, so the two
// cannot drift apart unnoticed. The asset folders drive the loops: a new popup file fails the test
// until it gets an opener, while screens are opened by name alone. Each one is measured a second
// after opening, when its motions have ended.
class PortraitTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The renderer and the input get the same size, and the limits in Outside are written for
        // it. Change all three together.
        ASSERT_TRUE(Renderer::Init({.headless = true, .width = 720, .height = 1280}));
        Input::SetScreenSize(720, 1280);
        SceneFiles::Install();
        MakeManagers();
        // As the first scene's canvases are authored (both: the interface's and the loader's).
        Json scene = Json::parse(Resources::ReadText("Scenes/Bootstrap.json").value());
        int scalers = 0;
        // Looks through the scene as plain JSON, without loading it. Objects that have no
        // component list count as having none.
        for (const Json& o : scene["objects"])
            for (const Json& c : o.value("components", Json::array()))
                if (c["type"] == "CanvasScaler") {
                    // A scaler without the field reads as an empty string and fails here, with its
                    // object named.
                    EXPECT_EQ(c.value("screenMatchMode", ""), "Expand") << o["name"];
                    scalers++;
                }
        // The exact count matters: had no scaler been found, the check inside the loop would have
        // passed without running.
        EXPECT_EQ(scalers, 2);
        auto* scaler = gui->GetComponent<CanvasScaler>();
        // The layout is drawn for 1920 x 1080. Expand scales by the smaller of the two ratios,
        // here 720 / 1920 = 0.375 and not 1280 / 1080, so the full width fits and the spare room
        // is above and below.
        scaler->referenceResolution = {1920, 1080};
        scaler->screenMatchMode = ScreenMatchMode::Expand;
        Frames(1);
    }
    void TearDown() override {
        UiTest::TearDown();
        World::Get().SetSceneLoader(nullptr);
    }
    // Names of the shown graphics under `root` that reach outside the window.
    static std::vector<std::string> Outside(SceneObject* root) {
        std::vector<std::string> out;
        for (Graphic* g : root->GetComponentsInChildren<Graphic>()) {
            // Leaves out what a player cannot see: disabled graphics, those with almost no alpha,
            // and those without a rectangle to measure.
            if (!g->isActiveAndEnabled() || g->DrawColor().a <= 0.01f || !g->rectTransform()) continue;
            Rect r = g->rectTransform()->ScreenRect();
            // One pixel of slack on each side allows for rounding. A graphic at x 600 that is 130
            // wide ends at 730, past 721, and is listed. The figures in the text are cut to whole
            // pixels, so -1.5 reads as -1.
            if (r.x < -1 || r.y < -1 || r.x + r.width > 721 || r.y + r.height > 1281)
                out.push_back(g->gameObject()->name() + " at " + std::to_string(int(r.x)) + "," +
                              std::to_string(int(r.y)) + " size " + std::to_string(int(r.width)) + "x" +
                              std::to_string(int(r.height)));
        }
        return out;
    }
};

TEST_F(PortraitTest, EveryPopupAndScreenStaysInsideTheWindow) {
    // Each popup as the game opens it (entry motions start in its Create).
    gui->IsUpdateVailable = true;
    // Keyed by the template's file name, which need not be the class name: PopupUnlockAds is
    // opened by PopupUnlock. An entry whose template no longer exists is not noticed, since the
    // loop below goes through the files.
    const std::map<std::string, std::function<PopupBase*()>> openers = {
        {"PopupAge", [] { return PopupAge::Create(); }},
        {"PopupMenu", [] { return PopupMenu::Create(); }},
        {"PopupSetting", [] { return PopupSetting::Create(1); }},
        {"PopupPause", [] { return PopupPause::Create(); }},
        {"PopupRate", [] { return PopupRate::Create(); }},
        {"PopupUpdateApp", [] { return PopupUpdateApp::Create(); }},
        {"PopupMessage", [] { return PopupMessage::Create("No newer version was found.", Color::black()); }},
        {"PopupExample", [] { return PopupExample::Create(); }},
        {"PopupDebugging", [] { return PopupDebugging::Create(); }},
        {"PopupChooseTheTemplate", [] { return PopupChooseTheTemplate::Create(); }},
        {"PopupGallery", [] { return PopupGallery::Create({"/photos/Cat.png", "/photos/Dog.png"}, [](std::string) {}); }},
        {"PopupDaily", [] { return PopupDaily::Create(); }},
        {"PopupGift", [] { return PopupGift::Create(); }},
        {"PopupMoreItem", [] { return PopupMoreItem::Create("Bomb"); }},
        {"PopupUnlockAds", [] { return PopupUnlock::Create("Knight"); }},
        {"PopupBundleInGame", [] { return PopupBundleInGame::Create(); }},
        {"PopupConsent", [] { return PopupConsent::Create(nullptr); }},
        {"PopupShowInter", [] { return PopupShowInter::Create(); }},
        {"PopupTestAd", [] { return PopupTestAd::Create(FullScreenKind::Rewarded, nullptr); }},
        {"PopupTutorials", [] { return PopupTutorials::Create(RawSaveGameKey::TUTORIAL_BEGIN); }},
        {"PopupTutorialsVer2", [] { return PopupTutorialsVer2::Create(); }},
        {"PopupActivityUnit",
         [] { return PopupActivityUnit::Create(SceneObject::Create("Unit")->AddComponent<ActivityUnit>()); }},
        {"PopupActivityItem",
         [] { return PopupActivityItem::Create(SceneObject::Create("Gun")->AddComponent<ActivityItem>()); }},
        {"PopupActivityMachine",
         [] { return PopupActivityMachine::Create(SceneObject::Create("Coil")->AddComponent<MachineController>()); }},
        {"PopupActivityObject",
         [] { return PopupActivityObject::Create(SceneObject::Create("Crate")->AddComponent<ActivityObject>()); }},
        {"PopupAvtivityDriving",
         [] { return PopupAvtivityDriving::Create(SceneObject::Create("Car")->AddComponent<ActivityDriving>()); }},
    };
    int checked = 0;
    // The listing reaches into subfolders as well; the parent folder's name tells whole popups
    // from the parts kept there.
    for (const std::string& path : Resources::List("Prefabs/Popups", {".json"})) {
        if (std::filesystem::path(path).parent_path().filename() != "Popups") continue;  // parts
        std::string name = std::filesystem::path(path).stem().string();
        SCOPED_TRACE(name);
        auto open = openers.find(name);
        // A fatal check, because the next line calls through the iterator. It ends the test at the
        // first popup without an opener.
        ASSERT_NE(open, openers.end()) << "a popup this test does not open yet";
        PopupBase* popup = open->second();
        ASSERT_TRUE(popup);
        Seconds(1.0f);  // entry motions done
        EXPECT_EQ(Outside(popup->gameObject()), std::vector<std::string>{});
        popups->CloseAll();
        // Game time is set back to normal in case a popup changed it, so the next one starts under
        // the same conditions. The two frames let the closed popup go.
        Time::timeScale = 1;
        Frames(2);
        checked++;
    }
    for (const std::string& path : Resources::List("Prefabs/UI/Screens", {".json"})) {
        // ScreenMain becomes Main, the name SetScreen expects. A file name shorter than six
        // characters would throw here.
        std::string name = std::filesystem::path(path).stem().string().substr(6);  // after "Screen"
        SCOPED_TRACE(name);
        ScreenBase* screen = gui->SetScreen(name);
        ASSERT_TRUE(screen);
        Seconds(1.0f);
        EXPECT_EQ(Outside(screen->gameObject()), std::vector<std::string>{});
        checked++;
    }
    // Both loops run over whatever the listings return, so empty listings would pass without this
    // lower bound.
    EXPECT_GE(checked, 10) << "the popups and screens were found";
}
}  // namespace
