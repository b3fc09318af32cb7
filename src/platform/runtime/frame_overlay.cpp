/*
 * One static OverlaySystem is shared by all the functions here: as an engine system it reads F3 at
 * the start of a frame, and as a render overlay it paints the lines. Lines and Figures average the
 * frame profile over the same number of frames, so the screen and the state dump agree in kind.
 * Install and Uninstall do nothing when repeated.
 */
#include "platform/runtime/frame_overlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/input/input.h"
#include "platform/render/draw.h"
#include "platform/render/font.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"
#include "platform/runtime/state_dump.h"
#include "platform/time/frame_profile.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"

namespace {
constexpr int kAveraged = 30;      // frames in each figure: half a second at 60 fps
constexpr int kRefreshFrames = 15;  // the text changes four times a second, so it can be read
constexpr int kOverlayOrder = 1000;  // above the interface
const char* kDumpSection = "frameTimes";

class OverlaySystem : public EngineSystem {
public:
    void OnFrameBegin() override {
        if (Input::GetKeyDown("F3")) FrameOverlay::SetShown(!shown);
    }
    void Draw();

    bool installed = false, shown = false;
    int overlay = 0;
    // One interval before frame 0, so the very first draw fills the lines: 0 - (-15) >= 15.
    int refreshedAt = -kRefreshFrames;
    std::vector<std::string> lines;
};

OverlaySystem& S() {
    static OverlaySystem s;
    return s;
}

void OverlaySystem::Draw() {
    if (!shown) return;
    // Counts the overlay's own drawing as interface time, so showing it raises that figure a
    // little.
    FrameProfile::Scope timed(FramePart::Interface);
    // (A reset loop counts frames from 0 again.)
    if (Time::frameCount - refreshedAt >= kRefreshFrames || Time::frameCount < refreshedAt) {
        lines = FrameOverlay::Lines();
        refreshedAt = Time::frameCount;
    }
    std::shared_ptr<Font> font = Font::Default();
    if (!font) return;
    // Both limits below are whole divisions and the smaller one wins. A 1080 by 1920 target gives
    // min(35, 28) = 28; small targets stop at 10.
    Renderer& target = Renderer::Get();
    // Readable on a phone, and the longest line (about 36 sizes wide) fits a portrait window.
    int size = std::max(10, std::min(target.height() / 54, target.width() / 38));
    // All lines are measured before anything is drawn, because the box behind them needs the
    // widest line and the total height.
    std::vector<std::shared_ptr<TextTexture>> pictures;
    int width = 0, height = 0;
    for (const std::string& line : lines) {
        auto t = TextCache::Get(*font, size, line, Color::white());
        // A line without a picture is skipped and takes no height.
        if (!t) continue;
        width = std::max(width, t->width);
        height += t->height;
        pictures.push_back(std::move(t));
    }
    float pad = float(size) * 0.5f;
    // Centred across, one pad from the top edge. A target 1000 wide with text 400 wide and a pad
    // of 10 gives x = 290 and a width of 420.
    Rect box{(float(target.width()) - float(width)) / 2 - pad, pad, float(width) + 2 * pad, float(height) + 2 * pad};
    Draw::FillRect(box, Color{0.05f, 0.06f, 0.1f, 0.78f});
    float y = box.y + pad;
    for (const auto& t : pictures) {
        Draw::Text(*t, {box.x + pad, y});
        y += float(t->height);
    }
    // Flushed while `pictures` still holds the textures.
    Draw::Flush();
}
}  // namespace

void FrameOverlay::Install() {
    OverlaySystem& s = S();
    if (s.installed) return;
    s.installed = true;
    Engine::Get().AddSystem(&s);
    s.overlay = RenderSystem::Get().AddOverlay(kOverlayOrder, [] { S().Draw(); });
}

void FrameOverlay::Uninstall() {
    OverlaySystem& s = S();
    if (!s.installed) return;
    // Hidden first, which also takes its section out of the state dump.
    SetShown(false);
    s.installed = false;
    Engine::Get().RemoveSystem(&s);
    RenderSystem::Get().RemoveOverlay(s.overlay);
}

bool FrameOverlay::Shown() { return S().shown; }

void FrameOverlay::SetShown(bool shown) {
    OverlaySystem& s = S();
    // Without this a repeated call would add or remove the dump section twice.
    if (s.shown == shown) return;
    s.shown = shown;
    // Makes the next draw refresh at once instead of showing lines from before it was hidden.
    s.refreshedAt = -kRefreshFrames;
    if (shown) StateDump::AddSection(kDumpSection, [] { return Figures(); });
    else StateDump::RemoveSection(kDumpSection);
}

std::vector<std::string> FrameOverlay::Lines() {
    const FrameProfile& p = FrameProfile::Get();
    FrameSample m = p.Average(kAveraged);
    return {
        fmt::format("{:.0f} fps   frame {:.2f} ms", p.FramesPerSecond(kAveraged), m.frameMs),
        fmt::format("update {:.2f}   physics {:.2f}   rendering {:.2f}   interface {:.2f} ms",
                    m.part(FramePart::Update), m.part(FramePart::Physics), m.part(FramePart::Rendering),
                    m.part(FramePart::Interface)),
        fmt::format("bodies {}   contacts {}   sprites drawn {}", m.bodies, m.contacts, m.spritesDrawn),
    };
}

Json FrameOverlay::Figures() {
    const FrameProfile& p = FrameProfile::Get();
    FrameSample m = p.Average(kAveraged);
    // Early in a run fewer frames exist than the average asks for; after 12 measured frames this
    // says 12, not 30.
    Json j{{"frames", std::min(kAveraged, p.framesMeasured())},
           {"fps", p.FramesPerSecond(kAveraged)},
           {"frameMs", m.frameMs}};
    // Keys come from the part names, so a new part gets its figure here without a change.
    for (int i = 0; i < kFrameParts; i++) j[std::string(FramePartName(FramePart(i))) + "Ms"] = m.partMs[size_t(i)];
    j["bodies"] = m.bodies;
    j["contacts"] = m.contacts;
    j["spritesDrawn"] = m.spritesDrawn;
    return j;
}
