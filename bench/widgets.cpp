// The interface's frame costs on a scroll list of 200 item buttons (an icon, three labels and a
// cooldown fill each, the sample item template): laying out, one pointer ray cast and building the
// draw list per frame; and rebuilding the list from scratch.
#include <benchmark/benchmark.h>

#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/render/renderer.h"
#include "platform/time/loop.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/event_system.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout_element.h"
#include "platform/widgets/layout_group.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"

namespace {
constexpr int kItems = 200;

// A headless interface scene for both benchmarks: the constructor builds it and calls Fill, then
// each Frame does one frame's work on it.
struct ListScene {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::shared_ptr<Template> item;
    DrawList list;

    ListScene() {
        Engine::Get().Reset();
        Renderer::Init({.headless = true, .width = 1920, .height = 1080});
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        ProjectSettings::Load();
        item = Template::Load("Prefabs/UI/Samples/SampleItem");
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        SceneObject* view = SceneObject::Create("List", canvas->transform());
        auto* vr = view->AddComponent<RectTransform>();
        vr->sizeDelta = {900, 900};
        view->AddComponent<UIImage>()->color = {0.9f, 0.9f, 0.92f, 1};
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        SceneObject* c = SceneObject::Create("Content", view->transform());
        content = c->AddComponent<RectTransform>();
        // Stretched along the view's top edge with the pivot on top: a zero sizeDelta keeps the
        // view's 900 width, and the fitter below sets the height.
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {};
        auto* column = c->AddComponent<VerticalLayoutGroup>();
        column->spacing = 10;
        column->childForceExpandHeight = false;
        c->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        scroll->content = content;
        Fill();
    }
    ~ListScene() { Engine::Get().Reset(); }

    // Appends to whatever the list holds, so a filled list needs Clear first. The template must
    // have children called Name, Count and Cooldown, as the lookups are used unchecked.
    void Fill() {
        for (int i = 0; i < kItems; i++) {
            SceneObject* o = item->Instantiate(content->transform());
            o->SetName("Item" + std::to_string(i));
            o->AddComponent<LayoutElement>()->preferredHeight = 150;
            o->transform()->Find("Name")->gameObject()->GetComponent<Text>()->text = "Item number " + std::to_string(i);
            o->transform()->Find("Count")->gameObject()->GetComponent<Text>()->text = "x" + std::to_string(i % 10);
            o->transform()->Find("Cooldown")->gameObject()->GetComponent<UIImage>()->fillAmount = float(i % 7) / 7;
        }
    }
    // The destroy has to be immediate: a deferred one would leave childCount unchanged and the
    // loop would not end.
    void Clear() {
        while (content->transform()->childCount() > 0) DestroyImmediate(content->transform()->GetChild(0)->gameObject());
    }
    // One frame of the interface's own work.
    void Frame(float scrollY) {
        content->anchoredPosition.y = scrollY;
        // Layout comes first, so the ray cast and the draw list see the positions of this scroll
        // offset.
        Canvas::ForceUpdateCanvases();
        // The centre of the screen; the result is kept alive so the compiler cannot drop the ray
        // cast.
        benchmark::DoNotOptimize(EventSystem::TopmostAt({960, 540}));
        list.Clear();
        Canvas::BuildDrawList(list);
    }
};

void BM_ScrollListFrame(benchmark::State& state) {
    ListScene s;
    // Every item has been on screen once, so its labels hold their pictures, as after a first scroll.
    const float length = kItems * 160.f - 900;
    // A button takes 150 plus 10 of spacing, so length is 200 x 160 - 900 = 31100. These 104
    // frames run outside the clock.
    for (float y = 0; y <= length; y += 300) s.Frame(y);
    float y = 0;
    for (auto _ : state) {
        // Wraps to the top: from 31080 the next step would be 31117, past 31100, so y becomes 0.
        y = y + 37 > length ? 0 : y + 37;
        s.Frame(y);
    }
    state.counters["triangles"] = double(s.list.indices().size() / 3);
    // Worked out, not counted from the scene: 6 per button plus canvas, view and content, 1203 in
    // all.
    state.counters["objects"] = double(kItems * 6 + 3);
}
BENCHMARK(BM_ScrollListFrame)->Unit(benchmark::kMicrosecond);

void BM_RebuildList(benchmark::State& state) {
    ListScene s;
    s.Frame(0);
    for (auto _ : state) {
        s.Clear();
        s.Fill();
        // Timed too, because the new buttons are laid out only here.
        s.Frame(0);
    }
}
BENCHMARK(BM_RebuildList)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
