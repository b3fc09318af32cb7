#pragma once
// A segment of a unit (head, torso, limbs): its own hit points in three bands, the joint that holds
// it to its neighbour, burning, freezing and the push of a hit. Every way damage reaches a unit
// goes through its parts: a direct hit costs the unit and the part, a blast only the part, a hard
// landing hurts like a direct hit. At 0 the part breaks off and its unit dies.
//
// Bands: at or below MediumBodyPartsHP the part is down, at or below LowBodyPartsHP it has fallen;
// each first crossing loosens the joint to that band's settings (AngleMedium, AngleLow).
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/time/routine.h"

class Unit;
class Balance;
class Arms;
class RigidBody;
class HingeJoint;
class Collider;
class ListeningEvent;
class SpriteRenderer;
class MeshCanBreak;

class BodyParts : public Component {
public:
    std::string Codename;
    bool IsWeakness = false;        // its breaking off kills the unit first
    bool IsCanBurn = true;
    bool IsCanCorrosive = true;
    float MaxBodyPartsHP = 100;
    float MediumBodyPartsHP = 60;   // at or below: down
    float LowBodyPartsHP = 30;      // at or below: fallen
    float ParameterPhysic = 1;      // landing damage per unit of speed and mass
    int ParameterRangeBreakWithImpact = 0;
    bool isDownBodyPart = false;
    bool isFalenBodyPart = false;
    bool isBrokenBodyPart = false;  // broken off, or limp because a part it hangs on broke
    bool IsApplyConfigAngle = true; // apply AngleHigh to the joint when created
    // Joint settings per band: x lower limit, y upper limit (degrees, facing right), z break force
    // and torque (0 or less: cannot break).
    Vector3 AngleHigh{-30, 30, 0}, AngleMedium{-45, 45, 0}, AngleLow{-90, 90, 0};
    Color Minor = Color::white(), Moderate = Color::white(), Major = Color::white();
    float currentBodyPartsHP = 0;
    Ref<Unit> mainBody;             // the unit above it
    Ref<HingeJoint> joint2D;        // its own hinge when empty
    Ref<Balance> balance;           // its own when empty
    Ref<RigidBody> rgBody;
    Ref<Arms> myArm;
    bool IsCorrosive = false;       // burning or corroding
    bool IsCorrosived = false;      // never burns (corrosion still applies)
    float RangeDetectedBurning = 0.6f;
    Ref<Collider> polygonCollider;  // the part's main collider: its first one
    Ref<Collider> BoneCollider;     // an optional second collider
    int isGround = 0;               // layers whose contact hurts on landing
    int isHideImpact = 0;           // layers whose contact never hurts
    std::vector<Ref<BodyParts>> balancesChildren;  // go limp when this part breaks off
    Ref<ListeningEvent> listeningEvent;
    std::vector<Ref<SceneObject>> CorrosiveFXs;    // fire effects on the part
    Color CurrentChange = Color::white();
    float DmgCorrosive = 0;         // hit points lost per RateCorrosive seconds while burning
    float RateCorrosive = 0.1f;
    float BreakForceInFreeze = 1500;
    bool IsFreeze = false;
    bool IsCanFreeze = true;
    Ref<Transform> FxFreeze;        // the direct child named "Freeze"
    Vector2 startSize{1, 1};        // local scale when set up
    Ref<MeshCanBreak> meshBreak;    // the part's breakable picture: its own when empty

    std::string BodyPartsID() const;
    float CurrentBodyPartsHP() const { return currentBodyPartsHP; }
    Unit* MainBody() const { return mainBody.Get(); }
    // "high", "medium" or "low": the band the hit points have reached.
    const char* Band() const;

    // A direct hit: the unit (unless the part is off) and the part lose dmg. Not-finite damage is
    // refused. The hit's points, source, material and break range are for effects to come.
    void TakeDmg(float dmg, const std::vector<Vector2>& pointHit = {}, Transform* collision = nullptr,
                 MeshMaterial material = MeshMaterial::NONE, int rangeBreakMesh = 0, bool _isFxInImpact = false);
    // Explosion damage: only the part.
    void TakeDameBoomb(float dmg);
    // Marks the picture where it was hit: a hole of `rangeBreakMesh` pixels where the hit's
    // material cuts the part's, a blood tint otherwise.
    void Wound(const std::vector<Vector2>& pointHit, MeshMaterial material, int rangeBreakMesh);
    void UpdateHpWithImpact(float value, bool isBleeding = false, const std::vector<Vector2>& pointHit = {},
                            Transform* collision = nullptr, MeshMaterial material = MeshMaterial::NONE,
                            int rangeBreakMesh = 0, bool isFxInImpact = false);
    // A continuous push of luc along direction.
    void AddForceImpact(float luc, Vector2 direction);
    // The band rule: every change of the part's hit points goes through here.
    void UpdateHP(float value);

    void StartBurn(Color change, float dmg, float rate);
    void StartFreeze();
    void DisableFreeze();
    void SetGravity(float gravity);
    void SetEnableBalance(bool isAct);
    void DisableChildrenBalance();
    // Limp at the unit's death: hit points down into the fallen band, never broken off.
    void SetBreakBody();
    // Breaks the part off; inUnit skips the weak-point rule and leaving the unit's list.
    void OnDeath(bool inUnit);
    void OnRevival();
    void Init();
    // Removes its fire effects through the pools.
    void DespawnFireFX();

protected:
    void Awake() override;
    void OnCollisionBegin(const Collision& collision) override;
    void OnJointBreak(Joint* joint) override;

private:
    // Applies joint settings, mirrored while the part faces left.
    void SetJoint2D(Vector3 settings);
    // The settings of the band the part has reached.
    void ApplyBandJoint();
    Routine Burning();

    Ref<SpriteRenderer> picture_;
    RoutineHandle burning_;
};
