/*
 * Forwards an on/off value to an Animator bool parameter; without an assigned or own Animator the
 * call does nothing.
 */
#include "items/machines/machine_animation.h"

#include "platform/scene/reflect.h"
#include "platform/time/animator.h"

void AnimatorEditorExtension::Awake() {
    if (!animator) animator.Reset(GetComponent<Animator>());
}

void AnimatorEditorExtension::OnActive(bool act) {
    if (animator) animator->SetBool(ActiveName, act);
}

REFLECT(AnimatorEditorExtension, Component, FIELD(animator), FIELD(ActiveName), METHOD(OnActive))
