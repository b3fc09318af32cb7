/*
 * Declares the machine version of PopupActivity, whose private Live and Body look the machine up
 * again for each use, so that no handler works on a spawn that has gone.
 */
#pragma once
// The machine panel: the machine's switch, freeze, flip, weight (its own range) and size.
#include "ui/popup_activity.h"

class MachineController;
class RigidBody;

class PopupActivityMachine : public PopupActivity {
public:
    static inline Ref<PopupActivityMachine> Instance;
    static PopupActivityMachine* Create(MachineController* target);

    Ref<MachineController> target;
    Ref<SceneObject> activeButton, freezeButton;
    Color Active{0.36f, 0.8f, 0.42f, 1};
    Color UnActive{1, 1, 1, 1};

    void Init(MachineController* item);
    void ClickActive();
    void ClickFreeze();
    void ClickFlip();
    void ClickWeght();
    // Takes a mass, not a ratio as the object panel does; values below MinWeight are ignored.
    void SetWeghtless(float value);
    void OnCleanUp() override;

protected:
    Transform* SizeTarget() const override;
    void ApplySize(float x, float y) override;

private:
    MachineController* Live() const;
    RigidBody* Body() const;
    void ShowState();
};
