// The start-up loader: the progress label and the order of the scene loads.
#include <optional>
#include <regex>

#include "pools/pool_manager.h"
#include "platform/widgets/text.h"
#include "support/temp_assets.h"
#include "ui/popup_loading.h"
#include "ui_fixture.h"

namespace {
// Runs the loader through small scenes written to a temporary asset folder and watches it from
// outside, by the figure in its label and the name of the active scene. The tests send the pools'
// done event by hand, so each one decides when, and with what result, the loader may go on to the
// battle. Without that event it stops at the loading scene. Sixty frames make one second here.
class PopupLoadingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        assets.emplace();
        assets->Write("Scenes/First.json", R"({"name": "First", "objects": []})");
        assets->Write("Scenes/SceneLoading.json", R"({"name": "SceneLoading", "objects": [{"name": "LoadingMarker"}]})");
        assets->Write("Scenes/DemoScene.json", R"({"name": "DemoScene", "objects": [{"name": "BattleMarker"}]})");
        SceneFiles::Install();
        World::Get().LoadScene("First");
        SceneObject* o = SceneObject::Create("PopupLoading");
        label = SceneObject::Create("Label", o->transform())->AddComponent<Text>();
        loader = o->AddComponent<PopupLoading>();
        loader->text = label;
    }
    void TearDown() override {
        UiTest::TearDown();
        // The scene loader is taken out before the temporary files go, so that no later load can
        // reach for them.
        World::Get().SetSceneLoader(nullptr);
        assets.reset();
    }
    static std::string Scene() { return World::Get().activeScene()->name(); }
    // The figure of the label, or -1 when it shows none.
    int Shown() const {
        // The whole text must match, three spaces included. The -1 for no match equals the
        // starting value of the climb test, so a label not yet filled in passes there, but one
        // that loses its figure later fails.
        std::smatch m;
        static const std::regex form("LOADING:   ([0-9]+)%");
        return std::regex_match(label->text, m, form) ? std::stoi(m[1]) : -1;
    }
    std::optional<TempAssets> assets;
    Ref<Text> label;
    Ref<PopupLoading> loader;
};

TEST_F(PopupLoadingTest, TheLabelClimbsTwentyPointsASecondAndNeverShowsMoreThan98) {
    int last = -1;
    bool reached = false;
    // 600 frames are ten seconds. At 20 points a second 98 is reached after about 4.9 s, so the
    // second half checks that the label stays there.
    for (int frame = 0; frame < 600; frame++) {
        Frames(1);
        int now = Shown();
        ASSERT_GE(now, last) << "frame " << frame;
        ASSERT_LE(now, 98) << "frame " << frame;
        if (frame == 59) {
            EXPECT_NEAR(now, 20, 1) << "one second in";
        }
        reached |= now == 98;
        last = now;
    }
    EXPECT_TRUE(reached);
    EXPECT_EQ(Scene(), "SceneLoading") << "without warm pools the battle never loads";
}

TEST_F(PopupLoadingTest, TheBattleSceneLoadsOnlyOnceTheLoadingSceneAndTheWarmPoolsAreBothReady) {
    struct Case {
        const char* what;
        float poolsReadyAt;  // seconds after start
    };
    for (const Case c : {Case{"pools ready first", 0.1f}, Case{"loading scene ready first", 2.0f}}) {
        SCOPED_TRACE(c.what);
        // The fixture is already set up when the body starts, so each case first takes it down and
        // builds a new one. The framework's own TearDown then pairs with the last SetUp.
        TearDown();
        SetUp();
        bool poolsReady = false;
        for (int frame = 0; frame < 240 && Scene() != "DemoScene"; frame++) {
            // The event goes out once, before the frame that may react to it.
            if (!poolsReady && Time::unscaledTime >= c.poolsReadyAt) {
                PoolManager::OnPoolLoadDone.Invoke(true);
                poolsReady = true;
            }
            Frames(1);
            if (Scene() == "DemoScene") {
                EXPECT_TRUE(poolsReady);
                EXPECT_GE(Time::unscaledTime, 0.5) << "the first load waits half a second";
                EXPECT_GE(Time::unscaledTime, c.poolsReadyAt);
            }
        }
        EXPECT_EQ(Scene(), "DemoScene");
        EXPECT_TRUE(SceneObject::Find("BattleMarker"));
        Frames(2);
        EXPECT_FALSE(loader) << "the loader removes itself once the battle scene is there";
    }
}

TEST_F(PopupLoadingTest, AWarmUpThatFellShortStillLetsTheGameGoOn) {
    // Sent before the first frame, with false for a failed warm-up. The loader must take the event
    // itself as the signal, whatever it carries.
    PoolManager::OnPoolLoadDone.Invoke(false);
    Seconds(1.5f);
    EXPECT_EQ(Scene(), "DemoScene");
}
}  // namespace
