/*
 * Runs a rod whose two clamps each fix themselves to a body they touch. A contact passes from
 * OnTriggerBegin to Connect, which has the clamp Grab the body and records it as first or second;
 * the second grab also locks the rod. Release by event, lost hold or broken joint ends in LetGo,
 * which leaves the grabbing trigger off. OnDespawn reopens the clamps and removes the lock, and
 * OnSpawn puts the rod's ends back for the next use.
 */
#include "items/ropes/solids_link_ver2.h"

#include "platform/physics/collider.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/reflect.h"
#include "units/listening_event.h"
#include "util/audio_manager.h"

void SolidsLinkVer2::Awake() {
    if (!LineVisual) LineVisual.Reset(GetComponent<LineRenderer>());
    // Play moves these bodies, so their starting pose is kept here for OnSpawn to restore. It is
    // local, and so follows wherever the rod is spawned.
    if (HolderA) authoredA_ = {HolderA->transform()->localPosition(), HolderA->transform()->localEulerAngles()};
    if (HolderB) authoredB_ = {HolderB->transform()->localPosition(), HolderB->transform()->localEulerAngles()};
}

void SolidsLinkVer2::OnSpawn() {
    for (auto [body, pose] : {std::pair{HolderA.Get(), authoredA_}, std::pair{HolderB.Get(), authoredB_}}) {
        if (!body) continue;
        body->transform()->SetLocalPosition(pose.position);
        body->transform()->SetLocalEulerAngles(pose.angles);
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
}

void SolidsLinkVer2::Connect(HolderLink* clamp, Collider* touched) {
    // A collider without a body is passed over, so the clamps do not grip static ground.
    if (!clamp || clamp->IsConnet || !touched || !touched->attachedRigidbody()) return;
    if (touched->transform()->IsChildOf(transform())) return;  // not itself
    ListeningEvent* heard = clamp->Grab(RopeHold::At(touched, clamp->transform()->position()));
    if (!HolderBegin) {
        HolderBegin.Reset(clamp);
        ListeningEventBegin.Reset(heard);
    } else {
        HolderEnd.Reset(clamp);
        ListeningEventEnd.Reset(heard);
        // The lock fixes the angle of this moment, so it is made after the second grab and not
        // again while one exists.
        if (HolderA && HolderB && !RodLock) {
            RodLock.Reset(HolderB->gameObject()->AddComponent<FixedJoint>());
            RodLock->SetConnectedBody(HolderA.Get());
        }
    }
    if (AudioManager::Instance) AudioManager::Instance->Play("ClampSnap");
}

void SolidsLinkVer2::LateUpdate() {
    if (!LineVisual || !HolderA || !HolderB) return;
    Vector3 a = HolderA->transform()->position(), b = HolderB->transform()->position();
    LineVisual->SetPositions({{a.x, a.y, 0}, {b.x, b.y, 0}});
}

void SolidsLinkVer2::OnDespawn() {
    // Reopen also runs on clamps that hold nothing, so LetGo has to work for those as well.
    for (HolderLink* clamp : GetComponentsInChildren<HolderLink>(true)) clamp->Reopen();
    HolderBegin.Reset();
    HolderEnd.Reset();
    ListeningEventBegin.Reset();
    ListeningEventEnd.Reset();
    Ropes::RemoveJoint(RodLock.Get());
    RodLock.Reset();
}

void HolderLink::Awake() {
    if (!solidsLinkVer2) solidsLinkVer2.Reset(GetComponentInParent<SolidsLinkVer2>());
}

void HolderLink::OnTriggerBegin(Collider* other) {
    if (IsConnet || !solidsLinkVer2 || !other || other->isTrigger()) return;
    // Grab switches this trigger off and Reopen switches it on again, so a clamp that has let go
    // does not grab a second time before the rod is despawned. The check also covers a contact
    // reported after the switch.
    if (colDetect && !colDetect->enabled()) return;
    if (other->gameObject()->layer() == Layers::NameToLayer("Rope")) return;
    solidsLinkVer2->Connect(this, other);
}

// Null has two meanings: without a body nothing was grabbed, while a body without a ListeningEvent
// is held all the same. IsConnet tells them apart.
ListeningEvent* HolderLink::Grab(const RopeHold& hold) {
    RigidBody* body = hold.body();
    if (!body) return nullptr;
    held_ = hold;
    // Automatic anchors: the thing stays where it is against the clamp instead of jumping to it.
    auto* j = gameObject()->AddComponent<FixedJoint>();
    j->SetConnectedBody(body);
    AnchorFixedJoint2d.Reset(j);
    if (Visual) Visual->SetEnabled(false);
    if (colDetect) colDetect->SetEnabled(false);
    IsConnet = true;
    listening_.Reset(body->GetComponent<ListeningEvent>());
    if (listening_) {
        // The ids are kept because LetGo needs them to unsubscribe; the listeners capture this
        // clamp.
        onDestroy_ = listening_->DestroyAction.AddListener([this] { LetGo(); });
        onBreak_ = listening_->OnBreakJoint.AddListener([this] { LetGo(); });
    }
    return listening_.Get();
}

// Frees only this clamp. The rod's HolderBegin, HolderEnd and RodLock stay as they are until
// OnDespawn.
void HolderLink::LetGo() {
    Ropes::RemoveJoint(AnchorFixedJoint2d.Get());
    AnchorFixedJoint2d.Reset();
    if (listening_) {
        listening_->DestroyAction.RemoveListener(onDestroy_);
        listening_->OnBreakJoint.RemoveListener(onBreak_);
    }
    listening_.Reset();
    held_ = {};
    IsConnet = false;
    if (Visual) Visual->SetEnabled(true);
}

void HolderLink::Reopen() {
    LetGo();
    if (colDetect) colDetect->SetEnabled(true);
}

void HolderLink::FixedUpdate() {
    // Catches a thing that has no ListeningEvent, or that is switched off or pooled without firing
    // it.
    if (IsConnet && !held_.Holds()) LetGo();
}

void HolderLink::OnJointBreak(Joint* joint) {
    // Other joints may sit on the same object, so only the grip joint's break opens the clamp.
    if (joint && joint == AnchorFixedJoint2d.Get()) LetGo();
}

REFLECT(SolidsLinkVer2, BaseItemController, FIELD(HolderA), FIELD(HolderB), FIELD(LineVisual), FIELD(HolderBegin),
        FIELD(HolderEnd), FIELD(SpringJoint), FIELD(RodLock), FIELD(ListeningEventBegin),
        FIELD(ListeningEventEnd))
REFLECT(HolderLink, Component, FIELD(solidsLinkVer2), FIELD(colDetect), FIELD(AnchorFixedJoint2d), FIELD(Visual),
        FIELD(IsConnet), METHOD(LetGo))
