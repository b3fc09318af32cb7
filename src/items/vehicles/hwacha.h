#pragma once
// A volley cart: switched on, it fires for TimeShoot seconds and switches itself off; every
// RateLoadShoot seconds of the volley it looses 0, 1 or 2 arrows at once.
#include "platform/scene/object.h"

class ActivityDriving;
class Shooter;

class Hwacha : public Component {
public:
    float TimeShoot = 3;      // volley duration
    double m_TimeShoot = -1;  // volley end time (game seconds)
    Ref<Shooter> shooter;
    Ref<ActivityDriving> activityDriving;
    float RateLoadShoot = 0.2f;
    float m_LoadShoot = 0;

    static constexpr int MaxShotsPerStep = 2;

    void OnActive();
    bool firing() const;

    static constexpr float MaxSeconds = 60;  // bound of TimeShoot and RateLoadShoot

protected:
    void Awake() override;
    void Update() override;
};
