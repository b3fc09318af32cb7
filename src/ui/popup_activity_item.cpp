/*
 * Connects the item panel's buttons and sliders to one ActivityItem and the ItemController it
 * refers to. Create spawns the panel and runs Init, which stores the target, holds the spawn's
 * root object and draws the buttons from the item's state. After that each click handler asks Live
 * for the item again, so a press after the item has gone changes nothing. The base class reaches
 * the item's scale through SizeTarget and ApplySize.
 */
#include "ui/popup_activity_item.h"

#include "items/activity_item.h"
#include "items/item_controller.h"
#include "units/unit.h"
#include "platform/widgets/slider.h"
#include "util/extension_physics.h"

PopupActivityItem* PopupActivityItem::Create(ActivityItem* target) {
    return CreateActivityPanel(Instance, "PopupActivityItem", false, target);
}

// The held spawn decides, not the pointer: a pooled item can return as a new spawn while target
// still points at it.
ActivityItem* PopupActivityItem::Live() const { return TargetObject() ? target.Get() : nullptr; }

Transform* PopupActivityItem::SizeTarget() const {
    ActivityItem* a = Live();
    return a ? a->transform() : nullptr;
}

void PopupActivityItem::ApplySize(float x, float y) {
    if (ActivityItem* a = Live()) a->Resize(x, y);
}

void PopupActivityItem::Init(ActivityItem* item) {
    // The target and Hold come first, because ShowFreeze below reads the item through Live, which
    // needs both.
    target.Reset(item);
    ItemController* c = item->itemController.Get();
    Hold(c ? c->gameObject() : item->gameObject());
    ShowName(c ? c->codeName : "");
    if (ActionObj) ActionObj->SetActive(item->IsAutoAtkUIValued);
    ShowOn(buttonAutoAtk.Get(), item->isAimming, OnColorAutoAtk, OffColorAutoAtk);
    // The first hold fires at once.
    item->currentReload = item->RateReload;
    if (sliderWeght && c) {
        sliderWeght->maxValue = item->MaxWeight;
        // Set without notifying, so that opening the panel does not fire the slider's change
        // event.
        sliderWeght->SetValueWithoutNotify(c->Weight);
    }
    ShowFreeze();
    ClearAllSlider();
}

void PopupActivityItem::ShowFreeze() {
    ActivityItem* a = Live();
    ItemController* c = a ? a->itemController.Get() : nullptr;
    ShowOn(buttonFreeze.Get(), c && ExtensionPhysics::IsFrozen(c->Rg.Get()), OnColorAutoAtk, OffColorAutoAtk);
}

void PopupActivityItem::ShowResize(bool isAct) {
    PopupActivity::ShowResize(isAct);
    if (Resize) Resize->SetActive(isAct);
}

void PopupActivityItem::OnCleanUp() {
    PopupActivity::OnCleanUp();
    // While a replaced panel lingers, Instance may already point at its successor, which must not
    // be cleared here.
    if (Instance == this) Instance.Reset();
}

void PopupActivityItem::ClickActive() {
    ClearAllSlider();
    if (ActivityItem* a = Live()) a->ActiveItem(true, true);
}

void PopupActivityItem::HoldActive() {
    if (ActivityItem* a = Live()) a->HoldShoot();
}

void PopupActivityItem::ClickAutoAtk() {
    ClearAllSlider();
    ActivityItem* a = Live();
    if (!a) return;
    // Asks for the opposite of the present aiming state; the button is then drawn from isAimming
    // as the call left it.
    a->StartLookAt(!a->isAimming);
    ShowOn(buttonAutoAtk.Get(), a->isAimming, OnColorAutoAtk, OffColorAutoAtk);
}

void PopupActivityItem::ClickFreeze() {
    ClearAllSlider();
    if (ActivityItem* a = Live()) a->Freeze();
    ShowFreeze();
}

void PopupActivityItem::ClickFlip() {
    ClearAllSlider();
    if (ActivityItem* a = Live()) a->Flip();
}

void PopupActivityItem::ClickWeght() {
    ClearAllSlider();
    ActivityItem* a = Live();
    ItemController* c = a ? a->itemController.Get() : nullptr;
    // A controller is found only through a live item, so a needs no test of its own here.
    if (c) OpenWeight(c->Weight, sliderWeght ? sliderWeght->minValue : MinWeight, a->MaxWeight);
}

void PopupActivityItem::SetWeghtless(float value) {
    if (ActivityItem* a = Live()) a->WeightLess(value);
}

REFLECT(PopupActivityItem, PopupActivity, FIELD(target), FIELD(buttonAutoAtk), FIELD(buttonFreeze), FIELD(OnColorAutoAtk),
        FIELD(OffColorAutoAtk), FIELD(Resize), FIELD(ActionObj), FIELD(pivotButtonAutoAtk), FIELD(pivotButtonShoot),
        METHOD(ClickActive), METHOD(HoldActive), METHOD(ClickAutoAtk), METHOD(ClickFreeze), METHOD(ClickFlip),
        METHOD(ClickWeght), METHOD(SetWeghtless))
