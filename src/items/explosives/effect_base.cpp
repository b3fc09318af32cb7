/*
 * Initialising the effect also fires it: the base controller is set up first, then the virtual
 * Use() runs, so a subclass supplies its behaviour there.
 */
#include "items/explosives/effect_base.h"

#include "platform/scene/reflect.h"

void EffectBase::OnInit(const std::vector<Vector3>& currentScreenPos) {
    BaseItemController::OnInit(currentScreenPos);
    Use();
}

REFLECT(EffectBase, BaseItemController, FIELD(CodeName), FIELD(Dmg), FIELD(materialCanBreak), FIELD(RangeBreak),
        FIELD(Power), FIELD(range), FIELD(EffectCodename), FIELD(DurationEffect), FIELD(SizeEffect), METHOD(Use))
