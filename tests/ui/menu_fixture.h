/*
 * Gives menu tests a battle and item menu that run on a private asset folder. SetUp copies the
 * shipped configuration into that folder, replaces the item and ad lists, adds small prefabs and
 * collections, and only then points Resources at it and reads the configuration. The managers,
 * battle, camera, touch control and menu are built after that, so they work from the small
 * catalog. Tests act on the menu and compare its state as plain strings. TearDown puts the shipped
 * assets and configuration back for whatever runs next in the process.
 */
#pragma once
// The item menu in a small battle: the game's configuration with a menu of its own (a tool, a
// bomb and limited and locked items), a bare item button template, the interface managers, the
// battle registry, touch control and the battle screen put together by hand.
#include <filesystem>
#include <fstream>

#include "core/config_manager.h"
#include "items/item_control.h"
#include "platform/render/camera.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "registry/battle_manager.h"
#include "support/temp_assets.h"
#include "touch/touch_manager.h"
#include "ui/data_tap.h"
#include "ui/package_item.h"
#include "ui/screen_main.h"
#include "ui_fixture.h"

class MenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        assets = std::make_unique<TempAssets>();
        namespace fs = std::filesystem;
        fs::path source = SANDBOX_SOURCE_ASSETS;
        // This copy has to come before the Config writes below: done later, it would put any
        // shipped file of the same name back over the fixture's own lists.
        for (const auto& e : fs::directory_iterator(source / "Config"))
            assets->Write("Config/" + e.path().filename().string(), Read(e.path()));
        assets->Write("ProjectSettings.json", Read(source / "ProjectSettings.json"));
        // Builds one catalog entry as JSON text: item("Bomb", "CLICK") gives CodeName "Bomb",
        // IsNormalItem true and ControlTypeString "CLICK". The arguments are pasted in without
        // escaping, so they must contain no quotes or backslashes.
        auto item = [](const char* code, const char* control, bool normal = true) {
            return std::string(R"({"CodeName": ")") + code + R"(", "IsNormalItem": )" + (normal ? "true" : "false") +
                   R"(, "ControlTypeString": ")" + control + R"("})";
        };
        // Two categories: EXPLOSIVES holds Bomb, Torch, Lamp and Hidden, MATERIAL holds Crate and
        // Barrel. Hidden is the one entry with IsNormalItem false, and it gets neither a prefab
        // nor a collection entry below.
        assets->Write("Config/MemoryItem.json", "{\"EXPLOSIVES\": {\"ConfigItems\": [" + item("Bomb", "CLICK") + "," +
                                                   item("Torch", "USE") + "," + item("Lamp", "USE") + "," +
                                                   item("Hidden", "CLICK", false) + "]}, \"MATERIAL\": {\"ConfigItems\": [" +
                                                   item("Crate", "CLICK") + "," + item("Barrel", "CLICK") + "]}}");
        // EXPLOSIVES gets one ad position, 1, while MATERIAL has no entry, so tests have a
        // category with an ad and one without.
        assets->Write("Config/NativeAdsInBattle.json", R"({"NativeAdsPositions": {"EXPLOSIVES": [1]}})");
        // Values starting with "@" name a child of this prefab, with the wanted component after
        // the colon, so renaming a child means changing the reference too.
        assets->Write("Prefabs/ItemContentFeature.json", R"({"name": "ItemContentFeature", "layer": "UI",
            "components": [{"type": "RectTransform"}, {"type": "DataTap", "itemSelectImg": "@Select", "newIcon": "@New",
              "packageItem": "@Package:PackageItem", "ImageCoolDownFill": "@Fill:UIImage"}],
            "children": [{"name": "Select", "active": false}, {"name": "New", "active": false},
              {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "UIImage"}]},
              {"name": "Package", "components": [{"type": "RectTransform"}, {"type": "PackageItem", "iconLock": "@Lock",
                 "timeCountDownText": "@Clock:Text", "limitText": "@Limit:Text"}],
               "children": [{"name": "Lock", "active": false},
                 {"name": "Clock", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                 {"name": "Limit", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})");
        assets->Write("Prefabs/Popups/PopupMoreItem.json", R"({"name": "PopupMoreItem", "layer": "UI",
            "components": [{"type": "RectTransform"}, {"type": "PopupMoreItem"}]})");
        assets->Write("Prefabs/Popups/PopupUnlockAds.json", R"({"name": "PopupUnlockAds", "layer": "UI",
            "components": [{"type": "RectTransform"}, {"type": "PopupUnlock"}]})");
        assets->Write("Prefabs/AdCell.json", R"({"name": "AdCell", "components": [{"type": "RectTransform"}]})");
        // The CLICK items carry a BaseItemController and the USE items of the next loop an
        // ItemControl, matching the control types given in the catalog above.
        for (const char* code : {"Bomb", "Crate", "Barrel"})
            assets->Write(std::string("Prefabs/") + code + ".json",
                          std::string(R"({"name": ")") + code + R"(", "components": [{"type": "BaseItemController"}]})");
        for (const char* code : {"Torch", "Lamp"})
            assets->Write(std::string("Prefabs/") + code + ".json",
                          std::string(R"({"name": ")") + code + R"(", "components": [{"type": "ItemControl"}]})");
        assets->Write("Objects/GameObjectCollection.json", R"({"type": "GameObjectCollection", "gameObjects": [
            {"CodeName": "ItemContentFeature", "Source": "template:ItemContentFeature"}]})");
        // Each Source names a prefab file written above, so a new spawnable item needs its catalog
        // entry, its prefab and a line here.
        assets->Write("Objects/ItemObjectCollection.json", R"({"type": "GameObjectCollection", "gameObjects": [
            {"CodeName": "Bomb", "Source": "template:Bomb"}, {"CodeName": "Crate", "Source": "template:Crate"},
            {"CodeName": "Barrel", "Source": "template:Barrel"}, {"CodeName": "Torch", "Source": "template:Torch"},
            {"CodeName": "Lamp", "Source": "template:Lamp"}]})");
        for (const char* f : {"VFXCollection", "ObjectProjectileCollection"})
            assets->Write(std::string("Objects/") + f + ".json", R"({"type": "GameObjectCollection", "gameObjects": []})");
        for (const char* f : {"SpritesCollection", "SpritesCollectionIcon", "SpritesCollectionClothes"})
            assets->Write(std::string("Sprites/") + f + ".json", R"({"type": "SpriteCollection", "sprites": []})");
        // The root is switched before the two loads because they read from it; the managers come
        // last so that they start with the fixture's catalog already in place.
        Resources::SetRoot(assets->root());
        ProjectSettings::Load();
        ConfigManager::Instance().ReadAllConfigs();
        MakeManagers();

        SceneObject* battle = SceneObject::Create("Battle");
        battle->AddComponent<PoolManager>();
        bm = battle->AddComponent<BattleManager>();
        SceneObject* camObj = SceneObject::Create("Camera");
        camObj->transform()->SetPosition({0, 0, -10});
        bm->CamBattle = camObj->AddComponent<Camera>();
        touch = SceneObject::Create("TouchControl")->AddComponent<TouchManager>();
        touch->camBattle = bm->CamBattle;

        SceneObject* screenObj = Stretched("ScreenMain", gui->ScreenContainer->gameObject());
        menu = screenObj->AddComponent<ScreenMain>();
        menu->ScrollItem = MakeList("ScrollItem", screenObj, menu->parentListObj);
        menu->ScrollUnit = MakeList("ScrollUnit", screenObj, menu->parentListUnit);
        SceneObject* label = Stretched("Name", screenObj);
        menu->Name_Data = label->AddComponent<Text>();
        // The name has to match the AdCell prefab written above.
        menu->NativeAdObj.name = "AdCell";
        menu->ItemCoolDowns = {{"Bomb", 1}};
        // The lists, label, ad name and cooldown table are all assigned before this first frame,
        // so whatever the menu does in a frame finds them filled.
        Frames(1);
    }
    void TearDown() override {
        assets.reset();
        // The configuration manager is a singleton that outlives the test, so without the switch
        // and the second read later tests would see the six-item catalog.
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        ConfigManager::Instance().ReadAllConfigs();  // the shipped catalog again
        UiTest::TearDown();
    }

    // Binary mode keeps the copied bytes unchanged. A file that cannot be opened gives an empty
    // string rather than an error.
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Builds a scroll view with a Content child and hands that child back through `content`, which
    // is how the menu's parent fields get filled. The view is left inactive, so a list stays
    // hidden until something switches it on.
    static ScrollRect* MakeList(const std::string& name, SceneObject* parent, Ref<Transform>& content) {
        SceneObject* view = Stretched(name, parent);
        SceneObject* c = Stretched("Content", view);
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->content = c->GetComponent<RectTransform>();
        content = c->transform();
        view->SetActive(false);
        return scroll;
    }
    // Lists the buttons the menu itself keeps track of. A destroyed one becomes "<gone>" instead
    // of being dropped, so the other positions do not shift and a stale entry shows up in a
    // comparison.
    std::vector<std::string> Buttons() const {
        std::vector<std::string> out;
        for (auto& t : menu->dataTaps) out.push_back(t ? t->data.CodeName : "<gone>");
        return out;
    }
    // The content's children in order: item buttons by code name, ad cells by name.
    std::vector<std::string> Cells(Transform* content) const {
        std::vector<std::string> out;
        // Walks the scene hierarchy, not the menu's own list, so cells without a DataTap are seen
        // as well.
        for (Transform* t : content->children()) {
            auto* tap = t->gameObject()->GetComponent<DataTap>();
            out.push_back(tap ? tap->data.CodeName : t->gameObject()->name());
        }
        return out;
    }
    // Gives an empty string when nothing is selected.
    std::string Selected() const { return menu->CurrentDataSpawn() ? menu->CurrentDataSpawn()->CodeName : ""; }

    // Has to live as long as Resources points at its folder, which is why it is a member and not a
    // local of SetUp.
    std::unique_ptr<TempAssets> assets;
    BattleManager* bm = nullptr;
    TouchManager* touch = nullptr;
    ScreenMain* menu = nullptr;
};
