// Headless frame time of many sprites at 1280 x 720: the whole render pass (clear, sort, draw).
#include <benchmark/benchmark.h>

#include "platform/assets/resources.h"
#include "platform/base/random.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"

namespace {
enum class Layout { Upright, Turned, OffView };

// Crates and balls scattered over the view, half a unit to a unit across, upright or at random
// angles (flipped at random either way); or all beside the view, which measures the pass without
// its pixels: sorting, placing and culling.
void Scene(int count, Layout layout) {
    Engine::Get().Reset();
    Random::InitState(11);
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    SpritePtr art[2] = {Sprites::Load("Crate"), Sprites::Load("Ball")};
    for (int i = 0; i < count; i++) {
        SceneObject* o = SceneObject::Create("Thing");
        float dx = layout == Layout::OffView ? 30.0f : 0.0f;
        o->transform()->SetPosition({dx + Random::Range(-8.5f, 8.5f), Random::Range(-4.8f, 4.8f)});
        float s = Random::Range(0.5f, 1.0f);
        o->transform()->SetLocalScale({s, s, 1});
        if (layout == Layout::Turned) o->transform()->SetLocalEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = art[i % 2];
        r->flipX = Random::Value() < 0.5f;
        r->sortingOrder = Random::Range(0, 10);
    }
}

// `zooming`: the camera zooms a little every frame, so every sprite comes in a new size each frame.
void DrawSprites(benchmark::State& state, Layout layout, bool zooming = false) {
    Renderer::Init(RenderTargetDesc{.headless = true, .width = 1280, .height = 720});
    Scene(int(state.range(0)), layout);
    RenderSystem::Get().RenderFrame();  // uploads the textures once
    Camera* camera = Camera::main();
    int frame = 0;
    for (auto _ : state) {
        if (zooming) camera->orthographicSize = 5.0f + 0.013f * float(frame++ % 200);
        RenderSystem::Get().RenderFrame();
    }
    state.counters["drawn"] = RenderSystem::Get().drawnLastFrame();
    Engine::Get().Reset();
    Renderer::Shutdown();
}

void BM_UprightSprites(benchmark::State& state) { DrawSprites(state, Layout::Upright); }
void BM_TurnedSprites(benchmark::State& state) { DrawSprites(state, Layout::Turned); }
void BM_SpritesBesideTheView(benchmark::State& state) { DrawSprites(state, Layout::OffView); }
void BM_UprightSpritesZooming(benchmark::State& state) { DrawSprites(state, Layout::Upright, true); }
void BM_TurnedSpritesZooming(benchmark::State& state) { DrawSprites(state, Layout::Turned, true); }
}  // namespace

BENCHMARK(BM_UprightSprites)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnedSprites)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesBesideTheView)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UprightSpritesZooming)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnedSpritesZooming)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
