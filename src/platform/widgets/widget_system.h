#pragma once
// The toolkit in the engine loop: at the start of a frame it hands the input module's touches,
// wheel and typed text to the event system; at the end of the frame (after the destroy queue) it
// lays out every canvas; the render system's overlay then draws them over the world.
#include "platform/time/loop.h"
#include "platform/widgets/draw_list.h"

class WidgetSystem : public EngineSystem {
public:
    static WidgetSystem& Get();
    // Adds the system to the loop and its overlay to the render system (once). Looks for the
    // default font at once, so a machine without one says so at start.
    static void Install();
    static void Uninstall();

    void OnFrameBegin() override;
    void OnFrameEnd() override;
    // Builds the draw list of every canvas and draws it (the overlay).
    void Draw();
    // What the last Draw drew.
    const DrawList& drawList() const { return list_; }

    // Drawn above the world and under overlays of a higher order.
    static constexpr int kOverlayOrder = 100;

private:
    WidgetSystem() = default;
    DrawList list_;
    int overlay_ = 0;
    bool installed_ = false;
};
