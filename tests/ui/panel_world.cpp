/*
 * Starts a headless 1920 x 1080 renderer and the widget system, then builds a canvas with a
 * stretched popup manager beneath it. If the renderer fails to start, the result is null and
 * nothing is built.
 */
#include "platform/render/renderer.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widget_system.h"
#include "ui/popup_manager.h"

PopupManager* MakePanelInterface() {
    if (!Renderer::Init({.headless = true, .width = 1920, .height = 1080})) return nullptr;
    WidgetSystem::Install();
    SceneObject* root = SceneObject::Create("GUIManager");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    SceneObject* holder = SceneObject::Create("PopupManager", root->transform());
    holder->AddComponent<RectTransform>()->Stretch();
    return holder->AddComponent<PopupManager>();
}
