#pragma once
// The frame every activity panel shares: the target's name, the weight panel and the size panel
// (opening one hides the other), and the rule that at most one panel of a class is open. A panel
// holds on to one spawn of its thing: once that is despawned, dies or comes back from its pool as
// a new spawn, every control does nothing and the panel closes itself.
//
// The size panel's two sliders show the target's scale as sizes (a flip's mirroring is kept out of
// them and put back on every resize); while it is shown it sits over the target on screen and
// moves along when the target has moved more than FollowStep.
#include <string>

#include "platform/base/math.h"
#include "ui/popup_create.h"

class Canvas;
class Slider;
class Text;
class RectTransform;
class UIImage;

class PopupActivity : public PopupBase {
public:
    static constexpr float ReplacedLinger = 0.1f;
    static constexpr float FollowStep = 0.05f;
    // No slider reaches zero: no zero mass, no zero size.
    static constexpr float MinWeight = 0.05f;

    Ref<Text> text;
    Ref<Slider> sliderWeght;
    Ref<Slider> sliderX, sliderY;
    Ref<RectTransform> RectSize;
    Ref<Canvas> ParentCanvas;             // the canvas the panel is drawn on, found when it opens
    Ref<RectTransform> RectParentCanvas;  // the rectangle the size panel is placed in
    Ref<RectTransform> PivotBase;
    bool isShowResize = false;
    Vector3 lastPosResize{0, 0, 0};

    void ShowSliderWeght(bool isAct);
    virtual void ShowResize(bool isAct);
    virtual void ClearAllSlider();
    void SetPos() {}
    void ClickAds() {}

    // The size button: both sliders take the target's size, the size panel shows.
    virtual void ClickResize();
    void SetSizeX(float value);
    void SetSizeY(float value);

    // The spawned thing the panel controls; null once it is gone, inactive, dead or respawned.
    SceneObject* TargetObject() const;
    // Lets go of the hand's selection, so a tap on the same thing opens its panel again.
    void OnCleanUp() override;

    // Colours a button's image as on or off.
    static void ShowOn(SceneObject* button, bool on, Color onColor, Color offColor);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // Remembers the spawn the panel was opened on (its root) and finds the canvas.
    void Hold(SceneObject* root);
    // Whether the held thing still counts as alive (a unit that died does not).
    virtual bool Alive() const { return true; }
    // The transform whose scale the size sliders show and change, while the target is live.
    virtual Transform* SizeTarget() const = 0;
    // Resizes the target to a signed scale.
    virtual void ApplySize(float x, float y) = 0;
    // One slider moves both axes, except on the vehicle panel.
    virtual bool UniformSize() const { return true; }
    // The world point the size panel sits over.
    virtual Vector3 FollowPoint() const;
    // Shows the weight panel with this range and value (the minimum kept above zero).
    void OpenWeight(float value, float min, float max);
    // Fills the name line.
    void ShowName(const std::string& name);

private:
    void ResizeFromSlider(float value, bool xMoved);
    void PlaceSize(bool always);
    Ref<SceneObject> root_;
    int serial_ = 0;
};

// Opens a fresh panel of class X from its template on the target (none without one); an open one
// of the class lingers 0.1 s before it goes. closeOthers first closes every shown popup.
template <typename X, typename T>
X* CreateActivityPanel(Ref<X>& instance, const std::string& templateName, bool closeOthers, T* target) {
    if (!target) return nullptr;
    if (closeOthers) {
        if (PopupManager* m = PopupManager::Instance()) m->CloseAll();
    }
    X* panel = CreatePopup(instance, templateName, [](X* old) { DespawnPanel(old); });
    if (panel) panel->Init(target);
    return panel;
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
