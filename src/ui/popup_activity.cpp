#include "ui/popup_activity.h"

#include "platform/widgets/image.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "pools/game_object_extension.h"
#include "registry/battle_manager.h"
#include "touch/touch_manager.h"
#include "ui/popup_activity_unit.h"
#include "units/unit.h"
#include "units/unit_hooks.h"

namespace {
void Show(Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
int closeListener = 0, selectListener = 0;
Ref<BattleManager> listenedBattle;
Ref<TouchManager> listenedTouch;
}  // namespace

void DespawnPanel(PopupActivity* panel) { GameObjectExtension::DespawnDelay(panel->gameObject(), PopupActivity::ReplacedLinger); }

void PopupActivity::ShowSliderWeght(bool isAct) { Show(sliderWeght.Get(), isAct); }

void PopupActivity::ShowResize(bool isAct) {
    isShowResize = isAct;
    Show(RectSize.Get(), isAct);
}

void PopupActivity::ClearAllSlider() {
    ShowSliderWeght(false);
    ShowResize(false);
}

void PopupActivity::ShowOn(SceneObject* button, bool on, Color onColor, Color offColor) {
    if (!button) return;
    if (UIImage* image = button->GetComponent<UIImage>()) image->color = on ? onColor : offColor;
}

void PopupActivity::ShowName(const std::string& name) {
    if (text) text->text = name;
}

void PopupActivity::Update() {
    // A target that went (despawned, pooled for reuse, dead) takes its panel with it.
    if (gameObject()->activeInHierarchy() && !TargetObject()) OnCloseBtnClick();
}

namespace ActivityPanels {

bool Open(SceneObject* root) {
    if (!root) {
        CloseAll(true);
        return false;
    }
    if (Unit* unit = root->GetComponent<Unit>()) {
        if (unit->isDeath || !unit->activityUnit) return false;
        return PopupActivityUnit::Create(unit->activityUnit.Get()) != nullptr;
    }
    return false;
}

void Deselect(SceneObject* root) {
    if (root && listenedTouch && listenedTouch->Hand().Selected() == root) listenedTouch->Hand().Select(nullptr);
}

void CloseAll(bool withMachine) {
    (void)withMachine;  // no machine panel in this build
    if (PopupActivityUnit::Instance) PopupActivityUnit::Instance->OnCloseBtnClick();
}

void Connect() {
    Disconnect();
    if (BattleManager* battle = BattleManager::Instance.Get()) {
        listenedBattle.Reset(battle);
        closeListener = battle->ClosePanels.AddListener([](bool withMachine) { CloseAll(withMachine); });
    }
    if (TouchManager* touch = TouchManager::Instance.Get()) {
        listenedTouch.Reset(touch);
        selectListener = touch->Hand().OnSelectionChanged.AddListener([](SceneObject* root) { Open(root); });
    }
    UnitHooks& hooks = UnitHooks::Get();
    hooks.ShownUnitPanel = []() -> Unit* { return PopupActivityUnit::ShownUnit(); };
    hooks.CloseUnitPanel = [] {
        if (PopupActivityUnit::Instance) PopupActivityUnit::Instance->OnCloseBtnClick();
    };
}

void Disconnect() {
    if (listenedBattle) listenedBattle->ClosePanels.RemoveListener(closeListener);
    if (listenedTouch) listenedTouch->Hand().OnSelectionChanged.RemoveListener(selectListener);
    listenedBattle.Reset();
    listenedTouch.Reset();
    UnitHooks& hooks = UnitHooks::Get();
    hooks.ShownUnitPanel = nullptr;
    hooks.CloseUnitPanel = nullptr;
}

}  // namespace ActivityPanels

REFLECT(PopupActivity, PopupBase, FIELD(text), FIELD(sliderWeght), FIELD(sliderX), FIELD(sliderY), FIELD(RectSize),
        FIELD(isShowResize), METHOD(ClearAllSlider), METHOD(SetPos), METHOD(ClickAds))
