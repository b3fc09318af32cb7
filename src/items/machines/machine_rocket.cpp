/*
 * Builds up thrust while running and resets it on switching off. OnActive grows currentForce each
 * step and applies it as an impulse toward Direction; EndActive returns it to MinForce and tweens
 * the body's velocity to zero.
 */
#include "items/machines/machine_rocket.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "platform/time/tween.h"

void Rocket::Awake() {
    MachineBase::Awake();
    if (!rig) rig.Reset(GetComponent<RigidBody>());
    // std::clamp in GrownForce needs MinForce no greater than MaxForce, and a non-finite value
    // could spread into currentForce and the body.
    if (!std::isfinite(MinForce) || !std::isfinite(MaxForce) || !std::isfinite(parameter) || MinForce > MaxForce) {
        Log::Error("Rocket '" + gameObject()->name() + "': MinForce, MaxForce and parameter must be finite with MinForce <= MaxForce; thrust off");
        MinForce = MaxForce = parameter = 0;
    }
    currentForce = MinForce;
}

// With the defaults, MinForce 0, parameter 5 and MaxForce 10, the cap is reached after 2 seconds.
float Rocket::GrownForce(float dt) const { return std::clamp(currentForce + parameter * dt, MinForce, MaxForce); }

void Rocket::OnActive() {
    currentForce = GrownForce(Time::deltaTime);
    if (!rig || !Direction) return;
    Vector3 from = transform()->position(), to = Direction->position();
    Vector2 d{to.x - from.x, to.y - from.y};
    if (d.Magnitude() < 0.00001f) return;
    rig->AddForce(d.Normalized() * currentForce, ForceMode::Impulse);
}

void Rocket::StartActive() {
    if (ActiveFX) ActiveFX->SetActive(true);
}

void Rocket::EndActive() {
    // The base call clears selfActive; without it a self-started rocket would go on thrusting.
    MachineBase::EndActive();
    currentForce = MinForce;
    if (RigidBody* body = rig.Get()) {
        Tweens::To(body, [body] { return body->velocity(); }, [body](Vector2 v) { body->SetVelocity(v); }, Vector2{0, 0},
                   StopSeconds)
            .SetEase(Ease::Linear);
    }
    if (ActiveFX) ActiveFX->SetActive(false);
}

REFLECT(Rocket, MachineBase, FIELD(rig), FIELD(Direction), FIELD(MaxForce), FIELD(MinForce), FIELD(parameter),
        FIELD(ActiveFX), FIELD(currentForce))
