#pragma once
// A black hole: once used it holds its carrier still and pulls every body on LayerValid that
// enters its trigger toward its centre, harder the closer it is (bounded close in), until it
// goes after DurationAlive.
#include <vector>

#include "items/explosives/effect_base.h"

class CircleCollider;
class Collider;

class BlackHole : public EffectBase {
public:
    int LayerValid = 0;
    float intensity = 10;
    float DurationAlive = 5;
    Ref<CircleCollider> Collider;  // the pulling trigger; own when empty
    bool ShowFX = true;
    Ref<::Collider> Main;          // the carrier's collider
    bool isUse = false;
    std::vector<Ref<::Collider>> colliders;  // never touch the pulling trigger

    // Closer than this the pull no longer grows: it stays at intensity / MinPullDistance.
    static constexpr float MinPullDistance = 0.5f;

    void Use() override;
    // The pull on a body at this offset from the centre (toward the centre).
    Vector2 Pull(Vector2 toCentre) const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnTriggerBegin(::Collider* other) override { Attract(other); }
    void OnTriggerStay(::Collider* other) override { Attract(other); }

private:
    void Attract(::Collider* other);
};
