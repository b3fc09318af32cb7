#pragma once
// The process-lifetime owner of the interface: screens under one container, scene switches
// between the battle and the Creator, pause and resume, the pointer-over-interface question,
// lookups in the shared resource collections, and the texture and sprite caches of custom units.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pools/resource_collections.h"
#include "core/game_enums.h"
#include "core/game_hooks.h"
#include "core/texture_save.h"
#include "platform/render/sprite.h"
#include "platform/scene/reflect.h"
#include "util/manager_instance.h"

class ScreenBase;

class GUIManager : public Component {
public:
    // The registered manager (the first to wake), or null: a lookup never makes one.
    static GUIManager* Instance() { return instance.Get(); }

    // The seven collections, read when the manager registers; the names below are views of them.
    ResourceCollections collections;
    SpriteCollection& spriteCollectionAll = collections.sprites;
    SpriteCollection& spriteCollectionIcon = collections.icons;
    SpriteCollection& spriteCollectionClothes = collections.clothes;
    GameObjectCollection& ObjCollection = collections.general;
    GameObjectCollection& ObjCollectionVFX = collections.vfx;
    GameObjectCollection& ObjCollectionItem = collections.items;
    GameObjectCollection& ObjCollectionProjectile = collections.projectiles;

    // Pictures of custom units by key ("Icon" + mod id, body-part code name + mod id).
    std::map<std::string, std::shared_ptr<Texture>> Texture2DModCache;
    // Pixels all custom-unit pictures may take together (128 MB of RGBA); a picture beyond it is
    // left out with a warning naming it.
    int64_t modPictureBudget = 32 * 1024 * 1024;
    std::map<std::string, SpritePtr> SpriteModCache;

    bool IsUpdateVailable = false;
    // News of an update that came during start-up, kept for the first main menu: opened at once,
    // the popup would sit under the start-up popups.
    bool updateNewsWaiting = false;
    Ref<Transform> ScreenContainer;
    std::map<std::string, Ref<ScreenBase>> screens;

    const std::string& CurrentScreen() const { return currentScreen_; }
    const std::string& LastScreen() const { return lastScreen_; }

    // NONE: the general sprites; ICON, CLOTHES: their collection, then the general one.
    SpritePtr GetResourceSprite(const std::string& codeName, TypeResourceSprite type) const;
    // VFX, PROJECTILE, ITEM: their collection, then the general one; NONE: the general one only.
    std::shared_ptr<Template> GetResourceObj(const std::string& codeName, TypeResourceObj type) const;

    std::shared_ptr<Texture> GetTexture2D(const std::string& key) const;
    // The cached texture, else the saved picture decoded and cached with its sprite; null when the
    // record holds no picture.
    std::shared_ptr<Texture> GetOrCreateTexture2D(const std::string& key, const TextureSave& texture);
    void AddOrChangeTexture2DModCache(const std::string& key, std::shared_ptr<Texture> texture);
    void AddOrChangeSpriteCache(const std::string& key, SpritePtr sprite);
    // After the Creator saved a picture: a key seen before gets texture and sprite replaced, a new
    // key only its texture (the sprite is made on first use).
    void AddOrChangeTexture2DModCacheAfterSave(const std::string& key, const TextureSave& texture);
    // The cached sprite, else one made from the cached texture; null when neither is cached.
    SpritePtr GetOrCreateSpriteMod(const std::string& key);

    // Shows the named screen (loading it on first use) and hides the one shown before, unless it is
    // the same; OnActive runs either way, then onScreenActive. Null when the screen cannot load.
    ScreenBase* SetScreen(const std::string& screen_name, const std::function<void()>& onScreenActive = nullptr);
    // "Prefabs/UI/Screens/Screen" + name under the container; null without the template or a screen.
    ScreenBase* LoadScreen(const std::string& screen_name);
    void ClearScreen();

    void GoToMain(bool isCurrent);
    void GoToCreator();
    void GotoBattle(const std::string& MapName);
    void PauseGame();
    void ResumeGame();
    bool IsPointerOverGameObject() const { return IsPointerOverUIObject(); }
    // A ray through the interface at the pointer (the first touch) hits something on layer 5.
    bool IsPointerOverUIObject() const;
    // A timed package changed state: the open menu and bundle popups hear it.
    void UpdateTimePackage(const std::string& codename, BundlState bundlState);

    // Below five integer digits the number as it is, else thousands with one decimal and "K".
    static std::string FormatNumber(float n);
    static std::string AlphabetForFormatNumber(float n);

    // Back to the main menu over the battle scene: from the pause popup and the Creator.
    void GoToLoading();
    // Hooks kept for controls that bind them; they do nothing yet.
    void StartMission() {}
    void RestartGame() {}
    void OnGoToBattle() {}
    void OnGoToMainScreen() {}
    void SetBgMenu(bool) {}
    void UpdateUIValid();

    // What the interface shows, for the state dump.
    Json DumpState() const;
    // Shows a notice of the game shell (a recovered record, failing saves, a broken table).
    void ShowNotice(const Notice& notice);
    static constexpr float NoticeSeconds = 6;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline FirstInstance<GUIManager> instance;
    // Hides the shown screen (its OnDeactive runs); nothing is shown afterwards.
    void HideCurrentScreen();
    std::shared_ptr<Texture> DecodePicture(const std::string& key, const TextureSave& texture);
    int64_t modPicturePixels_ = 0;  // decoded so far against modPictureBudget
    std::string currentScreen_, lastScreen_;
    std::vector<std::string> notices_;  // every notice shown this run, for the state dump
};
