#pragma once
// A tesla coil: while on, every Period seconds it strikes a random body part of the unit nearest
// its tip: the lightning shows for StrikeSeconds, then the part takes DmgTesla as a metal hit; the
// unit catches fire on that part at once.
#include <string>

#include "core/data_time_loading.h"
#include "platform/scene/object.h"
#include "platform/time/routine.h"

class BodyParts;
class LineRenderer;

class TeslaCoil : public Component {
public:
    DataTimeLoading timeLoading;
    Ref<Transform> center;           // the coil's tip; own when empty
    float DmgTesla = 10;
    Ref<SceneObject> VFX_TeslaCoil;  // idle glow
    Ref<LineRenderer> VFX_TeslaLine; // the lightning
    std::string NameSoundStrike;     // played as the lightning shows; none when empty

    static constexpr float Period = 0.8f;
    static constexpr float StrikeSeconds = 0.3f;

    void StartActive();
    void EndActive();
    // One strike at the nearest living unit; nothing when there is none.
    void OnActive();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine Strike(Ref<BodyParts> part);
    void StopTimer();
    Vector3 Tip() const;
};
