#pragma once
// A scripted pass over the map: the plane comes in at one edge of the map, crosses it, drops its
// bombs one after another from its release point and goes away; an escort plane may follow it in.
// A plane that does not fly (a ground column) drives across at the touched height instead, and
// only on the ground: touched in the sky it is gone at once.
#include <string>
#include <vector>

#include "platform/assets/template.h"
#include "platform/base/math.h"
#include "platform/time/tween.h"
#include "pools/base_item_controller.h"
#include "util/shared_loop.h"

class BomberPlane : public BaseItemController {
public:
    Ref<Transform> pivot;           // bomb release point
    float rangeMoveX = 0;           // x the plane flies to (mirrored when it comes in from the right)
    float timeMove = 0;             // crossing time; also the wait before it goes away
    float timeDelayDropBomb = 0;    // before the first bomb and before the escort
    float timeDropBombPerStep = 0;  // between bombs
    int bombTotal = 0;              // bombs per pass
    TemplateRef bombPrefab;
    TemplateRef deviceFollow;   // the escort, a BomberPlane; optional
    std::string NameSoundMove;  // motor sound
    float _timerDrop = 0;
    bool _isDrop = false;
    int _bombDroped = 0;
    float _rangePosYStart = 2;  // height spread of flying planes about the map's bomber height
    bool CanMove = true;        // crosses; otherwise it only waits and leaves
    bool CanDropBomb = true;
    bool IsFly = true;      // at the map's bomber height; otherwise at the touched height
    bool StartLeft = true;  // comes in at the left edge

    // Half the map's width when the battle has no map.
    static constexpr float DefaultHalfWidth = 30;
    // How far past the map's edge a crossing ends at the least, so the plane leaves the view.
    static constexpr float ExitMargin = 10;

    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
    virtual void OnPlanInit();
    virtual void SetPosStart();
    virtual void Move();
    virtual void Finish();
    // One bomb from the release point, while the pass has bombs left.
    void DropBomb();
    // Where the crossing ends: rangeMoveX on the far side, but never short of the map's edge.
    float EndX() const;
    // Lets go of the motor sound (it stops with the last plane that holds it).
    void StopMotor();

protected:
    void Update() override;
    void OnDisable() override;

private:
    friend struct BomberRoutines;
    void StartEscort();
    // The map's left and right edges in the world.
    static Vector2 MapEdges();
    Tween crossing_;
    SharedLoop motor_;
};
