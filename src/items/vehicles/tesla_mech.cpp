/*
 * Turns the mech toward the nearest unit other than its seated one and switches its attack
 * animation. OnActive does both, or leaves facing and flag alone when it finds no target; UnActive
 * clears the flag.
 */
#include "items/vehicles/tesla_mech.h"

#include <cmath>
#include <vector>

#include "items/item_hooks.h"
#include "items/vehicles/seat_drive.h"
#include "platform/scene/reflect.h"
#include "platform/time/animator.h"
#include "units/unit.h"

void TeslaMech::OnActive() {
    std::vector<Unit*> skip;
    if (seatDrive && seatDrive->Seated()) skip.push_back(seatDrive->Seated());
    float dis = 0;
    Unit* target = CallHook(ItemHooks::Get().GetNearestUnitExcept, transform()->position(), dis, skip);
    if (!target) return;
    Vector3 s = transform()->localScale();
    // Only the sign of x is chosen, so repeated calls cannot flip it back and forth: -2 becomes 2
    // for a target to the right.
    float x = std::abs(s.x);
    s.x = target->PosMain().x > transform()->position().x ? x : -x;
    transform()->SetLocalScale(s);
    if (animator) animator->SetBool(ActiveFlag, true);
}

void TeslaMech::UnActive() {
    if (animator) animator->SetBool(ActiveFlag, false);
}

REFLECT(TeslaMech, Component, FIELD(animator), FIELD(seatDrive), METHOD(OnActive), METHOD(UnActive))
