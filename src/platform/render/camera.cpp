/*
 * Converts between world and screen coordinates for an orthographic camera, and looks up cameras
 * in a shared list that the constructor and destructor keep current. The pixel size comes from
 * targetTexture when one is set and from the renderer otherwise. WorldToScreen combines that size
 * with the transform and orthographicSize.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/enclosing_rect.h"
#include "platform/render/instance_list.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

using Cameras = InstanceList<Camera>;

Camera::Camera() { Cameras::Add(this); }

Camera::~Camera() { Cameras::Remove(this); }

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Renderer::Get().width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Renderer::Get().height(); }
float Camera::aspect() const { return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f; }

Affine2 Camera::WorldToScreen() const {
    const Transform* t = transform();
    Vector3 c = t->position();
    float angle = t->rotation() * Mathf::Deg2Rad, cs = std::cos(angle), sn = std::sin(angle);
    // orthographicSize is half the visible height: 5 on a target 600 pixels high gives 60 pixels
    // per unit. The lower bound avoids dividing by zero.
    float k = float(pixelHeight()) / (2.0f * std::max(orthographicSize, 1e-6f));
    // Turn the world by minus the camera's angle, scale to pixels and flip y so it grows downward.
    Affine2 m{k * cs, k * sn, k * sn, -k * cs, 0, 0};
    // The offset puts the camera's position at the middle of the target.
    m.tx = float(pixelWidth()) * 0.5f - (m.a * c.x + m.c * c.y);
    m.ty = float(pixelHeight()) * 0.5f - (m.b * c.x + m.d * c.y);
    return m;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 s = WorldToScreen().Apply({world.x, world.y});
    return {s.x, s.y, world.z - transform()->position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 w = ScreenToWorld().Apply({screen.x, screen.y});
    return {w.x, w.y, transform()->position().z + screen.z};
}

Rect Camera::ViewRect() const {
    Affine2 inv = ScreenToWorld();
    float w = float(pixelWidth()), h = float(pixelHeight());
    // All four corners are needed because a turned camera sees a turned rectangle; the result
    // encloses it.
    Vector2 corners[4] = {inv.Apply({0, 0}), inv.Apply({w, 0}), inv.Apply({w, h}), inv.Apply({0, h})};
    return EnclosingRect(corners);
}

std::vector<Camera*> Camera::allCameras() { return Cameras::Active(); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras::All()) {
        if (!c->isActiveAndEnabled()) continue;
        // A tagged camera wins at once; otherwise the first active one is returned, or null if
        // there is none.
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

REFLECT(Camera, Component, FIELD(orthographicSize), FIELD(backgroundColor), FIELD(clearFlags), FIELD(cullingMask),
        FIELD(depth))
