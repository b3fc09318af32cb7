#pragma once
// What the vehicle panel operates on: the vehicle's switch and drive button, its size and facing,
// the weight of the body touch control holds, and freezing the vehicle in place.
#include <vector>

#include "platform/scene/object.h"

class DrivingController;

class ActivityDriving : public Component {
public:
    bool IsActiveAvlid = false;
    Ref<DrivingController> drivingController;  // own (or the nearest above) when empty
    Ref<Transform> mainTarget;        // what is resized, flipped and frozen; the own object when empty
    std::vector<Ref<Transform>> childs;
    int DirectionActive = 1;

    void Init() {}
    // The drive button: stops a moving vehicle, else drives it toward DirectionActive.
    void ActiveDriving();
    // The switch button.
    void SetActive();
    void SetWeightless(float raito);
    void Resize(float x, float y);
    void ResizeUniform(float size) { Resize(size, size); }
    void Flip();
    void RemoveInChilden(SceneObject* game);
    // The panel's freeze button: the vehicle's main body frozen in place or let go.
    void FreezeCurItem();

protected:
    void Awake() override;
};
