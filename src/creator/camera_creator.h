#pragma once
// The Creator scene's camera: moves to the body part being edited.
#include "platform/scene/object.h"

class Camera;

class CameraCreator : public Component {
public:
    static inline Ref<CameraCreator> Instance;
    Ref<Camera> camera;

    // Puts the camera at (x, y, -10).
    void SetTarget(float x, float y);

protected:
    void Awake() override;
    void OnDestroy() override;
};
