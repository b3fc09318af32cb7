#pragma once
// Every dialog is a popup: a template under "Prefabs/Popups/" made on demand under the one
// manager, shown over the screens and closed by destroying it. The manager keeps the shown popups
// in the order they were shown and a back stack, and hands the device's back action (Escape on
// desktop) to the popup on top of that stack.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/template.h"
#include "platform/scene/object.h"
#include "util/manager_instance.h"

class PopupBase;

class PopupManager : public Component {
public:
    // The registered manager (the first to wake), or null: a lookup never makes one.
    static PopupManager* Instance() { return instance.Get(); }
    // The registered manager, or a new one on an object of its own: opening a popup always finds
    // a manager to hold it.
    static PopupManager& GetOrCreate() { return *instance.GetOrCreate("PopupManager"); }

    static inline const Vector3 POPUP_DEFAULT_POSITION{0, 0, 0};

    std::vector<Ref<PopupBase>> activePopups;    // shown, in the order they were shown
    std::vector<Ref<PopupBase>> backStackPopups;  // a stack: the back is its top
    std::map<std::string, std::shared_ptr<Template>> popupsPref;  // null: not found, asked again
    std::map<std::string, Ref<SceneObject>> popupsCache;          // hidden instances kept for reuse

    // A popup instance under the manager: a cached one, or a new one from the template (always new
    // with isMultiInstance). Null when there is no such template.
    SceneObject* GetPopup(const std::string& popupName, bool useDefaultPos, Vector3 pos, bool isMultiInstance,
                          bool shouldActive);
    std::shared_ptr<Template> GetPopupPref(const std::string& popupName);

    // Closes every shown popup, the most recent first.
    void CloseAll();
    // Destroys every popup instance at once.
    void ClearAll();
    void OnBackBtnClick();
    bool HaveBackStackPopup() const { return !backStackPopups.empty(); }
    // The shown popups that keep touches off the battle.
    int BattleTouchBlockers() const;

    void OnShowPopup(PopupBase* popup);
    void OnHidePopup(PopupBase* popup);
    void OnCreatePopup(PopupBase*) {}
    void RemovePopup(PopupBase* popup);

    // Hides every shown popup and keeps it for GetPopup; ShowAllCachedPopups brings them back.
    void HideAndCacheAllPreviousPopup();
    void ShowAllCachedPopups();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline FirstInstance<PopupManager> instance;
};
