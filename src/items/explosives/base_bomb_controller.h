#pragma once
// A dropped bomb: spawned high above the touched x, it falls and on its first contact blasts
// everything in range (map cells and materials by the falloff, body parts in full), shows its
// impact effect and shock wave and goes back to its pool.
#include <string>

#include "platform/assets/template.h"
#include "platform/base/math.h"
#include "platform/scene/reflect.h"
#include "pools/base_item_controller.h"

class Collider;

enum class TypeBomb { Immediately = 0, UnImmediately = 1 };
REFLECT_ENUM(TypeBomb, Immediately, UnImmediately)

class BaseBombController : public BaseItemController {
public:
    TemplateRef FX_Impact;
    float ScaleFX = 2;
    Ref<Collider> col;
    TemplateRef explosionWave;  // carries an Explosion
    Ref<SceneObject> Smoke;
    TypeBomb typeBomb = TypeBomb::Immediately;
    std::string NameSoundImpact, NameSoundSpawn;
    float MinRelativeVelocity = 1;
    float RangeExplosion = 0;
    float DmgExplosion = 0;
    float PowerExplosion = 0;
    float BlockToExplodeTotal = 0;
    int layerCell = 0;
    int _blockAtagetTotal = 0;
    int RangePunch = 2;
    bool UseShockWave = false;
    bool IsLife = false;
    Vector3 currentPos;
    bool SoundAppearanceRate = false;
    float DameBurn = 0, RangeBurn = 0;

    // Seconds the blast effect and the shock wave stay before they go back to their pools.
    static constexpr float FxSeconds = 3;
    // Drop height above the map's surface when it has no bomber start point.
    static constexpr float DefaultDropHeight = 40;

    // Placed above the touched x, at the height bombers start from, then armed.
    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
    virtual void SetStatusStartUp();
    virtual void Active(float Range);
    virtual void ItemImpact();
    virtual void SetBombDespawn();
    virtual void ExplodenFinish();
    // Goes off where it is now, as on its first contact.
    void Detonate();
    // Sets burning every material within Range of the bomb.
    void Burn(float Range, float dameBurn);
    // Whether this blast is heard: always, or 4 times in 10 with SoundAppearanceRate.
    bool HearImpact() const;
    // The height bombs start from over the current map: its bomber start point's, else fallback
    // above the map's surface; fallback itself when there is no map.
    static float DropHeight(float fallback = DefaultDropHeight);

protected:
    // Back from its pool a bomb is not live until it is armed again.
    void OnEnable() override { IsLife = false; }
    void OnCollisionBegin(const Collision& collision) override;
    // The blast effect at currentPos and its sound.
    void ShowImpact();
    // The shock wave (a template carrying an effect) set off at a point.
    static void SpawnShockWave(const TemplateRef& wave, Vector3 at);
};
