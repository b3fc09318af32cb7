#pragma once
// The beam ship: it comes in high over the touched x, lowers its beam and widens it, holds it out
// for timeMove (its action lifting and letting go what the beam catches), then narrows and raises
// the beam and leaves.
#include "items/vehicles/bomber_plane.h"

class UFOAction;

class UFOLight : public BomberPlane {
public:
    Ref<SceneObject> lightEFX;  // the beam
    float _scaleLightY = 1, _scaleLightX = 1;
    float _timeScaleLightY = 0.5f, _timeScaleLightX = 0.3f;
    float _posYSpawn = 50;
    Ref<::UFOAction> UFOAction;  // run every frame while the beam is out

    // The beam's width while it is lowered and raised.
    static constexpr float NarrowBeam = 0.02f;

    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
    void SetPosStart() override;
    void Finish() override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    friend struct UFORoutines;
    bool beamOut_ = false;
};
