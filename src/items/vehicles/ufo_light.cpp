/*
 * Works the beam on top of the BomberPlane flight. OnInit folds the beam, then lowers and widens
 * it; Update runs the action while beamOut_ is set; Finish starts Leave, which waits timeMove,
 * narrows and raises the beam and despawns the ship. OnDisable clears beamOut_ and kills the
 * beam's tweens, however the ship goes.
 */
#include "items/vehicles/ufo_light.h"

#include "items/vehicles/ufo_action.h"
#include "platform/scene/reflect.h"
#include "platform/time/routine.h"
#include "pools/game_object_extension.h"

struct UFORoutines {
    static Routine Leave(UFOLight* self) {
        co_await Wait(self->timeMove);
        self->beamOut_ = false;
        if (Transform* beam = self->lightEFX ? self->lightEFX->transform() : nullptr) {
            Tweens::Kill(beam);  // a short hover may end before the beam is all out
            // Copied for the callback, which runs after this block's locals are gone.
            float ty = self->_timeScaleLightY;
            Tweens::ScaleX(beam, UFOLight::NarrowBeam, self->_timeScaleLightX)
                .SetEase(Ease::Linear)
                .OnComplete([beam, ty] { Tweens::ScaleY(beam, 0, ty).SetEase(Ease::Linear); });
        }
        // Covers both tweens, which run one after the other: 0.3 + 0.5 = 0.8 seconds with the
        // defaults. A shorter wait would despawn the ship with its beam still showing.
        co_await Wait(self->_timeScaleLightX + self->_timeScaleLightY);
        self->StopMotor();
        GameObjectExtension::Despawn(self->gameObject());
    }
};

void UFOLight::SetPosStart() {
    float x = WorldList.empty() ? transform()->position().x : WorldList[0].x;
    transform()->SetPosition({x, _posYSpawn, 1});
}

void UFOLight::OnInit(const std::vector<Vector3>& currentScreenPos) {
    // A reused ship may still have its last beam scale, so old tweens are killed first and cannot
    // overwrite the folded size.
    if (lightEFX) {
        Tweens::Kill(lightEFX->transform());
        lightEFX->transform()->SetLocalScale({NarrowBeam, 0, 1});
    }
    BomberPlane::OnInit(currentScreenPos);
    // A ship that the base set-up left inactive gets no beam.
    if (!lightEFX || !gameObject()->activeSelf()) return;
    Transform* beam = lightEFX->transform();
    float x = _scaleLightX, tx = _timeScaleLightX;
    Tweens::ScaleY(beam, _scaleLightY, _timeScaleLightY).SetEase(Ease::Linear).OnComplete([beam, x, tx] {
        Tweens::ScaleX(beam, x, tx).SetEase(Ease::Linear);
    });
    beamOut_ = true;
}

void UFOLight::Finish() { Routines::Start(this, UFORoutines::Leave(this)); }

void UFOLight::Update() {
    BomberPlane::Update();
    if (beamOut_ && UFOAction) UFOAction->FindVisibleTargets();
}

void UFOLight::OnDisable() {
    BomberPlane::OnDisable();
    beamOut_ = false;
    if (lightEFX) Tweens::Kill(lightEFX->transform());
    // Bolts still under the hatch go back to their pool with the ship (the beam lets go by itself).
    if (UFOAction && UFOAction->Spam) ExtensionMethods::DestroyAllChildWithPool(UFOAction->Spam.Get());
}

REFLECT(UFOLight, BomberPlane, FIELD(lightEFX), FIELD(_scaleLightY), FIELD(_scaleLightX), FIELD(_timeScaleLightY),
        FIELD(_timeScaleLightX), FIELD(_posYSpawn), FIELD(UFOAction))
