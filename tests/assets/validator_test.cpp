// Every authored asset loads: templates instantiate, scenes build, sprites decode, sounds render.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "core/config_manager.h"
#include "items/machines/machine_controller.h"
#include "items/vehicles/bomber_plane.h"
#include "items/vehicles/tunnel_military.h"
#include "items/vehicles/ufo_light.h"
#include "pools/base_item_controller.h"
#include "pools/resource_collections.h"

#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/audio/audio_clip.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/scene/world.h"
#include "platform/time/animator.h"
#include "platform/time/loop.h"
#include "platform/widgets/slider.h"
#include "support/temp_assets.h"
#include "ui/popup_activity.h"
#include "units/body_parts.h"

namespace {
class Validator : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        Engine::Get().Reset();
        // The project settings' names and collision matrix load too.
        Physics::LoadCollisionMatrix(ProjectSettings::Load().raw);
        Renderer::Init({.headless = true, .width = 320, .height = 180});
    }
    void TearDown() override { Engine::Get().Reset(); }
};

// What the validator finds wrong with the templates of the current resource folder, one line each.
std::vector<std::string> TemplateErrors() {
    std::vector<std::string> errors;
    for (const std::string& f : Resources::List("Prefabs", {".json"})) {
        std::string path = f.substr(0, f.size() - 5);
        try {
            SceneObject* o = Template::Load(path)->Instantiate();
            DestroyImmediate(o);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}

TEST_F(Validator, EveryTemplateInstantiates) {
    ASSERT_FALSE(Resources::List("Prefabs", {".json"}).empty());
    for (const std::string& e : TemplateErrors()) ADD_FAILURE() << e;
}

TEST_F(Validator, ContentThatOnceLoadedSilentlyIsRefusedWithItsFileAndPointer) {
    struct Hole {
        const char* file;
        const char* json;
        const char* pointer;
    };
    const Hole holes[] = {
        {"NoSuchType", R"({"name": "A", "components": [{"type": "RigidBody"},
            {"type": "HingeJoint", "connectedBody": "@.:NoSuchType"}]})", "/components/1/connectedBody"},
        {"WrongType", R"({"name": "A", "components": [{"type": "RigidBody"}, {"type": "BoxCollider"},
            {"type": "HingeJoint", "connectedBody": "@.:BoxCollider"}]})", "/components/2/connectedBody"},
        {"HalfVector", R"({"name": "A", "components": [{"type": "BoxCollider", "size": {"x": 5}}]})", "/components/0/size"},
        {"HalfColour", R"({"name": "A", "components": [{"type": "SpriteRenderer", "color": {"r": 1, "g": 1}}]})",
         "/components/0/color"},
        {"Self", R"({"name": "Self", "base": "Self"})", "/base"},
        {"P", R"({"name": "P", "base": "Q"})", "/base"},
        {"Q", R"({"name": "Q", "base": "P"})", "/base"},
    };
    TempAssets assets;
    for (const Hole& h : holes) assets.Write(std::string("Prefabs/") + h.file + ".json", h.json);
    std::vector<std::string> errors = TemplateErrors();
    ASSERT_EQ(errors.size(), std::size(holes)) << "every hole is refused, each once";
    for (const Hole& h : holes) {
        const std::string file = std::string("Prefabs/") + h.file + ".json";
        bool named = false;
        for (const std::string& e : errors) named |= e.find(file + ": " + h.pointer) != std::string::npos;
        EXPECT_TRUE(named) << file << " " << h.pointer << " is not named in any of the errors";
    }
}

// An instance of every template that instantiates (those that do not are reported above), handed
// to check with its template's path and destroyed after.
void ForEachInstance(const std::function<void(const std::string&, SceneObject*)>& check) {
    for (const std::string& f : Resources::List("Prefabs", {".json"})) {
        std::string path = f.substr(0, f.size() - 5);
        SceneObject* o = nullptr;
        try {
            o = Template::Load(path)->Instantiate();
        } catch (const std::exception&) {
            continue;
        }
        check(path, o);
        DestroyImmediate(o);
    }
}

// Body-part joints: a break force of 0 would mean "breaks on the first step" to an author and
// "cannot break" to the game, so templates write a positive force; the bands must fall in order.
TEST_F(Validator, EveryBodyPartHasPositiveBreakForcesAndBandsInOrder) {
    int parts = 0;
    ForEachInstance([&](const std::string& path, SceneObject* o) {
        for (BodyParts* bp : o->GetComponentsInChildren<BodyParts>(true)) {
            parts++;
            std::string where = path + "/" + bp->gameObject()->name();
            for (Vector3 a : {bp->AngleHigh, bp->AngleMedium, bp->AngleLow}) {
                EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y) && a.x <= a.y) << where << ": limits";
                EXPECT_TRUE(std::isfinite(a.z) && a.z > 0) << where << ": a break force of " << a.z;
            }
            EXPECT_GT(bp->MaxBodyPartsHP, bp->MediumBodyPartsHP) << where;
            EXPECT_GT(bp->MediumBodyPartsHP, bp->LowBodyPartsHP) << where;
            EXPECT_GT(bp->LowBodyPartsHP, 0) << where;
            EXPECT_FALSE(bp->Codename.empty()) << where;
        }
    });
    EXPECT_GT(parts, 100) << "the unit templates were seen";
}

// The panels' weight and size sliders and the machines' own weight ranges stop above zero, so
// nothing is ever weighed or sized to nothing.
TEST_F(Validator, EveryPanelSliderAndMachineWeightRangeStopsAboveZero) {
    int panels = 0, machines = 0;
    ForEachInstance([&](const std::string& path, SceneObject* o) {
        for (PopupActivity* p : o->GetComponentsInChildren<PopupActivity>(true)) {
            panels++;
            for (Slider* s : {p->sliderWeght.Get(), p->sliderX.Get(), p->sliderY.Get()}) {
                ASSERT_TRUE(s) << path << ": every panel has its weight and size sliders";
                EXPECT_TRUE(std::isfinite(s->minValue) && s->minValue > 0) << path << "/" << s->gameObject()->name();
                EXPECT_GE(s->maxValue, s->minValue) << path << "/" << s->gameObject()->name();
            }
        }
        for (MachineController* m : o->GetComponentsInChildren<MachineController>(true)) {
            machines++;
            EXPECT_TRUE(std::isfinite(m->MinWeght) && m->MinWeght > 0) << path;
            EXPECT_TRUE(std::isfinite(m->MaxWeght) && m->MaxWeght >= m->MinWeght) << path;
        }
    });
    EXPECT_EQ(panels, 5) << "the five activity panels were seen";
    EXPECT_GE(machines, 3);
}

// Fly-overs keep a pace: a crossing, a wait and a beam that take time, bombs that come one step
// after another, a digger that moves. A zero or negative one would drop every bomb at once, leave
// at once or dig nowhere.
TEST_F(Validator, EveryFlyOverTakesTimeAndEveryDiggerMoves) {
    int seen = 0;
    ForEachInstance([&](const std::string& path, SceneObject* o) {
        for (BomberPlane* p : o->GetComponentsInChildren<BomberPlane>(true)) {
            seen++;
            EXPECT_GT(p->timeMove, 0) << path;
            EXPECT_GE(p->timeDelayDropBomb, 0) << path;
            EXPECT_GE(p->_rangePosYStart, 0) << path;
            if (p->CanDropBomb) {
                EXPECT_GT(p->timeDropBombPerStep, 0) << path;
                EXPECT_GT(p->bombTotal, 0) << path;
                EXPECT_TRUE(p->bombPrefab) << path;
            }
            if (auto* ufo = dynamic_cast<UFOLight*>(p)) {
                EXPECT_TRUE(ufo->lightEFX && ufo->UFOAction) << path;
                EXPECT_GT(ufo->_timeScaleLightX, 0) << path;
                EXPECT_GT(ufo->_timeScaleLightY, 0) << path;
            }
        }
        for (TunnelMilitary* t : o->GetComponentsInChildren<TunnelMilitary>(true)) {
            seen++;
            EXPECT_GT(t->speed, 0) << path;
        }
    });
    EXPECT_GE(seen, 5) << "the fly-over templates were seen";
}

TEST_F(Validator, EverySceneBuilds) {
    SceneFiles::Install();
    auto files = Resources::List("Scenes", {".json"});
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        std::string name = std::filesystem::path(f).stem().string();
        try {
            World::Get().LoadScene(name);
            Engine::Get().Frame(1.0f / 60);
        } catch (const std::exception& e) {
            ADD_FAILURE() << f << ": " << e.what();
        }
    }
    World::Get().SetSceneLoader(nullptr);
}

TEST_F(Validator, EverySpriteSoundAndAnimationLoads) {
    for (const std::string& f : Resources::List("Sprites", {".svg", ".png"})) {
        std::string error;
        EXPECT_TRUE(Sprites::LoadFile(f, &error)) << f << ": " << error;
    }
    // Controllers name their clips; clips on their own are checked through the controllers.
    for (const std::string& f : Resources::List("Animations", {".json"})) {
        try {
            std::string name = f.substr(0, f.size() - 5);
            Json j = Json::parse(*Resources::ReadText(f));
            if (j.contains("layers")) EXPECT_TRUE(AnimatorController::Load(name)) << f;
            else EXPECT_TRUE(AnimationClip::Load(name)) << f;
        } catch (const std::exception& e) {
            ADD_FAILURE() << f << ": " << e.what();
        }
    }
    for (const std::string& f : Resources::List("Sounds", {".json", ".wav", ".ogg"})) {
        try {
            EXPECT_TRUE(AudioClip::Load(f)) << f;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}
}  // namespace

// The menu's catalog and the item collection agree: every listed item spawns from a template and
// shows an icon; every spawnable template is listed under a tab.
TEST_F(Validator, TheCatalogListsEverySpawnableTemplateWithAnIcon) {
    ConfigManager& config = ConfigManager::Instance();
    ASSERT_NO_THROW(config.ReadAllConfigs());
    ResourceCollections c = ResourceCollections::Load();
    std::set<std::string> listed;
    for (const auto& [tab, memory] : config.memoryConfig)
        for (const ConfigItem& item : memory.ConfigItems) {
            listed.insert(item.CodeName);
            EXPECT_TRUE(c.GetResourceObj(item.CodeName, TypeResourceObj::ITEM)) << tab << ": " << item.CodeName;
            EXPECT_TRUE(c.GetResourceSprite(item.CodeName, TypeResourceSprite::ICON)) << tab << ": " << item.CodeName;
        }
    for (const auto& [tab, library] : config.defaultSave)
        for (const ItemSave& item : library.items)
            EXPECT_TRUE(listed.count(item.CodeName)) << "the default library's " << item.CodeName << " is in no tab";
    static const reflect::TypeInfo* spawnable = reflect::Registry::Of(typeid(BaseItemController));
    for (const DataObj& entry : c.items.gameObjects) {
        auto t = entry.Source.Get();
        ASSERT_TRUE(t) << entry.CodeName;
        bool root = std::any_of(t->root().components.begin(), t->root().components.end(),
                                [](const Template::Comp& k) { return k.type && k.type->IsA(spawnable); });
        if (root) {
            EXPECT_TRUE(listed.count(entry.CompareName())) << entry.CompareName() << " is spawnable but in no tab";
        }
    }
}
