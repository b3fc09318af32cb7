#pragma once
// A headless target, a clean world and a camera for render tests.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/draw.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/layers.h"
#include "platform/time/loop.h"

inline Color32 PixelAt(const Image& img, int x, int y) {
    const uint8_t* p = img.rgba.data() + (size_t(y) * size_t(img.width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A sprite of one colour, `w` x `h` pixels at 100 pixels per unit.
inline SpritePtr SolidSprite(Color c, int w = 100, int h = 100, Vector2 pivot = {0.5f, 0.5f}) {
    auto tex = Texture::Create(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) tex->SetPixel(x, y, c);
    return Sprite::Create(tex, {0, 0, float(w), float(h)}, pivot, 100);
}

inline const Color Background{0, 0, 0, 1};

class RenderTest : public ::testing::Test {
protected:
    // 200 x 100 pixels with an orthographic size of 1: 50 pixels per world unit, the origin at the
    // centre pixel (100, 50).
    void SetUp() override { Open(200, 100); }
    void TearDown() override {
        Engine::Get().Reset();
        Renderer::Shutdown();
    }
    void Open(int w, int h) {
        Engine::Get().Reset();
        Engine::Get().SetDeterministic(true, 0.02f, 7);
        Layers::Reset();
        Layers::Load(Json::parse(R"({"sortingLayers": ["Background", "Default", "Front"]})"));
        ASSERT_TRUE(Renderer::Init(RenderTargetDesc{.headless = true, .width = w, .height = h}));
        SceneObject* o = SceneObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->transform()->SetPosition({0, 0, -10});
        camera = o->AddComponent<Camera>();
        camera->orthographicSize = 1;
        camera->backgroundColor = Background;
    }
    SpriteRenderer* AddSprite(const std::string& name, SpritePtr sprite, Vector2 pos) {
        SceneObject* o = SceneObject::Create(name);
        o->transform()->SetPosition(pos);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        return r;
    }
    Image Frame() {
        RenderSystem::Get().RenderFrame();
        return Renderer::Get().ReadPixels();
    }
    // The pixel under a world point.
    Color32 At(const Image& img, Vector2 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return PixelAt(img, int(s.x), int(s.y));
    }
    Camera* camera = nullptr;
};
