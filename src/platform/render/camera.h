#pragma once
// The orthographic camera: it shows 2 * orthographicSize world units from the bottom of the target
// to the top, centred on its object's position and turned with its object's 2D angle. Screen points
// are pixels of the render target with (0, 0) at the top-left corner and y growing downward.
#include <memory>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

enum class CameraClearFlags { SolidColor, Nothing };
REFLECT_ENUM(CameraClearFlags, SolidColor, Nothing)

class Texture;

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5;  // half the visible height, in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;        // layers whose renderers it draws
    float depth = 0;             // cameras draw from the lowest depth up
    // Set from code (Texture::RenderTarget): the camera draws into it, before the screen's cameras,
    // instead of onto the screen; its size is then the camera's pixel size.
    std::shared_ptr<Texture> targetTexture;

    // Width over height of the render target.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // z of the screen point is the world z minus the camera's z; ScreenToWorldPoint reads it back.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Affine2 WorldToScreen() const;
    Affine2 ScreenToWorld() const { return WorldToScreen().Inverse(); }
    // The world rectangle the camera sees (its bounding box when the camera is turned).
    Rect ViewRect() const;

    // The first active camera tagged "MainCamera", else the first active camera; null when none.
    static Camera* main();
    // Active cameras in the order they were made (the tiebreak between cameras of one depth).
    static std::vector<Camera*> allCameras();
};
