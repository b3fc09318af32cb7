/*
 * Strikes a nearby unit on a repeating timer. StartActive sets up a looping tween whose completed
 * steps call OnActive, which picks a unit and one of its body parts, sets it alight and starts the
 * Strike routine for the lightning, sound and delayed damage. EndActive and OnDestroy both go
 * through StopTimer, so the timer does not outlive the coil.
 */
#include "items/machines/machine_tesla_coil.h"

#include "core/game_manager.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/reflect.h"
#include "platform/time/tween.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "units/unit_hooks.h"
#include "util/audio_manager.h"
#include "util/extension_methods.h"

void TeslaCoil::Awake() {
    if (!center) center.Reset(transform());
    if (VFX_TeslaLine) VFX_TeslaLine->gameObject()->SetActive(false);
}

void TeslaCoil::OnDestroy() { StopTimer(); }

Vector3 TeslaCoil::Tip() const { return center ? center->position() : transform()->position(); }

void TeslaCoil::StartActive() {
    StopTimer();  // switched on twice: one timer only
    // The game manager keeps the timer when there is one (scenes started on their own have none).
    if (GameManager* gm = GameManager::Instance.Get())
        timeLoading = gm->SetTimeLoading(gameObject(), Period);
    else
        timeLoading = {Ref<SceneObject>(gameObject()), Tweens::Value(gameObject(), 0.f, Period, Period, [](float) {})};
    // Loops without end; each leg of the yoyo counts as a step, so strikes come every 0.8 seconds,
    // the first a full Period after switching on.
    timeLoading.tweenerCore.SetLoops(-1, LoopType::Yoyo).OnStepComplete([this] { OnActive(); });
    if (VFX_TeslaCoil) VFX_TeslaCoil->SetActive(true);
}

void TeslaCoil::EndActive() {
    if (VFX_TeslaCoil) VFX_TeslaCoil->SetActive(false);
    StopTimer();
}

void TeslaCoil::StopTimer() {
    timeLoading.Kill();
    // The manager may hold a tween for this object too, so it is told to drop it besides the
    // handle killed above.
    if (GameManager* gm = GameManager::Instance.Get()) gm->RemoveTween(gameObject());
}

void TeslaCoil::OnActive() {
    float dis = 0;
    Unit* u = CallHook(UnitHooks::Get().GetNearestUnitTo, Tip(), dis, nullptr);
    if (!u) return;
    std::vector<BodyParts*> parts;
    // Empty references are left out so that the random pick lands on a part that exists.
    for (const Ref<BodyParts>& bp : u->bodyParts)
        if (bp) parts.push_back(bp.Get());
    if (parts.empty()) return;
    BodyParts* part = ExtensionMethods::SimplePickRandom(parts);
    Routines::Start(this, Strike(Ref<BodyParts>(part)));
    u->TriggerFire(part, 0.4f, 0.2f, 0.2f);
}

Routine TeslaCoil::Strike(Ref<BodyParts> part) {
    if (VFX_TeslaLine) {
        VFX_TeslaLine->SetPositions({Tip(), part->transform()->position()});
        VFX_TeslaLine->gameObject()->SetActive(true);
    }
    if (!NameSoundStrike.empty() && AudioManager::Instance) AudioManager::Instance->Play(NameSoundStrike);
    // At 0.3 seconds the wait is shorter than the 0.8 second Period, so the line is hidden again
    // before the next timed strike.
    co_await Wait(StrikeSeconds);
    if (VFX_TeslaLine) VFX_TeslaLine->gameObject()->SetActive(false);
    // The part may have been torn off and removed meanwhile.
    if (!part) co_return;
    part->TakeDmg(DmgTesla, {}, center.Get(), MeshMaterial::METAL, 0, true);
}

REFLECT(TeslaCoil, Component, FIELD(center), FIELD(DmgTesla), FIELD(VFX_TeslaCoil), FIELD(VFX_TeslaLine),
        FIELD(NameSoundStrike), METHOD(StartActive), METHOD(EndActive), METHOD(OnActive))
