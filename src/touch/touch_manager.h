#pragma once
// Turns the player's touches on the battle field into spawns. The item menu holds the selection;
// a touch that begins outside the interface grants one spawn, and when it ends the selected thing
// is spawned where the finger was lifted (CLICK, DRAG), gets the drawn stroke (DRAW), or, for a
// tool (USE), follows the finger from the touch's start to its end. With the hand on, touches
// grab, throw and select instead, and pan the camera on empty ground.
//
// Touches are read once per frame, as early as the frame allows, and kept until the next physics
// step handles them: a tap between two steps is handled once, a frame with two steps sees it once.
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "touch/data_spawn.h"
#include "touch/hand_tool.h"
#include "touch/spawn_journal.h"
#include "util/manager_instance.h"

class Camera;
class LineRenderer;
class RigidBody;
class ItemControl;
class BaseItemController;
class Template;

class TouchManager : public Component {
public:
    // The last one created.
    static inline LastInstance<TouchManager> Instance;

    static constexpr int LimitMessageSeconds = 3;
    static inline const Color LimitMessageColor{1, 0, 0, 1};

    // What the last spawn attempt came to, for the state dump and the tests.
    enum class SpawnResult { None, Spawned, NoPermission, LimitItem, CoolDown, UnitLimit, Occupied, NothingSpawned };

    Ref<Camera> camBattle;
    Ref<LineRenderer> lineRenderer;
    std::vector<Vector2> curentScreenPos;  // the current gesture's screen points, in order
    bool CanSpawnItem = false;             // granted by a touch that began outside the interface
    bool TouchUse = true;                  // touches are handled only while on
    Ref<ItemControl> ItemControlUse;       // the tool under the finger
    Ref<RigidBody> curTarget;              // read by the vehicle panel; nothing here sets it
    Vector3 LockRangeCam{64, 64, 0};       // width and height of what the camera may show
    Vector3 PivotRangeCam{0, -10, 0};      // centre of that area
    float minXRange = 0, maxXRange = 0, minYRange = 0, maxYRange = 0;
    bool HandOn = false;                   // the hand tool instead of spawning

    void SpamAllItem(Vector3 worldPosition, const DataSpawn& data, const std::vector<Vector2>& screenPos);
    void SpawnItemControlUse(const DataSpawn& data);
    // Takes the tool back to its pool and forgets it.
    void ReMoveItemUse();
    BaseItemController* SpawnUnit(const DataSpawn& data, Vector3 worldPos);
    static bool CheckSpawnNoProblem(Vector2 posSpawn, float range);
    Vector3 ClampCamera(Vector3 targetPosition) const;
    // The area bounds from LockRangeCam and PivotRangeCam, and the camera moved inside them.
    void SetCameraBounds();

    // Undo is about to remove obj (a spawn of the player): redo may bring it back.
    void NoteUndo(const SceneObject* obj) { journal_.Removed(obj); }
    // Brings back what undo took last, at the same place with the same settings; false when
    // there is nothing to bring back or it cannot come back (the unit limit, an occupied place).
    bool Redo();
    size_t RedoCount() const { return journal_.redoCount(); }

    void SetHand(bool on);
    HandTool& Hand() { return hand_; }

    SpawnResult LastSpawnResult() const { return lastResult_; }
    const std::string& LastSpawnCode() const { return lastCode_; }
    // What the dump's "touch" section shows.
    Json DumpState() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    struct TouchEvent {
        TouchPhase phase;
        Vector2 position;
        bool overInterface;
    };
    // The frame's first touch, queued once per frame.
    void ReadTouches();
    void Handle(const TouchEvent& e);
    void HandleHand(const TouchEvent& e);
    void EndGesture();
    Vector3 WorldPoint(Vector2 screen) const;
    // The spawn itself, after the menu's checks; null when nothing was spawned (result says why).
    SceneObject* Place(const DataSpawn& data, Vector3 worldPosition, const std::vector<Vector3>& screenPoints,
                       SpawnResult& result);
    std::shared_ptr<Template> TemplateOf(const std::string& codeName) const;

    std::vector<TouchEvent> pending_;
    int readFrame_ = -1;
    bool gesture_ = false;  // the current touch began outside the interface
    SpawnResult lastResult_ = SpawnResult::None;
    std::string lastCode_;
    SpawnJournal journal_;
    HandTool hand_;
    Vector2 panFrom_;
};
