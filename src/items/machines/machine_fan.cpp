/*
 * Applies wind to dynamic bodies in a rectangular strip. Each running step gathers bodies with a
 * circle query, drops the fan's own and repeated ones, and lets PushAt decide from the centre of
 * mass whether and how hard each is pushed.
 */
#include "items/machines/machine_fan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"

void Fan::Awake() {
    MachineBase::Awake();
    bool sound = std::isfinite(Range) && std::isfinite(Width) && std::isfinite(Force) && std::isfinite(BladeSpeed) &&
                 Range > 0 && Range <= 50 && Width > 0 && Width <= 50 && std::fabs(Force) <= 10000;
    if (!sound) {
        Log::Error("Fan '" + gameObject()->name() +
                   "': Range and Width must be finite, above 0 and at most 50, Force at most 10000; no wind");
        // A Range of 1 keeps the division in PushAt valid, and the zero Force makes OnActive
        // return early.
        Range = Width = 1;
        Force = BladeSpeed = 0;
    }
}

void Fan::Update() {
    MachineBase::Update();
    if (Blades && BladeSpeed != 0) {
        Vector3 e = Blades->localEulerAngles();
        e.z = std::fmod(e.z + BladeSpeed * Time::deltaTime, 360.0f);
        Blades->SetLocalEulerAngles(e);
    }
}

Vector2 Fan::Mouth() const {
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

Vector2 Fan::Axis() const {
    if (!Direction) return {0, 0};
    Vector3 d = Direction->position();
    Vector2 axis = Vector2{d.x, d.y} - Mouth();
    return axis.Magnitude() < 0.00001f ? Vector2{0, 0} : axis.Normalized();
}

Vector2 Fan::PushAt(Vector2 at, float dt) const {
    Vector2 axis = Axis();
    Vector2 d = at - Mouth();
    float along = Vector2::Dot(d, axis);
    // The cross product with the unit axis gives the distance from the centre line, so half the
    // Width is allowed on either side.
    float side = std::fabs(d.x * axis.y - d.y * axis.x);
    if (axis.Magnitude() == 0 || along < 0 || along > Range || side > Width / 2) return {0, 0};
    // With Range 4 and Force 30, a body 1 ahead gets 30 * 0.75 = 22.5 a second, or 0.45 for a dt
    // of 0.02.
    return axis * (Force * (1 - along / Range) * dt);
}

void Fan::OnActive() {
    Vector2 axis = Axis();
    if (axis.Magnitude() == 0 || Force == 0) return;
    Transform* root = transform()->root();
    // One circle around the strip, then each body once, measured at its centre.
    float reach = std::sqrt(Range * Range / 4 + Width * Width / 4);
    std::vector<RigidBody*> pushed;
    // The circle is centred halfway along the strip and reaches its corners: Range 4 and Width 1.2
    // give a radius of about 2.09.
    for (Collider* c : Physics::OverlapCircleAll(Mouth() + axis * (Range / 2), reach)) {
        RigidBody* b = c->attachedRigidbody();
        if (!b || b->bodyType() != RigidBodyType::Dynamic || b->transform()->IsChildOf(root)) continue;
        // A body with several colliders can turn up once for each, and without this check would be
        // pushed that many times.
        if (std::find(pushed.begin(), pushed.end(), b) != pushed.end()) continue;
        pushed.push_back(b);
        Vector2 push = PushAt(b->worldCenterOfMass(), Time::deltaTime);
        if (push.Magnitude() > 0) b->AddForce(push, ForceMode::Impulse);
    }
}

REFLECT(Fan, MachineBase, FIELD(Direction), FIELD(Blades), FIELD(BladeSpeed), FIELD(Range), FIELD(Width),
        FIELD(Force))
