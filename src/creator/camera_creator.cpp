/*
 * Makes the latest camera to awake the shared Instance; destroying an older one leaves the newer
 * registration in place.
 */
#include "creator/camera_creator.h"

#include "platform/render/camera.h"

void CameraCreator::Awake() {
    Instance.Reset(this);
    if (!camera) camera.Reset(GetComponent<Camera>());
}

void CameraCreator::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void CameraCreator::SetTarget(float x, float y) { transform()->SetPosition({x, y, -10}); }

REFLECT(CameraCreator, Component, FIELD(camera))
