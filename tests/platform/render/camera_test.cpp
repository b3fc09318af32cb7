#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {
void ExpectNear(Vector2 a, Vector2 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}
}  // namespace

TEST_F(RenderTest, ScreenAndWorldRoundTripAtTwoAspectRatios) {
    struct Target {
        int w, h;
    } targets[] = {{1280, 720}, {720, 1280}};
    for (auto t : targets) {
        Open(t.w, t.h);
        camera->orthographicSize = 5;
        camera->transform()->SetPosition({3, -2, -10});
        std::string at = std::to_string(t.w) + "x" + std::to_string(t.h);
        EXPECT_FLOAT_EQ(camera->aspect(), float(t.w) / float(t.h)) << at;

        // The camera's position is the centre of the screen; the top edge is orthographicSize above it,
        // the right edge orthographicSize * aspect to its right; screen y grows downward.
        float halfW = 5 * camera->aspect();
        struct Known {
            Vector2 world, screen;
        } known[] = {
            {{3, -2}, {t.w / 2.0f, t.h / 2.0f}},
            {{3, 3}, {t.w / 2.0f, 0}},
            {{3, -7}, {t.w / 2.0f, float(t.h)}},
            {{3 - halfW, -2}, {0, t.h / 2.0f}},
            {{3 + halfW, 3}, {float(t.w), 0}},
        };
        for (auto& k : known) {
            Vector3 s = camera->WorldToScreenPoint(k.world);
            ExpectNear(s, k.screen, 1e-2f, at + " world to screen");
            ExpectNear(camera->ScreenToWorldPoint({k.screen.x, k.screen.y, 0}), k.world, 1e-4f, at + " screen to world");
        }
        // Any point comes back where it started, with the camera turned too.
        camera->transform()->SetLocalEulerAngles({0, 0, 30});
        for (Vector2 p : {Vector2{0, 0}, Vector2{-4.5f, 2.25f}, Vector2{7, -9}}) {
            Vector3 s = camera->WorldToScreenPoint(p);
            ExpectNear(camera->ScreenToWorldPoint(s), p, 1e-3f, at + " turned round trip");
        }
        // Depth: screen z is the distance in front of the camera and reads back as world z.
        EXPECT_FLOAT_EQ(camera->WorldToScreenPoint({0, 0, 0}).z, 10);
        EXPECT_FLOAT_EQ(camera->ScreenToWorldPoint({10, 10, 10}).z, 0);
        Renderer::Shutdown();
    }
}

TEST_F(RenderTest, TurnedCameraShowsTheWorldTurnedTheOtherWay) {
    camera->transform()->SetLocalEulerAngles({0, 0, 90});
    // Turned a quarter left, the camera sees world +x at the bottom of the screen.
    Vector3 s = camera->WorldToScreenPoint({0.5f, 0});
    EXPECT_NEAR(s.x, 100, 1e-3);
    EXPECT_NEAR(s.y, 75, 1e-3);
    Rect view = camera->ViewRect();
    EXPECT_NEAR(view.width, 2, 1e-4);  // height and width swap
    EXPECT_NEAR(view.height, 4, 1e-4);
}

TEST_F(RenderTest, MainCameraIsTheFirstTaggedActiveOneElseTheFirstActive) {
    Camera* tagged = camera;
    SceneObject* other = SceneObject::Create("Other");
    Camera* untagged = other->AddComponent<Camera>();
    SceneObject* second = SceneObject::Create("Second");
    second->SetTag("MainCamera");
    Camera* laterTagged = second->AddComponent<Camera>();

    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), laterTagged);
    second->SetActive(false);
    EXPECT_EQ(Camera::main(), untagged);
    DestroyImmediate(other);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
}

TEST_F(RenderTest, CamerasDrawFromLowestDepthAndClearOnlyWhenAsked) {
    AddSprite("World", SolidSprite(Color::red()), {-1, 0});
    SceneObject* o = SceneObject::Create("Overlay camera");
    o->transform()->SetPosition({0, 0, -10});
    Camera* top = o->AddComponent<Camera>();
    top->orthographicSize = 1;
    top->depth = 1;
    top->clearFlags = CameraClearFlags::Nothing;
    top->cullingMask = 1 << 8;
    SpriteRenderer* onTop = AddSprite("Top", SolidSprite(Color::green()), {1, 0});
    onTop->gameObject()->SetLayer(8);
    camera->cullingMask = ~(1 << 8);

    Image img = Frame();
    EXPECT_EQ(At(img, {-1, 0}), (Color32{255, 0, 0, 255}));  // the first camera's picture survives
    EXPECT_EQ(At(img, {1, 0}), (Color32{0, 255, 0, 255}));

    top->clearFlags = CameraClearFlags::SolidColor;
    top->backgroundColor = Color::blue();
    img = Frame();
    EXPECT_EQ(At(img, {-1, 0}), (Color32{0, 0, 255, 255}));  // cleared by the later camera
}

TEST_F(RenderTest, CameraWithAPictureDrawsIntoItNotOntoTheScreen) {
    AddSprite("Near", SolidSprite(Color::red()), {0, 0});
    AddSprite("Far away", SolidSprite(Color::green()), {100, 0});
    SceneObject* o = SceneObject::Create("Picture camera");
    o->transform()->SetPosition({100, 0, -10});
    Camera* pictureCam = o->AddComponent<Camera>();
    pictureCam->orthographicSize = 1;
    pictureCam->backgroundColor = Color::blue();
    pictureCam->depth = 5;  // after the screen's camera by depth, yet it must not paint the screen
    pictureCam->targetTexture = Texture::RenderTarget(40, 20);
    EXPECT_EQ(pictureCam->pixelWidth(), 40);
    EXPECT_FLOAT_EQ(pictureCam->aspect(), 2.0f);

    // Show the picture in the screen's top-left corner, as an interface picture would.
    int overlay = RenderSystem::Get().AddOverlay(0, [&] { Draw::Image(pictureCam->targetTexture.get(), {0, 0, 40, 20}); });
    Image img = Frame();
    RenderSystem::Get().RemoveOverlay(overlay);
    EXPECT_EQ(At(img, {0, 0}), (Color32{255, 0, 0, 255}));     // the screen still shows its own world
    EXPECT_EQ(PixelAt(img, 20, 10), (Color32{0, 255, 0, 255}));  // the far sprite, in the middle of the picture
    EXPECT_EQ(PixelAt(img, 2, 10), (Color32{0, 0, 255, 255}));   // the picture camera's own background
    EXPECT_EQ(PixelAt(img, 150, 10), (Color32{0, 0, 0, 255}));   // outside it: the screen's background
}
