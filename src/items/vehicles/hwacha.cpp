/*
 * Fires a timed volley: OnActive sets the end time and releases the switch, then Update looses
 * random bursts until game time reaches that end. The volley therefore depends on m_TimeShoot
 * alone and not on the switch.
 */
#include "items/vehicles/hwacha.h"

#include "items/activity_driving.h"
#include "items/firearms/shooter.h"
#include "items/vehicles/driving_controller.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"

void Hwacha::Awake() {
    bool sound = std::isfinite(TimeShoot) && std::isfinite(RateLoadShoot) && TimeShoot >= 0 && RateLoadShoot >= 0 &&
                 TimeShoot <= MaxSeconds && RateLoadShoot <= MaxSeconds;
    if (!sound) {
        Log::Error("Hwacha '" + gameObject()->name() + "': TimeShoot and RateLoadShoot must be finite, from 0 to " +
                   std::to_string(int(MaxSeconds)) + " s; no volleys");
        // A zero duration makes the end time equal to the current time, so firing is false from
        // the start.
        TimeShoot = 0;
        RateLoadShoot = MaxSeconds;
    }
}

void Hwacha::OnActive() {
    m_TimeShoot = Time::time + TimeShoot;
    // One press, one volley: the cart switches itself off and fires on until the volley ends.
    DrivingController* d = activityDriving ? activityDriving->drivingController.Get() : nullptr;
    // Were the switch left on, repeated OnActive calls would keep pushing the end time ahead and
    // the volley would not end.
    if (d) d->Setactive(false);
}

bool Hwacha::firing() const { return Time::time < m_TimeShoot; }

void Hwacha::Update() {
    if (!firing()) return;
    // The firing frame adds no time of its own: at a rate of 0.2 and frames of 0.1 s, two frames
    // load and the third fires.
    if (m_LoadShoot >= RateLoadShoot) {
        int shots = Random::Range(0, MaxShotsPerStep + 1);
        if (shooter)
            for (int i = 0; i < shots; i++) shooter->EnforceActive();
        m_LoadShoot = 0;
    } else {
        m_LoadShoot += Time::deltaTime;
    }
}

REFLECT(Hwacha, Component, FIELD(TimeShoot), FIELD(shooter), FIELD(activityDriving), FIELD(RateLoadShoot),
        METHOD(OnActive))
