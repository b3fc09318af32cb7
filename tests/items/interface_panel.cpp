/*
 * Builds a canvas with a stretched image panel on the UI layer and tells whether a screen point
 * lies over the interface.
 */
#include "interface_panel.h"

#include "platform/scene/layers.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/event_system.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"

SceneObject* FullScreenInterfacePanel() {
    int ui = Layers::NameToLayer("UI");
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->SetLayer(ui);
    canvas->AddComponent<Canvas>();
    SceneObject* panel = SceneObject::Create("Panel", canvas->transform());
    panel->SetLayer(ui);
    auto* r = panel->AddComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    panel->AddComponent<UIImage>();
    // Lays the panel out now, so a press tested before the next frame already meets it at full
    // size.
    Canvas::ForceUpdateCanvases();
    return canvas;
}

bool OverInterface(float x, float y) { return EventSystem::IsPointerOverUI({x, y}); }
