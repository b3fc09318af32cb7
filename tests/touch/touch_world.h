#pragma once
// A battle scene for touch control: the registry's test templates and a few more (a crate that
// falls, a pen that takes strokes, a tool that follows the finger, a unit under the UNIT tab), a
// camera over a 800 x 600 screen, scripted touches, and a stand-in item menu behind the hooks.
#include <gtest/gtest.h>

#include "items/item_control.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/renderer.h"
#include "platform/time/time.h"
#include "platform/widgets/event_system.h"
#include "registry/battle_world.h"
#include "touch/touch_hooks.h"
#include "touch/touch_manager.h"

// A tool that counts where it was used.
class CountingTool : public ItemControl {
public:
    std::vector<Vector3> uses;
    void Use(Vector3 posUse) override { uses.push_back(posUse); }
};

class TouchWorld : public BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        ASSERT_TRUE(Renderer::Init({.headless = true, .width = 800, .height = 600}));
        Input::Reset();
        Input::Install();
        Input::SetScreenSize(800, 600);
        EventSystem::Reset();
        TouchHooks::Reset();
        assets.Write("Prefabs/Crate.json", R"({"name": "Crate", "components": [{"type": "RigidBody"},
            {"type": "BoxCollider", "size": [1, 1]}, {"type": "BaseItemController"}]})");
        assets.Write("Prefabs/Pen.json", R"({"name": "Pen", "components": [{"type": "BaseItemController"}]})");
        assets.Write("Prefabs/Torch.json", R"({"name": "Torch", "components": [{"type": "CountingTool"}]})");
        assets.Write("Prefabs/Lamp.json", R"({"name": "Lamp", "components": [{"type": "CountingTool"}]})");
        assets.Write("Prefabs/Doll.json", R"({"name": "Doll", "components": [{"type": "Unit", "codeName": "Doll"}],
            "children": [{"name": "Body", "components": [{"type": "RigidBody"}, {"type": "BoxCollider", "size": [1, 2]},
              {"type": "Balance"}, {"type": "BodyParts", "balance": "@.:Balance"}]}]})");
        assets.Write("Objects/ItemObjectCollection.json", R"({"type": "GameObjectCollection", "gameObjects": [
            {"CodeName": "Soldier", "Source": "template:Soldier"}, {"CodeName": "Gun", "Source": "template:Gun"},
            {"CodeName": "Crate", "Source": "template:Crate"}, {"CodeName": "Pen", "Source": "template:Pen"},
            {"CodeName": "Torch", "Source": "template:Torch"}, {"CodeName": "Lamp", "Source": "template:Lamp"},
            {"CodeName": "Doll", "Source": "template:Doll"}]})");
        Resources::SetRoot(assets.root());  // forgets the listing made before these files
        Template::ClearCache();
        collections = ResourceCollections::Load();
        ResourceCollections::SetCurrent(&collections);

        SceneObject* camObj = SceneObject::Create("Camera");
        camObj->transform()->SetPosition({0, 0, -10});
        cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 5;
        bm->CamBattle = cam;
        SceneObject* touchObj = SceneObject::Create("TouchControl");
        line = touchObj->AddComponent<LineRenderer>();
        tm = touchObj->AddComponent<TouchManager>();
        tm->camBattle = cam;
        tm->lineRenderer = line;
        tm->LockRangeCam = {1000, 1000, 0};

        // The stand-in menu: a selection, uses left, a cooldown flag, and counts of what it heard.
        TouchHooks& h = TouchHooks::Get();
        h.CurrentDataSpawn = [this]() -> const DataSpawn* { return selected ? &selection : nullptr; };
        h.CheckLimitItem = [this] { return usedUp; };
        h.DoneCoolDown = [this] { return cooled; };
        h.GetAreanDataSpawns = [](const std::string&) { return 1.0f; };
        h.UpdateItemLimit = [this] { uses++; };
        h.CoolDownStart = [this] { cooldowns++; };
        h.ShowMessage = [this](const std::string& text, Color c, float s) { messages.push_back({text, c, s}); };
    }
    void TearDown() override {
        TouchHooks::Reset();
        Input::Reset();
        BattleWorld::TearDown();
    }

    void Select(const std::string& code, TabType tab, ControlType control = ControlType::CLICK) {
        selection = {code, tab, control};
        selected = true;
    }
    // Frames of a sixtieth of a second (physics steps every 0.02 s, so some frames have none).
    void Run(int frames, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; i++) Engine::Get().Frame(dt);
    }
    void Play() {
        for (int i = 0; i < 600 && !Input::Script::Idle(); i++) Run(1);
        Run(3);
    }
    Vector2 Screen(Vector2 world) const {
        Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    void TapWorld(Vector2 world) {
        Input::Script::Tap(Screen(world));
        Play();
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (Component* c : World::Get().activeComponents())
            if (dynamic_cast<BaseItemController*>(c) && c->gameObject()->name().rfind(name, 0) == 0) n++;
        return n;
    }

    struct Message {
        std::string text;
        Color color;
        float seconds;
    };
    Camera* cam = nullptr;
    LineRenderer* line = nullptr;
    TouchManager* tm = nullptr;
    DataSpawn selection;
    bool selected = false, usedUp = false, cooled = true;
    int uses = 0, cooldowns = 0;
    std::vector<Message> messages;
};
