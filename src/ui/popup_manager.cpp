/*
 * Makes popups from templates, tracks the shown ones and routes the back action. The lists are fed
 * by the popups themselves: PopupBase calls OnShowPopup and OnHidePopup from OnEnable and
 * OnDisable, so activating or deactivating an object is what changes them. Hidden instances wait
 * in popupsCache until GetPopup or ShowAllCachedPopups takes them out. Because hiding a popup
 * edits activePopups, loops that hide popups work on a copy or check the index again.
 */
#include "ui/popup_manager.h"

#include <algorithm>

#include "core/game_hooks.h"
#include "platform/assets/resources.h"
#include "platform/input/input.h"
#include "platform/widgets/rect_transform.h"
#include "ui/popup_base.h"

void PopupManager::Awake() {
    // A manager that fails to claim the slot stops here and leaves the registered one's hook
    // alone; OnDestroy makes the same distinction.
    if (!instance.Claim(this)) return;
    // The hook captures no pointer and looks the manager up at each call, so it answers false when
    // none is registered.
    GameHooks::Get().battleTouchesBlocked = [] { return instance && instance->BattleTouchBlockers() > 0; };
}

void PopupManager::OnDestroy() {
    if (instance != this) return;
    instance.Release(this);
    GameHooks::Get().battleTouchesBlocked = nullptr;
}

int PopupManager::BattleTouchBlockers() const {
    // Counted from the shown list, which every way of closing leaves, so no count can drift.
    int n = 0;
    for (const Ref<PopupBase>& p : activePopups)
        if (p && p->blocksBattleTouches && p->gameObject()->activeInHierarchy()) n++;
    return n;
}

void PopupManager::Update() {
    // The device's back action.
    if (Input::GetKeyDown("Escape")) OnBackBtnClick();
}

std::shared_ptr<Template> PopupManager::GetPopupPref(const std::string& popupName) {
    if (auto it = popupsPref.find(popupName); it != popupsPref.end() && it->second) return it->second;
    const std::string path = "Prefabs/Popups/" + popupName;
    std::shared_ptr<Template> t = Resources::Exists(path + ".json") ? Template::Load(path) : nullptr;
    popupsPref[popupName] = t;
    return t;
}

SceneObject* PopupManager::GetPopup(const std::string& popupName, bool useDefaultPos, Vector3 pos,
                                    bool isMultiInstance, bool shouldActive) {
    // Has to match the key written by HideAndCacheAllPreviousPopup: "PopupMenu" is kept as
    // "PopupMenu(Clone)".
    const std::string key = popupName + "(Clone)";
    SceneObject* go = nullptr;
    auto cached = popupsCache.find(key);
    if (!isMultiInstance && cached != popupsCache.end()) {
        // A cached instance goes back into use once; one destroyed meanwhile is replaced.
        go = cached->second.Get();
        popupsCache.erase(cached);
    }
    if (!go) {
        std::shared_ptr<Template> prefab = GetPopupPref(popupName);
        if (!prefab) return nullptr;
        go = prefab->Instantiate(transform());
        // Recorded here because caching builds its key from templateName; without it a hidden
        // instance could not be found again by name.
        if (auto* p = go->GetComponent<PopupBase>()) p->templateName = popupName;
    }
    // For a cached instance this runs OnEnable, which puts it back at the end of the shown list.
    if (shouldActive) go->SetActive(true);
    if (useDefaultPos) pos = POPUP_DEFAULT_POSITION;
    go->transform()->SetLocalPosition(pos);
    if (auto* r = go->GetComponent<RectTransform>()) r->anchoredPosition = {};
    return go;
}

void PopupManager::CloseAll() {
    // Closing may remove popups (and open others), so the length is read again at every step.
    for (int i = int(activePopups.size()) - 1; i >= 0; i--) {
        // If closing index 4 of five leaves only two popups, indexes 3 and 2 are passed over and
        // the loop goes on at 1.
        if (i >= int(activePopups.size())) continue;
        if (PopupBase* p = activePopups[size_t(i)].Get()) p->OnCloseBtnClick();
    }
}

void PopupManager::ClearAll() {
    // Collected first, because deactivating a child runs its OnDisable and close listeners, which
    // could change the children during the walk.
    std::vector<Ref<SceneObject>> children;
    for (Transform* c : transform()->children()) children.emplace_back(c->gameObject());
    for (auto& c : children)
        if (c) {
            // OnCleanUp is not called on this path, unlike in CloseAll; a shown popup still runs
            // OnDisable and so fires onPopupClosed.
            c->SetActive(false);
            Destroy(c.Get());
        }
    activePopups.clear();
}

void PopupManager::OnBackBtnClick() {
    // Dropping dead references first ensures that back() below is a live popup.
    std::erase_if(backStackPopups, [](const Ref<PopupBase>& p) { return !p; });
    // Only the top popup is asked, so a modal one there absorbs the press and those beneath it
    // stay open.
    if (!backStackPopups.empty()) backStackPopups.back()->OnBackBtnClick();
}

void PopupManager::OnShowPopup(PopupBase* popup) {
    if (std::find(activePopups.begin(), activePopups.end(), popup) == activePopups.end())
        activePopups.emplace_back(popup);
    // The shown list holds a popup once, while the stack gains an entry per showing, which
    // OnHidePopup takes off again.
    if (popup->addToBackStack) backStackPopups.emplace_back(popup);
}

void PopupManager::OnHidePopup(PopupBase* popup) {
    if (!popup) return;
    RemovePopup(popup);
    // Only its topmost place on the stack goes; the popups above it keep their order.
    auto it = std::find(backStackPopups.rbegin(), backStackPopups.rend(), popup);
    // Turns the reverse iterator into a forward one to the same element: for A in the stack A, B,
    // A the search stops at index 2, and that entry is erased.
    if (it != backStackPopups.rend()) backStackPopups.erase(std::next(it).base());
}

void PopupManager::RemovePopup(PopupBase* popup) {
    auto it = std::find(activePopups.begin(), activePopups.end(), popup);
    if (it != activePopups.end()) activePopups.erase(it);
}

void PopupManager::HideAndCacheAllPreviousPopup() {
    // A copy, because each SetActive(false) below removes its popup from activePopups through
    // OnDisable.
    const std::vector<Ref<PopupBase>> shown = activePopups;
    for (auto& p : shown) {
        if (!p || !p->gameObject()->activeSelf()) continue;
        SceneObject* go = p->gameObject();
        // Kept under the key GetPopup looks for, so the next request reuses it.
        popupsCache[p->templateName + "(Clone)"] = Ref<SceneObject>(go);
        go->SetActive(false);
    }
}

void PopupManager::ShowAllCachedPopups() {
    // The map is walked in key order, so PopupGift returns before PopupMenu whichever was shown
    // first, and they rejoin the lists in that order.
    for (auto& [key, go] : popupsCache)
        if (go) go->SetActive(true);
    popupsCache.clear();
}

REFLECT(PopupManager, Component, METHOD(CloseAll), METHOD(ClearAll), METHOD(OnBackBtnClick),
        METHOD(HideAndCacheAllPreviousPopup), METHOD(ShowAllCachedPopups))
