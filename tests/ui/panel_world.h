#pragma once
// The activity panels over a small battle: the fight world's floor, registry and spawns, a camera
// looking at them, and the interface and popup managers under one canvas.
#include "items/fight_world.h"
#include "platform/render/camera.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "ui/popup_base.h"
#include "ui/popup_manager.h"

// The headless screen, the widget system and the popup manager under one canvas (kept apart: the
// interface's hit records and the physics' share a name).
PopupManager* MakePanelInterface();

class PanelWorld : public FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        popups = MakePanelInterface();
        ASSERT_TRUE(popups);
        SceneObject* cam = SceneObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 8;
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (auto& p : popups->activePopups) out.push_back(p ? p->gameObject()->name() : "<gone>");
        return out;
    }

    PopupManager* popups = nullptr;
};
