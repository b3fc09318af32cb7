/*
 * Plays small looping demonstrations in which a pointer travels between marked places, taps, and
 * makes something happen. Three of them are endless routines that put the pointer back at Begin
 * after each pass; the last slides its own rect to and fro and hides itself after a set time.
 * Steps are paced by waits as long as the tweens they accompany.
 */
#include "ui/tutorial_demos.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/time/tween.h"
#include "platform/widgets/rect_transform.h"

namespace {
// Waits for a world-position tween of the pointer (or anything) to finish.
Routine MoveAndWait(Transform* t, Transform* to, float seconds) {
    // The target's position is read once, at the start. The wait below runs even when either
    // transform is missing, so the calling loops keep their pace.
    if (t && to) Tweens::Move(t, to->position(), seconds);
    co_await Wait(seconds);
}
void Show(const Ref<SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void PutAt(const Ref<Transform>& t, const Ref<Transform>& at) {
    if (t && at) t->SetPosition(at->position());
}
}  // namespace

void TutorialPointer::Tap(Transform* touch, int vibrato) {
    if (touch) Tweens::ShakeScale(touch, TapSeconds, 1, vibrato, 0, true);
}

// ---- TutorialActive ----

void TutorialActive::Start() { Routines::Start(this, Loop()); }

// One pass takes six seconds: two idle, two moving, two with obj shown.
Routine TutorialActive::Loop() {
    for (;;) {
        Show(obj, false);
        co_await Wait(2);
        co_await MoveAndWait(Touch.Get(), Click.Get(), 2);
        TutorialPointer::Tap(Touch.Get(), 2);
        Show(obj, true);
        co_await Wait(2);
        Show(obj, false);
        PutAt(Touch, Begin);
    }
}

// ---- TutorialBeginDrag ----

void TutorialBeginDrag::Start() { Routines::Start(this, Loop()); }

// The loop can be cut off while its copy is on show, so the copy is removed here as well.
void TutorialBeginDrag::OnDestroy() {
    if (obj) Destroy(obj.Get());
}

// One pass takes eight seconds, and the copy exists for the last two. obj holds at most one copy,
// destroyed before the next is made.
Routine TutorialBeginDrag::Loop() {
    for (;;) {
        if (obj) Destroy(obj.Get());
        obj.Reset();
        co_await Wait(2);
        co_await MoveAndWait(Touch.Get(), Click.Get(), 2);
        TutorialPointer::Tap(Touch.Get(), 1);
        co_await MoveAndWait(Touch.Get(), PointSpawn.Get(), 2);
        if (Prefabs && PointSpawn) {
            obj.Reset(Prefabs.Get()->Instantiate());
            if (obj) obj->transform()->SetPosition(PointSpawn->position());
        }
        co_await Wait(2);
        if (obj) Destroy(obj.Get());
        obj.Reset();
        PutAt(Touch, Begin);
    }
}

// ---- TutorialActiveWeapon ----

void TutorialActiveWeapon::Start() {
    // Taken before the loop first moves the gun, since each pass restores it to this place.
    if (gun) OriginPosGun = gun->transform()->position();
    Routines::Start(this, Loop());
}

Routine TutorialActiveWeapon::Loop() {
    for (;;) {
        Show(table, false);
        co_await Wait(2);
        co_await MoveAndWait(Touch.Get(), pivotGunBegin.Get(), 1.5f);
        // Started together with the pointer's move and just as long, 1.2 seconds, so the gun seems
        // carried by it.
        if (gun && rightUnitGun) Tweens::Move(gun->transform(), rightUnitGun->position(), 1.2f);
        co_await MoveAndWait(Touch.Get(), rightUnitTouch.Get(), 1.2f);
        PutAt(Touch, head);
        TutorialPointer::Tap(Touch.Get(), 2);
        Show(table, true);
        co_await MoveAndWait(Touch.Get(), Click.Get(), 2);
        TutorialPointer::Tap(Touch.Get(), 2);
        Collider* collider = gun ? gun->GetComponent<Collider>() : nullptr;
        // Off before the gun flies to the hand, so its collider meets nothing on the way.
        if (collider) collider->SetEnabled(false);
        if (gun && hand) {
            Tweens::Move(gun->transform(), hand->position(), 0.8f);
            Tweens::LocalRotate(gun->transform(), {0, 0, -75.59f}, 0.8f);
        }
        co_await Wait(0.8f);
        // The 0.8 second move is over by now; with simulation off, physics doesn't pull the gun
        // out of the hand during the 2.5 seconds it is held.
        if (gun) gun->SetSimulated(false);
        co_await Wait(2.5f);
        if (gun) {
            gun->SetSimulated(true);
            if (collider) collider->SetEnabled(true);
            // The gun goes back to its start whole: place and turn, so each loop starts alike.
            gun->transform()->SetPosition(OriginPosGun);
            gun->transform()->SetLocalEulerAngles({0, 0, 0});
        }
        Show(table, false);
        PutAt(Touch, Begin);
    }
}

// ---- TutorialDraw ----

void TutorialDraw::OnEnable() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // Saved on the first enable only. Hidden in mid-slide, the rect keeps its shifted x, and
    // taking that as the start would make it creep further each time it is shown.
    if (!started_) startX_ = rect->anchoredPosition.x;
    started_ = true;
    rect->anchoredPosition.x = startX_;
    Tweens::To(this, [rect] { return rect->anchoredPosition.x; }, [rect](float x) { rect->anchoredPosition.x = x; },
               SlideX, SlideSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    Routines::Start(this, HideLater());
}

// The slide repeats without end, so it has to be killed here; otherwise the next enable would add
// a second tween writing the same x.
void TutorialDraw::OnDisable() { Tweens::Kill(this); }

Routine TutorialDraw::HideLater() {
    co_await Wait(ShownSeconds);
    // Deactivating the object also runs OnDisable, which ends the slide.
    gameObject()->SetActive(false);
}

REFLECT(TutorialActive, Component, FIELD(Begin), FIELD(Click), FIELD(Touch), FIELD(obj))
REFLECT(TutorialBeginDrag, Component, FIELD(Begin), FIELD(Click), FIELD(PointSpawn), FIELD(Touch), FIELD(Prefabs))
REFLECT(TutorialActiveWeapon, Component, FIELD(Begin), FIELD(pivotGunBegin), FIELD(rightUnitTouch), FIELD(rightUnitGun),
        FIELD(head), FIELD(Click), FIELD(hand), FIELD(Touch), FIELD(gun), FIELD(table), FIELD(OriginPosGun))
REFLECT(TutorialDraw, Component)
