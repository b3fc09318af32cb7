#pragma once
// A destructible building piece. While its house stands it is frozen (kinematic, its joint off);
// when its hit points run out it hides, drops its chunks and, if it was frozen, wakes its house.
#include <vector>

#include "pools/base_item_controller.h"
#include "platform/render/sprite.h"
#include "platform/scene/event_list.h"

class Collider;
class FixedJoint;
class MaterialCustom;
class RigidBody;
class SpriteRenderer;

class DestroyCtyMaterial : public BaseItemController {
public:
    Ref<MaterialCustom> body;
    std::vector<SpritePtr> StateHp;  // authored, not used
    Ref<SpriteRenderer> Visual;      // the intact picture
    Ref<Collider> Col;               // the intact collider
    Ref<SceneObject> chucks;         // broken chunks, shown on destruction (one time in two)
    Ref<RigidBody> rgBody;
    Ref<FixedJoint> fixedJoint;      // holds the piece to its neighbour while the house stands
    std::vector<Ref<Collider>> CrackColliderWalls;  // removed after destruction when IsDespawn
    bool IsDespawn = false;
    float DeSpawmDelay = 1;
    bool FreezeStart = true;         // the piece may be frozen by its house
    EventList<> TakeDame;            // a frozen piece was destroyed: its house listens
    bool _isFreeze = false;

    MaterialCustom* Body() const { return body.Get(); }
    // Only when FreezeStart: joint off, kinematic.
    void Freeze();
    // Joint on, dynamic.
    void Active();
    // The piece's destruction; explosives explode here.
    virtual void OnItemDestroy();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionBegin(const Collision& collision) override;

private:
    int deathListener_ = 0;
};
