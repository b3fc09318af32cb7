// The tutorials: the popup by key, its demonstration removed with it, the finished key and its
// report, and the loop timings of the hand demonstrations.
#include "core/game_manager.h"
#include "platform/base/datetime.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/services/stand_in_services.h"
#include "services/tracking_manager.h"
#include "ui/popup_tutorials.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "ui/tutorial_demos.h"
#include "util/enum_text.h"
#include "ui_fixture.h"

namespace {
class TutorialsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Services::Reset();
        StandInServices::Get().Configure(ServiceSettings::Parse("delay=0"));
        MakeManagers();
        SceneObject::Create("GameManager")->AddComponent<GameManager>();
        SceneObject::Create("TrackingManager")->AddComponent<TrackingManager>();
        Frames(2);
    }
};
}  // namespace

TEST_F(TutorialsTest, TheBeginTutorialOpensUntilItIsClosedOnce) {
    Clock::SetOverride(DateTime{2026, 11, 5, 10, 0, 0, 0, DateKind::Utc});
    PopupTutorials::OpenBeginUnlessFinished();
    ASSERT_TRUE(PopupTutorials::instance);
    Ref<SceneObject> demo = PopupTutorials::instance->demo;
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->transform()->position(), PopupTutorials::DemoPlace);
    ASSERT_NE(demo->GetComponent<TutorialBeginDrag>(), nullptr);
    Seconds(6.1f);  // the demo object is spawned now
    Ref<SceneObject> spawned = demo->GetComponent<TutorialBeginDrag>()->obj;
    ASSERT_TRUE(spawned);
    PopupTutorials::instance->OnCloseBtnClick();
    Frames(2);
    EXPECT_FALSE(demo);
    EXPECT_FALSE(spawned);
    EXPECT_TRUE(GameManager::IsFinishTutorial(RawSaveGameKey::TUTORIAL_BEGIN));
    const Json& last = StandInServices::Get().analytics().back();
    EXPECT_EQ(last["name"], "Tutorial");
    EXPECT_EQ(last["params"]["TUTORIAL_BEGIN"], "5/11");
    PopupTutorials::OpenBeginUnlessFinished();
    EXPECT_FALSE(PopupTutorials::instance);
    Clock::SetOverride(std::nullopt);
}

TEST_F(TutorialsTest, AKeyWithoutDemonstrationShowsAnEmptyPopup) {
    PopupTutorials* p = PopupTutorials::Create(RawSaveGameKey::TUTORIAL_BEGIN_VER);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->demo);
}

TEST_F(TutorialsTest, TheActiveDemonstrationLoopsEverySixSeconds) {
    SceneObject* demo = Template::Load("Prefabs/Tutorials/TutorialUnit")->Instantiate();
    auto* active = demo->GetComponent<TutorialActive>();
    ASSERT_NE(active, nullptr);
    Vector3 begin = active->Begin->position(), click = active->Click->position();
    Frames(1);
    // 0-2 s waiting with the effect hidden, 2-4 s moving, 4-6 s the effect, then back at Begin.
    Seconds(1.9f);
    EXPECT_FALSE(active->obj->activeSelf());
    EXPECT_EQ(active->Touch->position(), begin);
    Seconds(2.2f);  // 4.1 s
    EXPECT_TRUE(active->obj->activeSelf());
    EXPECT_NEAR(active->Touch->position().x, click.x, 1e-3);
    Seconds(2.0f);  // 6.1 s: a new loop
    EXPECT_FALSE(active->obj->activeSelf());
    EXPECT_EQ(active->Touch->position(), begin);
    Seconds(4.0f);  // 10.1 s
    EXPECT_TRUE(active->obj->activeSelf());
}

TEST_F(TutorialsTest, TheWeaponDemonstrationPutsTheGunBackWholeOnEachLoop) {
    SceneObject* demo = Template::Load("Prefabs/Tutorials/TutorialWeapon")->Instantiate();
    auto* weapon = demo->GetComponent<TutorialActiveWeapon>();
    ASSERT_NE(weapon, nullptr);
    ASSERT_TRUE(weapon->gun);
    Frames(1);
    Vector3 origin = weapon->OriginPosGun;
    // The loop lasts 2 + 1.5 + 1.2 + 2 + 0.8 + 2.5 s: at 9 s the gun is in the hand over the table;
    // just after 10 s a new loop has begun with the table put away and the gun back at its start.
    Seconds(9.0f);
    EXPECT_TRUE(weapon->table->activeSelf());
    Seconds(1.2f);
    EXPECT_FALSE(weapon->table->activeSelf());
    EXPECT_EQ(weapon->gun->transform()->position(), origin);
    EXPECT_EQ(weapon->gun->transform()->localEulerAngles().z, 0);
    EXPECT_TRUE(weapon->gun->simulated());
}

// Each demonstration is drawn by its own camera into the popup's screen: the sky of the demo fills
// the screen and its puppet stands in it, while the battle's camera never sees the far-off demo.
TEST_F(TutorialsTest, EachDemonstrationIsDrawnIntoThePopupScreen) {
    const Color32 sky{0x87, 0xb8, 0xe0, 255};
    for (RawSaveGameKey key : {RawSaveGameKey::TUTORIAL_BEGIN, RawSaveGameKey::TUTORIAL_UNIT, RawSaveGameKey::TUTORIAL_WEAPON}) {
        SCOPED_TRACE(EnumName(key));
        PopupTutorials* p = PopupTutorials::Create(key);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->_screen);
        Seconds(4.5f);  // the begin demo has spawned its puppet by now
        RenderSystem::Get().RenderFrame();
        Image img = Renderer::Get().ReadPixels();
        RenderSystem::Get().SaveScreenshot("tutorial_" + std::string(EnumName(key)) + ".png");
        Rect r = p->_screen->gameObject()->GetComponent<RectTransform>()->ScreenRect();
        ASSERT_GT(r.width, 100);
        int skyPixels = 0, otherPixels = 0;
        for (int y = int(r.yMin()) + 2; y < int(r.yMax()) - 2; y++)
            for (int x = int(r.xMin()) + 2; x < int(r.xMax()) - 2; x++) {
                const uint8_t* px = img.rgba.data() + (size_t(y) * size_t(img.width) + size_t(x)) * 4;
                (Color32{px[0], px[1], px[2], px[3]} == sky ? skyPixels : otherPixels)++;
            }
        int area = skyPixels + otherPixels;
        EXPECT_GT(skyPixels, area / 2);
        EXPECT_GT(otherPixels, area / 100);  // the puppet, the pointer and the props
        p->OnCloseBtnClick();
        Frames(30);
    }
}
