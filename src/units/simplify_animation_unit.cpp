/*
 * Replaces the base unit's two weapon layers with one attack layer.
 */
#include "units/simplify_animation_unit.h"

void SimplifyAnimationUnit::SetDefaultAnimation() { SetLayerOn("SimplifyAttack"); }

REFLECT(SimplifyAnimationUnit, Unit)
