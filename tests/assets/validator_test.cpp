// Every authored asset loads: templates instantiate, scenes build, sprites decode, sounds render.
#include <gtest/gtest.h>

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
#include "support/temp_assets.h"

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
