// The frame-time overlay: F3 shows and hides it, it draws over the frame, its figures name what
// the world holds, and the state dump carries them only while it is shown.
#include <gtest/gtest.h>

#include "platform/assets/resources.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/runtime/frame_overlay.h"
#include "platform/runtime/state_dump.h"
#include "platform/scene/world.h"
#include "platform/time/frame_profile.h"
#include "platform/time/loop.h"

namespace {
// Each test starts from an emptied engine and a new headless renderer of 640 by 360. The size
// matters: DarkTop reads fixed pixel positions inside that frame.
class FrameOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is emptied first because the test expects exactly 3 bodies, so one left by an
        // earlier test would spoil the count.
        Engine::Get().Reset();
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);  // the font
        Input::Install();
        ASSERT_TRUE(Renderer::Init({.headless = true, .width = 640, .height = 360}));
        RenderSystem::Install();
        FrameOverlay::Install();
    }
    void TearDown() override {
        FrameOverlay::Uninstall();
        Engine::Get().Reset();
        Renderer::Shutdown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(1.f / 60);
    }
    // Share of the top band of the frame (white without the overlay) that is the overlay's dark box.
    static double DarkTop() {
        // Samples x 260 to 379 and y 12 to 29, which is 120 * 18 = 2160 pixels, and returns the
        // share from 0 to 1.
        Image img = Renderer::Get().ReadPixels();
        int dark = 0, total = 0;
        for (int y = 12; y < 30; y++)
            for (int x = 260; x < 380; x++, total++) {
                const uint8_t* p = &img.rgba[size_t(y * img.width + x) * 4];
                // The comparison adds 1 or 0. A white pixel has 255 in the three channels and adds
                // nothing, so the camera's white background counts as not dark.
                dark += p[0] < 100 && p[1] < 100 && p[2] < 110;
            }
        return double(dark) / total;
    }
};

TEST_F(FrameOverlayTest, F3ShowsAndHidesItAndTheDumpHoldsItsFiguresOnlyWhileShown) {
    SceneObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = Color::white();
    // Three bodies, 3 units apart, give the known number that the dump and the text lines must
    // both report.
    for (int i = 0; i < 3; i++) {
        SceneObject* o = SceneObject::Create("Box" + std::to_string(i));
        o->transform()->SetPosition({float(i) * 3, 0, 0});
        o->AddComponent<RigidBody>();
        o->AddComponent<BoxCollider>();
    }
    Frames(3);
    EXPECT_FALSE(FrameOverlay::Shown()) << "off at start";
    EXPECT_FALSE(StateDump::Build().contains("frameTimes"));
    // Taken with the overlay off, so the later check measures what the box adds: at least 0.3 of
    // 2160 is about 648 more dark pixels.
    double before = DarkTop();

    Input::Script::Key("F3");
    Frames(20);
    EXPECT_TRUE(FrameOverlay::Shown());
    EXPECT_GT(DarkTop(), before + 0.3) << "its box is drawn over the frame";
    Json dump = StateDump::Build();
    ASSERT_TRUE(dump.contains("frameTimes"));
    const Json& f = dump["frameTimes"];
    EXPECT_EQ(f["bodies"], 3);
    EXPECT_GT(f["frameMs"].get<double>(), 0);
    for (const char* key : {"updateMs", "physicsMs", "renderingMs", "interfaceMs", "fps", "contacts", "spritesDrawn"})
        EXPECT_TRUE(f.contains(key)) << key;
    std::vector<std::string> lines = FrameOverlay::Lines();
    // A fatal check, because lines[0] and lines[2] are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("fps"), std::string::npos);
    EXPECT_NE(lines[2].find("bodies 3"), std::string::npos);

    Input::Script::Key("F3");
    Frames(2);
    EXPECT_FALSE(FrameOverlay::Shown());
    EXPECT_FALSE(StateDump::Build().contains("frameTimes"));
}
}  // namespace
