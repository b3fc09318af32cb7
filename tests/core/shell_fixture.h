#pragma once
// A small world for the game shell: a throw-away resource folder with little configuration
// tables, stored settings in memory, a fixed clock, and helpers to start and quit the game.
#include <gtest/gtest.h>

#include "core/config_manager.h"
#include "core/game_hooks.h"
#include "core/game_manager.h"
#include "platform/base/datetime.h"
#include "platform/scene/world.h"
#include "platform/services/services.h"
#include "platform/storage/settings.h"
#include "platform/time/loop.h"
#include "support/temp_assets.h"

inline DateTime LocalAt(int y, int m, int d, int hour = 10) { return DateTime{y, m, d, hour, 0, 0, 0, DateKind::Local}; }

// A picture of w x h pixels, each a colour made from its position.
inline Image TestImage(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    for (int i = 0; i < w * h; i++) {
        img.rgba[size_t(i) * 4 + 0] = uint8_t(i * 7);
        img.rgba[size_t(i) * 4 + 1] = uint8_t(i / w * 31);
        img.rgba[size_t(i) * 4 + 2] = uint8_t(255 - i % 251);
        img.rgba[size_t(i) * 4 + 3] = 255;
    }
    return img;
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().ResetDevice();
        Clock::SetOverride(LocalAt(2026, 3, 5));
        WriteTables();
    }
    void TearDown() override {
        Engine::Get().ResetDevice();
    }

    // Two library types, two packages, one unit template with its setup and icon.
    void WriteTables() {
        TextureSave icon = TextureSave::FromImage(TestImage(4, 4));
        std::string pieces;
        for (auto& p : icon.InformationInBytes) pieces += (pieces.empty() ? "" : ",") + Json(p.str()).dump();
        assets.Write("Config/TextureDefault.json",
                     R"({"IconHuman": {"InformationInBytes": [)" + pieces + R"(], "numberOfElements": )" +
                         std::to_string(icon.numberOfElements) + R"(, "SizeTexture": {"X": 4, "Y": 4}}})");
        assets.Write("Config/MemoryItem.json", R"({"UNIT": {"ConfigItems": [
            {"CodeName": "Human", "IsNormalItem": true, "TimeHSDString": "NONE", "ControlTypeString": "CLICK"},
            {"CodeName": "Ghost", "IsNormalItem": false, "TimeHSDString": "week", "ControlTypeString": "drag"}]},
            "BUILDING": {"ConfigItems": []}})");
        assets.Write("Config/DefaultLibraryItems.json", R"({"UNIT": {"items": [{"CodeName": "Human", "NgayHetHan": "NONE"}]},
            "EXPLOSIVES": {"items": []}})");
        assets.Write("Config/TimePackages.json", R"({
            "PackA": {"CodeName": "Other", "ListRewards": [{"CodeName": "Ninja", "Feature": "UNIT"},
                                                           {"CodeName": "Nuke", "Feature": "EXPLOSIVES"}],
                      "EndSecond": 3600, "AdsReward": 2},
            "PackB": {"ListRewards": [{"CodeName": "Robot", "Feature": "UNIT"}], "EndSecond": 60, "AdsReward": 1}})");
        assets.Write("Config/PackageUnits.json", R"({"packageUnitsConfig": ["Ninja"], "LockItemsConfig": ["Robot"]})");
        assets.Write("Config/NativeAdsInBattle.json", R"({"NativeAdsPositions": {"UNIT": [2, 5]}})");
        assets.Write("Config/UpdateAppInfor.json", R"({"TextureConfig": [], "ContentText": ["Fixes"]})");
        assets.Write("Config/Human.json", R"({"bodyparts": {"Head": {"CodeName": "Head", "ColliderTypeString": "CIRCLE",
            "TypeMaterialString": "FLESH", "TextureRes": {"InformationInBytes": [], "numberOfElements": 0}}},
            "SpecialParameter": {"UNIT_HP": 120, "ATK_IN_AWAKE": true}})");
    }

    // A start of the app: the game controller is created and runs its first frame.
    GameManager* StartGame() {
        SceneObject* o = SceneObject::Create("GameManager");
        auto* game = o->AddComponent<GameManager>();
        Engine::Get().Frame(0.02f);
        return game;
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(0.02f);
    }
    // The app ends: every object goes, the stored settings stay.
    void QuitGame() { Engine::Get().Reset(); }

    TempAssets assets;
};
