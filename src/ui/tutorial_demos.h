#pragma once
// The looping hand demonstrations of the tutorials: a pointer moves to a control, taps it, the
// effect shows, everything resets and the loop starts again. Each runs for as long as it exists.
#include "platform/scene/object.h"
#include "platform/assets/template.h"
#include "platform/time/routine.h"

class Collider;
class RectTransform;
class RigidBody;

namespace TutorialPointer {
// The tap: a fading scale shake of the pointer, 1.5 s, strength 1, no randomness.
void Tap(Transform* touch, int vibrato);
inline constexpr float TapSeconds = 1.5f;
}  // namespace TutorialPointer

// Selecting a unit and pressing its activate control.
class TutorialActive : public Component {
public:
    Ref<Transform> Begin, Click, Touch;
    Ref<SceneObject> obj;  // the effect shown after the tap

protected:
    void Start() override;

private:
    Routine Loop();
};

// Tapping a menu item, then the field, where the demo object appears.
class TutorialBeginDrag : public Component {
public:
    Ref<Transform> Begin, Click, PointSpawn, Touch;
    TemplateRef Prefabs;
    Ref<SceneObject> obj;  // the current demo object

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine Loop();
};

// Arming a unit with a gun.
class TutorialActiveWeapon : public Component {
public:
    Ref<Transform> Begin, pivotGunBegin, rightUnitTouch, rightUnitGun, head, Click, hand, Touch;
    Ref<RigidBody> gun;
    Ref<SceneObject> table;
    Vector3 OriginPosGun;

protected:
    void Start() override;

private:
    Routine Loop();
};

// The draw-line hint: slides back and forth, hides itself after 5 s.
class TutorialDraw : public Component {
public:
    static constexpr float ShownSeconds = 5;
    static constexpr float SlideX = 300;
    static constexpr float SlideSeconds = 1.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine HideLater();
    float startX_ = 0;
    bool started_ = false;
};
