#pragma once
// Small pieces of item templates: a delayed start event (PowerBase), collision exclusions
// (HidenCollieders), a trap's hit parameters (TrapObject), the turners of a chainsaw and a speaker
// toward the unit's target, and markers without behaviour (StabbingIteam, TorenManager).
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/scene/event_list.h"
#include "platform/time/routine.h"
#include "pools/base_item_controller.h"
#include "units/transform_roate_hatitem.h"

class Collider;

class PowerBase : public BaseItemController {
public:
    float Delay = 1;
    EventList<> OnActive;

protected:
    void Start() override;

private:
    Routine Power();
};

class HidenCollieders : public Component {
public:
    Ref<Collider> thisCol;  // own when empty
    std::vector<Ref<Collider>> colliders;

protected:
    void Start() override;
};

class TrapObject : public Component {
public:
    std::string codenameConfig;
    float dmgDefault = 0;
    int breakMeshDefault = 0;
    float forceImpactDefault = 0;
    MeshMaterial canBreakMaterialDefault = MeshMaterial::NONE;

    float DmgDefault() const { return dmgDefault; }
    int BreakMeshDefault() const { return breakMeshDefault; }
    float ForceImpactDefault() const { return forceImpactDefault; }
    MeshMaterial CanBreakMaterialDefault() const { return canBreakMaterialDefault; }
};

// Both turn toward the target as the head item does.
class TransformRotateChainsaw : public TransformRoateHatitem {};
class TransformRotateSpeakerBlast : public TransformRoateHatitem {};

class StabbingIteam : public Component {
public:
    Ref<Collider> LuoiKiem;  // the blade
};

class TorenManager : public Component {};
