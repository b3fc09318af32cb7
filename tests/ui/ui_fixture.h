#pragma once
// A small interface world: a headless screen, the widget system, stored settings in memory, and
// the interface and popup managers under one canvas as the first scene holds them.
#include <gtest/gtest.h>

#include "core/game_hooks.h"
#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/event_system.h"
#include "platform/widgets/widget_script.h"
#include "platform/widgets/widget_system.h"
#include "platform/runtime/application.h"
#include "ui/gui_manager.h"
#include "ui/popup_base.h"
#include "ui/popup_manager.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().ResetDevice();
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        ProjectSettings::Load();
        ASSERT_TRUE(Renderer::Init({.headless = true, .width = 1920, .height = 1080}));
        WidgetSystem::Install();
    }
    void TearDown() override {
        Engine::Get().ResetDevice();
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    }

    // The managers of the first scene: one canvas holding the screen container and, above it,
    // the popup manager.
    GUIManager* MakeManagers() {
        SceneObject* root = SceneObject::Create("GUIManager");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        SceneObject* container = Stretched("ScreenContainer", root);
        popups = Stretched("PopupManager", root)->AddComponent<PopupManager>();
        gui = root->AddComponent<GUIManager>();
        gui->ScreenContainer = container->transform();
        return gui;
    }

    static SceneObject* Stretched(const std::string& name, SceneObject* parent) {
        SceneObject* o = SceneObject::Create(name, parent->transform());
        o->AddComponent<RectTransform>()->Stretch();
        return o;
    }

    static void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(dt);
    }
    // Frames until `seconds` of unscaled time have passed.
    static void Seconds(float seconds, float dt = 1.f / 60) { Frames(int(seconds / dt + 0.5f), dt); }

    // Clicks a shown widget as a finger would; fails the test when it cannot.
    static void Press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(Widgets::Press(path, &error)) << error;
        Frames(1);
    }

    // Names of the shown popups in the order they were shown, and of the back stack bottom to top.
    std::vector<std::string> Shown() const { return Names(popups->activePopups); }
    std::vector<std::string> BackStack() const { return Names(popups->backStackPopups); }
    template <typename P> static std::vector<std::string> Names(const std::vector<Ref<P>>& list) {
        std::vector<std::string> out;
        for (auto& p : list) out.push_back(p ? p->gameObject()->name() : "<gone>");
        return out;
    }

    GUIManager* gui = nullptr;
    PopupManager* popups = nullptr;
};
