#pragma once
// The frame every activity panel shares: the target's name, the weight panel and the size panel
// (opening one hides the other), and the rule that at most one panel of a class is open. A panel
// closes itself as soon as its target is despawned, dies or is put back in its pool.
#include <string>

#include "platform/base/math.h"
#include "ui/popup_create.h"

class Slider;
class Text;
class RectTransform;
class UIImage;

class PopupActivity : public PopupBase {
public:
    static constexpr float ReplacedLinger = 0.1f;

    Ref<Text> text;
    Ref<Slider> sliderWeght;
    Ref<Slider> sliderX, sliderY;
    Ref<RectTransform> RectSize;
    bool isShowResize = false;
    Vector3 lastPosResize{0, 0, 0};

    void ShowSliderWeght(bool isAct);
    virtual void ShowResize(bool isAct);
    virtual void ClearAllSlider();
    void SetPos() {}
    void ClickAds() {}

    // The scene object the panel controls (null once it is gone, inactive or dead).
    virtual SceneObject* TargetObject() const = 0;

    // Colours a button's image as on or off.
    static void ShowOn(SceneObject* button, bool on, Color onColor, Color offColor);

protected:
    void Update() override;
    // Fills the name line.
    void ShowName(const std::string& name);
};

// Opens a fresh panel of class X for its template; an open one of the class lingers 0.1 s before
// it goes. closeOthers first closes every shown popup.
template <typename X> X* CreateActivityPanel(Ref<X>& instance, const std::string& templateName, bool closeOthers) {
    if (closeOthers) {
        if (PopupManager* m = PopupManager::Instance()) m->CloseAll();
    }
    return CreatePopup(instance, templateName, [](X* old) { DespawnPanel(old); });
}

void DespawnPanel(PopupActivity* panel);

// The battle's openers and closers of the panels: the hand's tap selection opens the panel of the
// thing selected, and the registry's clear and undo close them.
namespace ActivityPanels {
void Connect();
void Disconnect();
// Opens the panel of the spawned thing whose root this is; false when it has none. A tap on
// nothing (null) closes the open panels.
bool Open(SceneObject* root);
// Drops the hand's selection when it is this root.
void Deselect(SceneObject* root);
// Closes every open panel (the machine panel only when withMachine).
void CloseAll(bool withMachine);
}  // namespace ActivityPanels
