#pragma once
// One item button of the menu (template "ItemContentFeature"): the item's icon, a new-item mark,
// the lock and count overlay and a cooldown fill. Tapping it selects the item. Buttons come from
// and go back to a pool as lists are rebuilt, so a button drops what it listened to when it goes.
#include <string>

#include "core/data_mod.h"
#include "core/game_enums.h"
#include "platform/time/routine.h"
#include "pools/pool_object.h"
#include "touch/data_spawn.h"

class UIImage;
class PackageItem;

class DataTap : public Component, public IPoolObject {
public:
    Ref<UIImage> Icon;
    Ref<SceneObject> itemSelectImg;
    Ref<SceneObject> newIcon;
    Ref<PackageItem> packageItem;
    bool IsLock = false;
    DataSpawn data;
    bool hasData = false;
    bool IsLimit = false;
    int ItemAmount = 0;
    std::string _codeNameItemSave;  // stored-settings key of the count
    Ref<UIImage> ImageCoolDownFill;

    const DataSpawn& Data() const { return data; }
    void Create(const std::string& codeName, ControlType controlType, TabType tabType, bool isNew, bool isPackageItem,
                float timeBattle, bool LimitItem);
    // The button's click: selects the item and reports the choice, or offers to unlock it while
    // it is locked.
    void OnClick();
    // The same without the report (the menu's own first choice); false when nothing was selected.
    bool Choose();
    // A custom unit's button: its template spawns, dressed as the mod, with the mod's icon.
    void CreateMod(const DataMod& mod, TabType tabType);
    void SetData();
    void Selection();
    void UnSelection();
    void UpdateItemTotal();
    void DisableUnlock();
    void EndTimeCountDown();
    void OnRewardedAdReceivedRewardEvent();
    // The fill runs down over total seconds; a new start replaces a running one.
    void StartCoolDown(float total);
    float CoolDownFill() const;
    // Locked now (and not unlocked since).
    bool Locked() const;

    void OnSpawn() override {}
    void OnDespawn() override;
    void OnCreated() override {}

private:
    Routine Cooldown(float total);
    void Forget();
    RoutineHandle coolDown_;
    int endListener_ = 0;
};
