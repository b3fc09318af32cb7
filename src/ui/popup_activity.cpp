/*
 * Ties a panel to the thing the player selected. PopupActivity holds that target, checks every
 * frame that it is still the same one, closes when it is not, and runs the weight and size
 * sliders. ActivityPanels picks the panel class from the target's components and closes the panels
 * of other classes. Connect hooks this to the touch hand's selection and the battle's close event,
 * and Disconnect undoes it through the listener ids and references kept at file level.
 */
#include "ui/popup_activity.h"

#include <algorithm>
#include <cmath>

#include "items/activity_driving.h"
#include "items/activity_item.h"
#include "items/activity_object.h"
#include "items/machines/machine_controller.h"
#include "platform/render/camera.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "pools/base_item_controller.h"
#include "pools/game_object_extension.h"
#include "pools/spawn_hooks.h"
#include "registry/battle_manager.h"
#include "touch/touch_manager.h"
#include "ui/popup_activity_item.h"
#include "ui/popup_activity_machine.h"
#include "ui/popup_activity_object.h"
#include "ui/popup_activity_unit.h"
#include "ui/popup_avtivity_driving.h"
#include "units/unit.h"
#include "units/unit_hooks.h"
#include "util/spawn_scale.h"

namespace {
void Show(Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
// Which spawn of its pooled instance a thing is (0 for things made outside the pools).
int SpawnSerial(const SceneObject* root) {
    const auto* thing = root ? root->GetComponent<BaseItemController>() : nullptr;
    return thing ? thing->spawnSerial : 0;
}
// closeListener belongs to listenedBattle and selectListener to listenedTouch; an id is used only
// while its reference is set.
int closeListener = 0, selectListener = 0;
Ref<BattleManager> listenedBattle;
Ref<TouchManager> listenedTouch;
}  // namespace

void DespawnPanel(PopupActivity* panel) { GameObjectExtension::DespawnDelay(panel->gameObject(), PopupActivity::ReplacedLinger); }

void PopupActivity::Awake() {
    PopupBase::Awake();
    // An authored area is kept; otherwise the panel's own rectangle is the area PlaceSize keeps
    // the size panel inside.
    if (!RectParentCanvas) RectParentCanvas.Reset(GetComponent<RectTransform>());
}

void PopupActivity::Hold(SceneObject* root) {
    root_.Reset(root);
    // Pools reuse scene objects, so the pointer alone would still match after the thing was
    // despawned and spawned again as another.
    serial_ = SpawnSerial(root);
    if (auto* r = GetComponent<RectTransform>()) ParentCanvas.Reset(r->canvas());
}

// Null as soon as one check fails: held at serial 3 and now read as 4, the object is in another
// life although the pointer still resolves.
SceneObject* PopupActivity::TargetObject() const {
    SceneObject* root = root_.Get();
    if (!root || !root->activeInHierarchy() || !Alive() || SpawnSerial(root) != serial_) return nullptr;
    return root;
}

// Uses root_ rather than TargetObject(), so a target that is already dead or inactive is
// deselected as well.
void PopupActivity::OnCleanUp() { ActivityPanels::Deselect(root_.Get()); }

void PopupActivity::ShowSliderWeght(bool isAct) { Show(sliderWeght.Get(), isAct); }

void PopupActivity::ShowResize(bool isAct) {
    isShowResize = isAct;
    Show(RectSize.Get(), isAct);
    // Shown: over the target at once, wherever the last showing left it.
    if (isAct) PlaceSize(true);
}

void PopupActivity::ClearAllSlider() {
    ShowSliderWeght(false);
    ShowResize(false);
}

// Repairs the range before the slider gets it: a min that is not finite or lies under MinWeight
// becomes MinWeight, and a max under min becomes min. With MinWeight at most 5, a range of 5 to 2
// turns into 5 to 5.
void PopupActivity::OpenWeight(float value, float min, float max) {
    Slider* s = sliderWeght.Get();
    if (!s) return;
    if (!std::isfinite(min) || min < MinWeight) min = MinWeight;
    if (!std::isfinite(max) || max < min) max = min;
    s->minValue = min;
    s->maxValue = max;
    // Set without notifying, so opening the panel does not count as the player moving the slider.
    s->SetValueWithoutNotify(std::isfinite(value) ? value : min);
    ShowSliderWeght(true);
}

void PopupActivity::ClickResize() {
    // Both sliders close before the target is looked up, so without a size target neither is left
    // showing.
    ClearAllSlider();
    Transform* t = SizeTarget();
    if (!t) return;
    Vector3 s = t->localScale();
    // Only raises an authored minimum that is lower than SpawnScale::Min; a higher one stays.
    for (Slider* slider : {sliderX.Get(), sliderY.Get()})
        if (slider) slider->minValue = std::max(slider->minValue, SpawnScale::Min);
    // A mirrored thing has a negative scale; the sliders show the magnitude and ResizeFromSlider
    // puts the sign back.
    if (sliderX) sliderX->SetValueWithoutNotify(std::fabs(s.x));
    if (sliderY) sliderY->SetValueWithoutNotify(std::fabs(s.y));
    ShowResize(true);
}

void PopupActivity::SetSizeX(float value) { ResizeFromSlider(value, true); }
void PopupActivity::SetSizeY(float value) { ResizeFromSlider(value, false); }

// With scale (-2, 3) and the X slider moved to 4, ApplySize gets (-4, 3). When UniformSize holds
// it gets (-4, 4), and the Y slider is set to 4 without notifying, so its own change does not come
// back here.
void PopupActivity::ResizeFromSlider(float value, bool xMoved) {
    Transform* t = SizeTarget();
    // Zero, negative and non-finite values are dropped, so a slider can neither flatten the target
    // nor flip it.
    if (!t || !std::isfinite(value) || value <= 0) return;
    Vector3 s = t->localScale();
    float x = std::fabs(s.x), y = std::fabs(s.y);
    if (UniformSize()) {
        x = y = value;
        if (Slider* other = xMoved ? sliderY.Get() : sliderX.Get()) other->SetValueWithoutNotify(value);
    } else {
        (xMoved ? x : y) = value;
    }
    ApplySize(s.x < 0 ? -x : x, s.y < 0 ? -y : y);
}

Vector3 PopupActivity::FollowPoint() const {
    Transform* t = SizeTarget();
    return t ? t->position() : Vector3{};
}

void PopupActivity::PlaceSize(bool always) {
    if (!isShowResize || !RectSize || !RectParentCanvas || !SizeTarget()) return;
    Vector3 p = FollowPoint();
    // lastPosResize is written only after a placement, so slow drift adds up until it passes
    // FollowStep.
    if (!always && Vector3::Distance(p, lastPosResize) <= FollowStep) return;
    Camera* cam = CallHook(SpawnHooks::Get().BattleCamera);
    if (!cam) cam = Camera::main();
    if (!cam) return;
    Vector3 screen = cam->WorldToScreenPoint(p);
    Vector2 local;
    if (!RectParentCanvas->ScreenToLocal({screen.x, screen.y}, local)) return;
    RectTransform* r = RectSize.Get();
    // Over the target; under it where there is no room above, and never off the screen's edge.
    Rect area = RectParentCanvas->rect(), own = r->rect();
    // Mirrors the panel to the other side of the point. If it spans 20 to 120 above a target at
    // 450 and the area ends at 500, the top would be 570; subtracting 140 puts it at 330 to 430,
    // 20 below the target.
    if (local.y + own.yMax() > area.yMax()) local.y -= own.yMin() + own.yMax();
    // For an area of -400 to 400 and a panel of -100 to 100, x stays within -300 to 300. The inner
    // max keeps the upper bound from falling under the lower one, which std::clamp forbids, when
    // the panel is wider than the area.
    local.x = std::clamp(local.x, area.xMin() - own.xMin(), std::max(area.xMin() - own.xMin(), area.xMax() - own.xMax()));
    local.y = std::clamp(local.y, area.yMin() - own.yMin(), std::max(area.yMin() - own.yMin(), area.yMax() - own.yMax()));
    // Moves by the difference, so the result does not depend on how the panel is anchored.
    r->anchoredPosition += local - r->PositionInParent();
    lastPosResize = p;
}

void PopupActivity::ShowOn(SceneObject* button, bool on, Color onColor, Color offColor) {
    if (!button) return;
    if (UIImage* image = button->GetComponent<UIImage>()) image->color = on ? onColor : offColor;
}

void PopupActivity::ShowName(const std::string& name) {
    if (text) text->text = name;
}

void PopupActivity::Update() {
    // A target that went (despawned, back in play as another spawn, dead) takes its panel with it.
    if (gameObject()->activeInHierarchy() && !TargetObject()) OnCloseBtnClick();
}

// After every frame's moves, so the size panel sits where the target is drawn.
void PopupActivity::LateUpdate() { PlaceSize(false); }

namespace ActivityPanels {

// A null root means the selection was cleared and closes every panel. A dead unit, or a thing with
// none of the known components, returns false before anything is closed, so a panel already open
// stays.
bool Open(SceneObject* root) {
    if (!root) {
        CloseAll(true);
        return false;
    }
    // The first of these the thing has picks its panel.
    Unit* unit = root->GetComponent<Unit>();
    // The search stops at its first hit, so past it exactly one of the five pointers is set; the
    // closing and creating steps below depend on that.
    ActivityDriving* driving = nullptr;
    MachineController* machine = nullptr;
    ActivityItem* item = nullptr;
    ActivityObject* object = nullptr;
    if (unit) {
        if (unit->isDeath || !unit->activityUnit) return false;
    } else if (!(driving = root->GetComponentInChildren<ActivityDriving>()) &&
               !(machine = root->GetComponent<MachineController>()) && !(item = root->GetComponent<ActivityItem>()) &&
               !(object = root->GetComponent<ActivityObject>())) {
        return false;
    }
    // One panel on screen: the tapped thing's replaces whatever other panel was open (one of its
    // own class goes after a moment, as the panel's Create has it).
    auto closeOther = [](auto& instance, bool other) {
        if (other && instance) instance->OnCloseBtnClick();
    };
    closeOther(PopupActivityUnit::Instance, !unit);
    closeOther(PopupAvtivityDriving::Instance, !driving);
    closeOther(PopupActivityMachine::Instance, !machine);
    closeOther(PopupActivityItem::Instance, !item);
    closeOther(PopupActivityObject::Instance, !object);
    if (unit) return PopupActivityUnit::Create(unit->activityUnit.Get()) != nullptr;
    if (driving) return PopupAvtivityDriving::Create(driving) != nullptr;
    if (machine) return PopupActivityMachine::Create(machine) != nullptr;
    if (item) return PopupActivityItem::Create(item) != nullptr;
    return PopupActivityObject::Create(object) != nullptr;
}

void Deselect(SceneObject* root) {
    // Clears the hand only while it still holds this root, so a replaced panel cleaning up its old
    // target does not drop the new selection.
    if (root && listenedTouch && listenedTouch->Hand().Selected() == root) listenedTouch->Hand().Select(nullptr);
}

void CloseAll(bool withMachine) {
    auto close = [](auto& instance) {
        if (instance) instance->OnCloseBtnClick();
    };
    close(PopupActivityUnit::Instance);
    close(PopupActivityItem::Instance);
    close(PopupActivityObject::Instance);
    close(PopupAvtivityDriving::Instance);
    // The machine's panel stays open unless asked for; the other four close either way.
    if (withMachine) close(PopupActivityMachine::Instance);
}

void Connect() {
    // Dropping the old links first lets this run again without listening twice. A manager that
    // does not exist yet is skipped, so its link needs another call once it does.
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

// With nothing connected both references are empty and only the hooks are cleared, which is why
// Connect can start with it. The references are reset after the removals because those need them.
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
        FIELD(ParentCanvas), FIELD(RectParentCanvas), FIELD(PivotBase), FIELD(isShowResize), FIELD(lastPosResize),
        METHOD(ClearAllSlider), METHOD(SetPos), METHOD(ClickAds), METHOD(ClickResize), METHOD(SetSizeX),
        METHOD(SetSizeY))
