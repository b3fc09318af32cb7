/*
 * Turns a new touch into a rope from the launcher to the thing pressed. Update filters the touch
 * and converts it to a world point; Throw looks for a target, replaces the old hook and ties the
 * new one. curHook is the link between throws, and RemoveHook clears it.
 */
#include "items/ropes/throwhook.h"

#include <cmath>

#include "items/ropes/rope_script.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/scene/reflect.h"
#include "platform/widgets/event_system.h"
#include "pools/base_item_controller.h"
#include "util/audio_manager.h"

void Throwhook::Awake() {
    if (!muzzle) muzzle.Reset(transform());
    if (!std::isfinite(Reach) || Reach < 0) {
        Log::Error("Throwhook '" + gameObject()->name() + "': Reach must be finite and not negative; it throws nothing");
        Reach = 0;
    }
}

void Throwhook::Update() {
    if (Input::touchCount() == 0) return;
    Touch t = Input::GetTouch(0);
    // Only the start of a touch throws, so holding or dragging the finger does not throw again.
    if (t.phase != TouchPhase::Began || EventSystem::IsPointerOverUI(t.position)) return;
    Vector3 w = BaseItemController::ConvertToWorld({{t.position.x, t.position.y, 0}}).front();
    Throw({w.x, w.y});
}

bool Throwhook::Throw(Vector2 at) {
    std::shared_ptr<Template> t = hook.Get();
    if (!t) return false;
    Vector3 m = muzzle->position();
    Vector2 from{m.x, m.y};
    // Reach is measured from the muzzle to the pressed point, not to the point gripped.
    if ((at - from).Magnitude() > Reach) return false;
    RopeHold target = RopeHold::Find(at, RopeScript::GripRadius, gameObject());
    Collider* own = GetComponentInChildren<Collider>();
    if (!target || !own) return false;
    // The refusals above keep the old hook; from here on it is gone, even if Init refuses the new
    // one.
    RemoveHook();
    // A fresh copy each throw: hooks do not come back from a pool.
    SceneObject* o = t->Instantiate({at.x, at.y, 0}, 0);
    auto* rope = o->GetComponent<RopeScript>();
    if (!rope || !rope->Init(RopeHold::At(own, from), target, rope->distance)) {
        ::Destroy(o);
        return false;
    }
    curHook.Reset(rope);
    if (AudioManager::Instance) AudioManager::Instance->Play("HookThrow");
    return true;
}

void Throwhook::RemoveHook() {
    if (curHook) curHook->DestroyRope();
    curHook.Reset();
}

REFLECT(Throwhook, Component, FIELD(hook), FIELD(curHook), FIELD(muzzle), FIELD(Reach))
