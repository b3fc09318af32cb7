/*
 * Runs the interface: it answers sprite and template lookups, caches the pictures of custom units,
 * and switches screens together with scenes and the time scale. Awake claims the single instance,
 * loads the resource collections and then fills the hooks through which the game and the ads reach
 * the interface; OnDestroy takes these back. Navigation goes through SetScreen, which loads a
 * screen when none is held under its name and otherwise reuses it. The texture and sprite caches
 * use the same keys, so a sprite can be made later from a texture already held.
 */
#include "ui/gui_manager.h"

#include <cmath>
#include <limits>
#include <fmt/format.h>

#include "core/game_hooks.h"
#include "core/game_manager.h"
#include "platform/assets/resources.h"
#include "platform/base/log.h"
#include "platform/runtime/state_dump.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/widgets/event_system.h"
#include "services/ads_hooks.h"
#include "services/tracking_manager.h"
#include "ui/gui_extensions.h"
#include "ui/popup_base.h"
#include "ui/popup_loading.h"
#include "ui/popup_manager.h"
#include "ui/popup_bundle_in_game.h"
#include "ui/popup_menu.h"
#include "ui/popup_consent.h"
#include "ui/popup_message.h"
#include "ui/popup_show_inter.h"
#include "ui/popup_test_ad.h"
#include "ui/popup_update_app.h"
#include "ui/screen_base.h"

namespace {
const char* kDumpSection = "interface";
const char* kScreenPath = "Prefabs/UI/Screens/Screen";
}  // namespace

void GUIManager::Awake() {
    // The first manager keeps its screens and caches.
    if (!instance.Claim(this)) return;
    // The manager has to outlive the scene loads it starts itself, or the screens and caches would
    // be lost on the way.
    DontDestroyOnLoad(gameObject());
    collections = ResourceCollections::Load();
    // This hands out the address of a member, so OnDestroy must withdraw it before the object is
    // gone.
    ResourceCollections::SetCurrent(&collections);

    // The hooks reach the manager through instance and do not capture this, so none of them holds
    // a pointer to a destroyed manager.
    GameHooks& hooks = GameHooks::Get();
    hooks.setUpdateAvailable = [](bool available) {
        if (instance) instance->IsUpdateVailable = available;
    };
    hooks.openUpdatePopup = [] {
        // While the loading popup is up the request is only noted in updateNewsWaiting; otherwise
        // the update popup opens at once.
        if (PopupLoading::Instance && instance) instance->updateNewsWaiting = true;
        else PopupUpdateApp::Create();
    };
    hooks.prepareTexture = [](const std::string& key, const TextureSave& picture) {
        // A part without a photo keeps the template's look: nothing to prepare.
        if (instance && picture.HasPicture()) instance->GetOrCreateTexture2D(key, picture);
    };
    hooks.updateTimePackage = [](const std::string& codeName, BundlState state) {
        if (instance) instance->UpdateTimePackage(codeName, state);
    };
    hooks.showNotice = [](const Notice& notice) {
        if (instance) instance->ShowNotice(notice);
    };
    // Shows the notices that were waiting in GameHooks. The hook is already set here, so later
    // ones come straight to ShowNotice.
    for (const Notice& notice : GameHooks::TakePending()) ShowNotice(notice);
    AdsHooks& ads = AdsHooks::Get();
    ads.openShowInter = [] { PopupShowInter::Create(); };
    ads.askConsent = [](std::function<void(bool)> answered) { PopupConsent::Ask(std::move(answered)); };
    ads.presentTestAd = [](FullScreenKind kind, std::function<void(bool)> closed) {
        PopupTestAd::Create(kind, std::move(closed));
    };
    StateDump::AddSection(kDumpSection, [] { return instance ? instance->DumpState() : Json(); });
}

void GUIManager::ShowNotice(const Notice& notice) {
    Log::Info("notice: " + notice.text);
    // The text is kept after its popup has gone, so DumpState can still list it.
    notices_.push_back(notice.text);
    // A fatal notice stays: the game goes no further.
    PopupMessage::Create(notice.text, notice.fatal ? Color::red() : Color::white(),
                         notice.fatal ? std::numeric_limits<float>::max() : NoticeSeconds);
}

void GUIManager::OnDestroy() {
    // A manager that lost the claim in Awake ends here too, and it must not clear the hooks that
    // the first one set.
    if (instance != this) return;
    instance.Release(this);
    // Withdrawn only while it still points at this manager's collections, so a set put in place by
    // someone else stays.
    if (ResourceCollections::Current() == &collections) ResourceCollections::SetCurrent(nullptr);
    GameHooks& hooks = GameHooks::Get();
    hooks.setUpdateAvailable = nullptr;
    hooks.openUpdatePopup = nullptr;
    hooks.prepareTexture = nullptr;
    hooks.updateTimePackage = nullptr;
    hooks.showNotice = nullptr;
    AdsHooks& ads = AdsHooks::Get();
    ads.openShowInter = nullptr;
    ads.askConsent = nullptr;
    ads.presentTestAd = nullptr;
    StateDump::RemoveSection(kDumpSection);
}

// ---- lookups ----

SpritePtr GUIManager::GetResourceSprite(const std::string& codeName, TypeResourceSprite type) const {
    return collections.GetResourceSprite(codeName, type);
}

std::shared_ptr<Template> GUIManager::GetResourceObj(const std::string& codeName, TypeResourceObj type) const {
    return collections.GetResourceObj(codeName, type);
}

// ---- pictures of custom units ----

std::shared_ptr<Texture> GUIManager::GetTexture2D(const std::string& key) const {
    auto it = Texture2DModCache.find(key);
    return it == Texture2DModCache.end() ? nullptr : it->second;
}

// Returns null when the picture is missing or larger than what is left of the budget. The key
// serves only to name the picture in the warning.
std::shared_ptr<Texture> GUIManager::DecodePicture(const std::string& key, const TextureSave& texture) {
    // The custom units' pictures share one budget, so a record full of huge pictures cannot take
    // the device's memory at start.
    std::optional<Image> image = texture.Decode(modPictureBudget - modPicturePixels_);
    if (!image) {
        Log::Warningf("the saved picture '{}' is left out: it holds no picture, or the custom units' pictures "
                      "would take more than {} pixels",
                      key, modPictureBudget);
        return nullptr;
    }
    // Widening to 64 bits before the multiplication keeps a large picture from overflowing the
    // count. A 64 by 64 picture uses up 4096 pixels of the budget.
    modPicturePixels_ += int64_t(image->width) * image->height;
    return GUIExtensions::PictureTexture(std::move(*image));
}

std::shared_ptr<Texture> GUIManager::GetOrCreateTexture2D(const std::string& key, const TextureSave& texture) {
    // A cached key wins and the given picture is not looked at, so a changed picture has to come
    // in through AddOrChangeTexture2DModCacheAfterSave. A failed decode is not remembered, and the
    // next call tries again.
    if (auto cached = GetTexture2D(key)) return cached;
    std::shared_ptr<Texture> t = DecodePicture(key, texture);
    if (t) AddOrChangeTexture2DModCache(key, t);
    return t;
}

void GUIManager::AddOrChangeTexture2DModCache(const std::string& key, std::shared_ptr<Texture> texture) {
    // The texture is copied here and moved on the next line; in the other order the cache would
    // receive an empty pointer.
    Texture2DModCache[key] = texture;
    SpriteModCache[key] = Sprite::FromTexture(std::move(texture));
}

void GUIManager::AddOrChangeSpriteCache(const std::string& key, SpritePtr sprite) { SpriteModCache[key] = std::move(sprite); }

void GUIManager::AddOrChangeTexture2DModCacheAfterSave(const std::string& key, const TextureSave& texture) {
    std::shared_ptr<Texture> t = DecodePicture(key, texture);
    // A picture that cannot be decoded leaves the cached one in use.
    if (!t) return;
    // With a texture already under the key, its sprite is renewed along with it. Otherwise only
    // the texture is stored, and GetOrCreateSpriteMod makes a sprite when one is asked for.
    if (Texture2DModCache.count(key)) AddOrChangeTexture2DModCache(key, std::move(t));
    else Texture2DModCache[key] = std::move(t);
}

// Nothing is decoded here: without a cached sprite or texture the result is null, so
// GetOrCreateTexture2D has to come first for a new key.
SpritePtr GUIManager::GetOrCreateSpriteMod(const std::string& key) {
    if (auto it = SpriteModCache.find(key); it != SpriteModCache.end()) return it->second;
    std::shared_ptr<Texture> t = GetTexture2D(key);
    if (!t) return nullptr;
    SpritePtr s = Sprite::FromTexture(std::move(t));
    SpriteModCache[key] = s;
    return s;
}

// ---- screens ----

ScreenBase* GUIManager::LoadScreen(const std::string& screen_name) {
    // The name "Main" gives Prefabs/UI/Screens/ScreenMain. The existence check adds the .json
    // ending, while Load takes the path without it.
    const std::string path = kScreenPath + screen_name;
    if (!Resources::Exists(path + ".json")) {
        Log::Warning("no screen template " + path);
        return nullptr;
    }
    SceneObject* go = Template::Load(path)->Instantiate(ScreenContainer.Get());
    go->transform()->SetLocalScale({1, 1, 1});
    auto* screen = go->GetComponent<ScreenBase>();
    if (!screen) {
        Log::Warning(path + " has no screen component");
        return nullptr;
    }
    screens[screen_name] = Ref<ScreenBase>(screen);
    return screen;
}

// Asking for the screen already shown skips the hiding and showing but still calls OnActive and
// the callback, so it works as a refresh. The new screen is found or loaded before the old one is
// touched.
ScreenBase* GUIManager::SetScreen(const std::string& screen_name, const std::function<void()>& onScreenActive) {
    auto it = screens.find(screen_name);
    ScreenBase* screen = it != screens.end() ? it->second.Get() : nullptr;
    if (!screen) screen = LoadScreen(screen_name);
    // Without a screen to show the one shown stays.
    if (!screen) return nullptr;
    if (screen_name != currentScreen_) {
        // The old name is saved first because HideCurrentScreen clears it; for the same reason the
        // new name is set only after that call.
        lastScreen_ = currentScreen_;
        HideCurrentScreen();
        currentScreen_ = screen_name;
        if (!screen->gameObject()->activeSelf()) screen->gameObject()->SetActive(true);
    }
    screen->OnActive();
    if (onScreenActive) onScreenActive();
    return screen;
}

void GUIManager::HideCurrentScreen() {
    if (auto old = screens.find(currentScreen_); !currentScreen_.empty() && old != screens.end() && old->second) {
        // OnDeactive runs while the screen's object is still active, so the screen can finish its
        // work before it is switched off.
        old->second->OnDeactive();
        old->second->gameObject()->SetActive(false);
    }
    currentScreen_.clear();
}

void GUIManager::ClearScreen() {
    GUIExtensions::DestroyChildren(ScreenContainer.Get());
    // The destroyed screens last until the end of the frame, so the map is emptied at once to make
    // the next SetScreen load a fresh one.
    screens.clear();
}

// ---- scenes and time ----

namespace {
// A battle's totals are reported once, when the player leaves it.
void ReportBattleEnd() {
    TrackingManager* tm = TrackingManager::Instance.Get();
    if (!tm || !tm->isStartBattle) return;
    tm->TrackingEndBattle();
    // Clearing the flag makes a second call do nothing until another battle sets it.
    tm->isStartBattle = false;
}
}  // namespace

void GUIManager::GoToMain(bool isCurrent) {
    if (isCurrent) World::Get().LoadScene("MenuCurrent");
    SetScreen("Main");
    // Undoes a pause, which leaves the scale at 0 and would carry over to the main screen.
    Time::timeScale = 1;
}

void GUIManager::GoToCreator() {
    ReportBattleEnd();
    TrackingManager::TrackingCreator();
    World::Get().LoadScene("CreatorScene");
    SetScreen("Creator");
    Time::timeScale = 1;
}

void GUIManager::GotoBattle(const std::string& MapName) {
    SetScreen("Main");
    Time::timeScale = 1;
    // The key is saved only for a map not yet reported as finished, so going there again writes
    // nothing here.
    if (!GameManager::IsFinishGoMap(MapName)) GameManager::SaveKeyGoMap(MapName);
    if (TrackingManager* tm = TrackingManager::Instance.Get()) tm->ClearTrackingBeginBattle();
}

void GUIManager::GoToLoading() {
    ReportBattleEnd();
    World& w = World::Get();
    // The scene is loaded only when it is not the active one, so coming here from DemoScene itself
    // does not restart it.
    if (!w.activeScene() || w.activeScene()->name() != "DemoScene") w.LoadScene("DemoScene");
    // With no screen shown lastScreen_ keeps its value, so calling this twice in a row does not
    // wipe it.
    if (!currentScreen_.empty()) lastScreen_ = currentScreen_;
    HideCurrentScreen();
    Time::timeScale = 1;
    PopupMenu::Create();
}

void GUIManager::PauseGame() { Time::timeScale = 0; }

void GUIManager::ResumeGame() { Time::timeScale = 1; }

bool GUIManager::IsPointerOverUIObject() const { return EventSystem::IsPointerOverUI(); }

void GUIManager::UpdateTimePackage(const std::string& codename, BundlState bundlState) {
    // Either popup may be closed; one that is not there is passed over.
    if (PopupMenu::instance) PopupMenu::instance->UpdateBundleMenu(codename, bundlState);
    if (PopupBundleInGame::instance) PopupBundleInGame::instance->UpdateBundleInGame(codename, bundlState);
}

void GUIManager::UpdateUIValid() {
    if (auto it = screens.find("Main"); it != screens.end() && it->second) it->second->OnUpdateValid();
}

// Up to four whole digits are printed as they are and longer numbers in thousands: 9999 stays
// 9999, while 12345 becomes 12.3K. For 0 the logarithm is minus infinity, which is below 5, so it
// prints as 0.
std::string GUIManager::FormatNumber(float n) {
    // Digits of the magnitude, so 0 and negative numbers follow the same rule.
    if (std::floor(std::log10(std::fabs(n)) + 1) < 5) return fmt::format("{}", n);
    return AlphabetForFormatNumber(n);
}

std::string GUIManager::AlphabetForFormatNumber(float n) { return fmt::format("{:.1f}K", n / 1000); }

Json GUIManager::DumpState() const {
    // The shown screens are read from the scene objects and not from currentScreen_, so the dump
    // tells when the two differ.
    Json shown = Json::array();
    for (auto& [name, screen] : screens)
        if (screen && screen->gameObject()->activeInHierarchy()) shown.push_back(name);
    Json j{{"currentScreen", currentScreen_}, {"lastScreen", lastScreen_}, {"shownScreens", shown},
           {"timeScale", Time::timeScale}};
    Json popups = Json::array(), back = Json::array();
    if (PopupManager* m = PopupManager::Instance()) {
        for (auto& p : m->activePopups)
            if (p) popups.push_back(p->gameObject()->name());
        for (auto& p : m->backStackPopups)
            if (p) back.push_back(p->gameObject()->name());
    }
    j["popups"] = popups;
    j["backStack"] = back;
    j["notices"] = notices_;
    return j;
}

REFLECT(GUIManager, Component, FIELD(IsUpdateVailable), FIELD(ScreenContainer), METHOD(GoToMain), METHOD(GoToCreator),
        METHOD(GotoBattle), METHOD(PauseGame), METHOD(ResumeGame), METHOD(GoToLoading), METHOD(StartMission),
        METHOD(RestartGame), METHOD(OnGoToBattle), METHOD(OnGoToMainScreen), METHOD(SetBgMenu),
        METHOD(UpdateUIValid), METHOD(ClearScreen))
