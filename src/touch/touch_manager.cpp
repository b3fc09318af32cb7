/*
 * Queues touches in pending_ and works them off in FixedUpdate, through HandleHand when the hand
 * is on and through Handle otherwise. In Handle a touch's start sets gesture_ and CanSpawnItem,
 * its moves collect points, and its end calls SpamAllItem, which asks the menu's hooks, lets Place
 * do the spawning and writes the result to the journal. Redo takes a record from that journal and
 * goes straight to Place. EndGesture resets the shared gesture state, so each new touch has to
 * start from it.
 */
#include "touch/touch_manager.h"

#include <algorithm>
#include <cmath>

#include "core/game_hooks.h"
#include "items/item_control.h"
#include "items/item_hooks.h"
#include "platform/assets/template.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/runtime/state_dump.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "pools/game_object_extension.h"
#include "pools/resource_collections.h"
#include "registry/battle_manager.h"
#include "services/tracking_manager.h"
#include "touch/touch_hooks.h"
#include "units/unit.h"
#include "world/tnt_material.h"

namespace {
const char* ResultName(TouchManager::SpawnResult r) {
    using R = TouchManager::SpawnResult;
    switch (r) {
        case R::None: return "none";
        case R::Spawned: return "spawned";
        case R::NoPermission: return "no permission";
        case R::LimitItem: return "used up";
        case R::CoolDown: return "cooling down";
        case R::UnitLimit: return "unit limit";
        case R::Occupied: return "area occupied";
        case R::NothingSpawned: return "nothing spawned";
    }
    return "";
}

const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "canceled";
    }
    return "";
}

std::vector<Vector3> Flat3(const std::vector<Vector2>& points) {
    std::vector<Vector3> out;
    out.reserve(points.size());
    for (Vector2 p : points) out.push_back({p.x, p.y, 0});
    return out;
}

// Looks at the template's root without spawning it; components derived from Unit count as well.
bool HasUnit(const Template& t) {
    static const reflect::TypeInfo* unitType = reflect::Registry::Of(typeid(Unit));
    return std::any_of(t.root().components.begin(), t.root().components.end(),
                       [](const Template::Comp& c) { return c.type && c.type->IsA(unitType); });
}
}  // namespace

void TouchManager::Awake() {
    Instance.Take(this);
    StateDump::AddSection("touch", [] { return Instance ? Instance->DumpState() : Json(); });
    // The hook asks Instance and does not capture this, so it follows whichever manager is current
    // and answers null when there is none.
    ItemHooks::Get().TouchedBody = [] { return Instance ? Instance->Hand().Touched() : nullptr; };
}

void TouchManager::OnDestroy() {
    hand_.Release();
    // A manager that a newer one has replaced must leave the dump section and the hook alone,
    // since they now serve its successor.
    if (Instance != this) return;
    Instance.Release(this);
    StateDump::RemoveSection("touch");
    ItemHooks::Get().TouchedBody = nullptr;
}

void TouchManager::Start() { SetCameraBounds(); }

void TouchManager::SetCameraBounds() {
    // With the default values x runs from -32 to 32 and y from -42 to 22.
    minXRange = PivotRangeCam.x - LockRangeCam.x / 2;
    maxXRange = PivotRangeCam.x + LockRangeCam.x / 2;
    minYRange = PivotRangeCam.y - LockRangeCam.y / 2;
    maxYRange = PivotRangeCam.y + LockRangeCam.y / 2;
    if (camBattle) camBattle->transform()->SetPosition(ClampCamera(camBattle->transform()->position()));
}

Vector3 TouchManager::ClampCamera(Vector3 target) const {
    if (!camBattle) return target;
    float h = camBattle->orthographicSize;
    // Half the view's width. With size 10 and aspect 2 the view reaches 20 sideways and 10 up and
    // down, so the default area lets the centre move within -12 to 12 in x and -32 to 12 in y.
    float w = h * camBattle->aspect();
    // An area narrower (or lower) than the view keeps the view centred on it.
    auto clamp = [](float v, float lo, float hi, float half) {
        // Without this case std::clamp would get a lower limit above its upper one. With size 40
        // the default height of 64 is less than 80, so y stays at -10.
        if (hi - lo <= 2 * half) return (lo + hi) / 2;
        return std::clamp(v, lo + half, hi - half);
    };
    // The depth comes from the camera and not from the target, so a caller's z has no effect.
    return {clamp(target.x, minXRange, maxXRange, w), clamp(target.y, minYRange, maxYRange, h),
            camBattle->transform()->position().z};
}

Vector3 TouchManager::WorldPoint(Vector2 screen) const {
    Camera* cam = camBattle ? camBattle.Get() : Camera::main();
    // With no camera at all the screen coordinates pass through unchanged as world coordinates.
    if (!cam) return {screen.x, screen.y, 0};
    Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y, 0};
}

void TouchManager::Update() { ReadTouches(); }

void TouchManager::FixedUpdate() {
    ReadTouches();
    if (pending_.empty()) return;
    std::vector<TouchEvent> events;
    // Swapping empties the queue before handling starts, so handlers work on a list that nothing
    // else adds to.
    events.swap(pending_);
    // Popups over the battle (the gift, more uses) keep its touches off while they are open.
    bool blocked = !TouchUse || CallHook(GameHooks::Get().battleTouchesBlocked);
    for (const TouchEvent& e : events) {
        // Blocked touches are dropped and not kept, so closing a popup does not replay them.
        if (blocked) continue;
        if (HandOn) HandleHand(e);
        else Handle(e);
    }
}

void TouchManager::Handle(const TouchEvent& e) {
    const DataSpawn* sel = CallHook(TouchHooks::Get().CurrentDataSpawn);
    switch (e.phase) {
        case TouchPhase::Began:
            // Clears what an earlier touch may have left behind if its end was never handled.
            EndGesture();
            if (e.overInterface) return;
            gesture_ = true;
            // The point must be stored before SpawnItemControlUse runs, which places the tool at
            // the first point of the gesture.
            curentScreenPos.push_back(e.position);
            CanSpawnItem = true;
            if (sel) SpawnItemControlUse(*sel);
            return;
        case TouchPhase::Moved:
            if (!gesture_ || !sel) return;
            if (sel->ControlType == ControlType::USE) {
                if (ItemControlUse) ItemControlUse->Use(WorldPoint(e.position));
            } else if (sel->ControlType == ControlType::DRAW) {
                curentScreenPos.push_back(e.position);
                if (lineRenderer) {
                    // EndGesture left the count at 0, so the first move makes it 1 and writes
                    // index 0.
                    lineRenderer->SetPositionCount(lineRenderer->positionCount() + 1);
                    lineRenderer->SetPosition(lineRenderer->positionCount() - 1, WorldPoint(e.position));
                }
            }
            return;
        case TouchPhase::Ended:
            if (gesture_ && sel && !e.overInterface) {
                // The control type decides which points the item gets: CLICK hands over the start
                // alone, DRAG the start and the end, DRAW the start and each move.
                if (sel->ControlType == ControlType::DRAG) curentScreenPos.push_back(e.position);
                // A tool was already spawned when the touch began, so the end only takes it away.
                if (sel->ControlType == ControlType::USE) ReMoveItemUse();
                else SpamAllItem(WorldPoint(e.position), *sel, curentScreenPos);
            }
            EndGesture();
            return;
        case TouchPhase::Canceled:
            ReMoveItemUse();
            EndGesture();
            return;
        case TouchPhase::Stationary:
            return;
    }
}

// A touch ended however it ended: its stroke goes and so does any spawn it did not use.
void TouchManager::EndGesture() {
    curentScreenPos.clear();
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    CanSpawnItem = false;
    gesture_ = false;
}

void TouchManager::HandleHand(const TouchEvent& e) {
    Vector3 w = WorldPoint(e.position);
    Vector2 world{w.x, w.y};
    double now = Time::unscaledTime;
    switch (e.phase) {
        case TouchPhase::Began:
            hand_.Release();
            // A touch that starts on the interface is ignored until the next one begins, even if
            // it slides onto the field.
            gesture_ = !e.overInterface;
            if (!gesture_) return;
            hand_.Begin(world, e.position, now);
            panFrom_ = e.position;
            return;
        case TouchPhase::Moved:
            if (!gesture_) return;
            hand_.Move(world, e.position, now);
            if (hand_.mode() == HandTool::Mode::Pan && camBattle) {
                // The ground under the finger stays under it.
                Vector3 from = WorldPoint(panFrom_);
                // Both points are converted before the camera moves. If the finger goes from world
                // x 3 to 5, the camera moves by -2 and the ground follows the finger.
                Vector3 p = camBattle->transform()->position();
                camBattle->transform()->SetPosition(ClampCamera({p.x + from.x - w.x, p.y + from.y - w.y, p.z}));
            }
            // Kept as a screen point, because a world point taken before the camera moved would no
            // longer match the finger.
            panFrom_ = e.position;
            return;
        case TouchPhase::Ended:
            if (gesture_) hand_.End(world, e.position, now);
            gesture_ = false;
            return;
        case TouchPhase::Canceled:
            hand_.Release();
            gesture_ = false;
            return;
        case TouchPhase::Stationary:
            return;
    }
}

void TouchManager::SetHand(bool on) {
    // Setting the same mode again must not break off a touch in progress.
    if (HandOn == on) return;
    HandOn = on;
    // Nothing of a running touch may pass into the other mode: the held body is let go without a
    // throw, the tool goes back and the stroke is cleared.
    hand_.Release();
    ReMoveItemUse();
    EndGesture();
}

// ---- spawning ----

void TouchManager::SpamAllItem(Vector3 worldPosition, const DataSpawn& data, const std::vector<Vector2>& screenPos) {
    // Noted before the checks, so that the dump also names an item that was refused.
    lastCode_ = data.CodeName;
    if (!CanSpawnItem) {
        lastResult_ = SpawnResult::NoPermission;
        return;
    }
    // The grant is used up before the checks, so one touch makes at most one attempt even if the
    // menu refuses it.
    CanSpawnItem = false;
    TouchHooks& menu = TouchHooks::Get();
    if (CallHook(menu.CheckLimitItem)) {
        lastResult_ = SpawnResult::LimitItem;
        return;
    }
    if (!CallHook(menu.DoneCoolDown)) {
        lastResult_ = SpawnResult::CoolDown;
        return;
    }
    TrackingManager::TrankingPackageItemSpawn(data.CodeName);
    std::vector<Vector3> points = Flat3(screenPos);
    SceneObject* spawned = Place(data, worldPosition, points, lastResult_);
    // Place has already written the reason to lastResult_; a failed attempt costs no use, starts
    // no cooldown and leaves the journal as it was.
    if (!spawned) return;
    if (TrackingManager* tm = TrackingManager::Instance.Get()) (spawned->GetComponent<Unit>() ? tm->VollumUnit : tm->VollumItem)++;
    // Only a spawn costs a use and starts the cooldown.
    CallHook(menu.UpdateItemLimit);
    CallHook(menu.CoolDownStart);
    journal_.Spawned({data, worldPosition, BaseItemController::ConvertToWorld(points), spawned});
}

std::shared_ptr<Template> TouchManager::TemplateOf(const std::string& codeName) const {
    const ResourceCollections* c = ResourceCollections::Current();
    return c ? c->GetResourceObj(codeName, TypeResourceObj::ITEM) : nullptr;
}

// Asks the menu about neither uses nor cooldown, because Redo comes through here too and must not
// be charged again. The unit limit and the free space are tested here, so they hold for both
// callers.
SceneObject* TouchManager::Place(const DataSpawn& data, Vector3 worldPosition, const std::vector<Vector3>& screenPoints,
                                 SpawnResult& result) {
    // Set first, so the early returns below that give no reason of their own report this one.
    result = SpawnResult::NothingSpawned;
    BattleManager* bm = BattleManager::Instance.Get();
    std::shared_ptr<Template> t = TemplateOf(data.CodeName);
    if (!bm || !t) return nullptr;
    // Whatever its tab, a thing that is a unit is spawned, counted and started as one.
    if (data.Type == TabType::NONE || data.Type == TabType::MONSTER || HasUnit(*t)) {
        // Reaching the limit is enough to refuse: with a limit of 10, the tenth unit still fits
        // and the eleventh does not.
        if (bm->CurLimitUnit >= bm->LimitUnit) {
            CallHook(TouchHooks::Get().ShowMessage, std::string("Limited Unit"), LimitMessageColor,
                     float(LimitMessageSeconds));
            result = SpawnResult::UnitLimit;
            return nullptr;
        }
        BaseItemController* unit = SpawnUnit(data, worldPosition);
        if (!unit) return nullptr;
        result = SpawnResult::Spawned;
        return unit->gameObject();
    }
    // Only these tabs need free ground and are handed to the battle manager's list below; items
    // from other tabs may appear on top of things.
    bool placed = data.Type == TabType::UNIT || data.Type == TabType::BUILDING || data.Type == TabType::MATERIAL;
    if (placed) {
        float range = TouchHooks::Get().GetAreanDataSpawns ? TouchHooks::Get().GetAreanDataSpawns(data.CodeName) : 1;
        if (!CheckSpawnNoProblem({worldPosition.x, worldPosition.y}, range)) {
            result = SpawnResult::Occupied;
            return nullptr;
        }
    }
    auto item = bm->SpamItem(data.CodeName, worldPosition);
    if (!item || !item->MainScript) return nullptr;
    // OnInit takes screen points and not world points, which is why Redo has to convert its stored
    // points back.
    item->MainScript->OnInit(screenPoints);
    SceneObject* go = item->Go.Get();
    if (placed) bm->AddObjectSpawn(go);
    if (data.Type == TabType::MATERIAL)
        if (auto* tnt = go->GetComponent<TNTMaterial>()) bm->AddTNTSpawn(tnt);
    result = SpawnResult::Spawned;
    return go;
}

BaseItemController* TouchManager::SpawnUnit(const DataSpawn& data, Vector3 worldPos) {
    BattleManager* bm = BattleManager::Instance.Get();
    if (!bm) return nullptr;
    // A mod id takes precedence: the unit is then spawned by that id and the code name is not
    // used.
    auto d = data.IdMod.empty() ? bm->SpamUnit(data.CodeName, worldPos) : bm->SpamMod(data.IdMod, worldPos);
    if (!d || !d->MainScript) return nullptr;
    d->MainScript->InitAwake();
    return d->MainScript.Get();
}

void TouchManager::SpawnItemControlUse(const DataSpawn& data) {
    // Other control types wait for the end of the touch; only a tool appears at its start.
    if (data.ControlType != ControlType::USE || !BattleManager::Instance) return;
    // One tool at a time: the one in use goes before the new one comes.
    ReMoveItemUse();
    // Outside a gesture there is no stored point, so the first live touch is used, and the mouse
    // if there is none.
    Vector2 at = !curentScreenPos.empty() ? curentScreenPos.front()
                 : Input::touchCount() > 0 ? Input::GetTouch(0).position
                                           : Input::mousePosition();
    auto item = BattleManager::Instance->SpamItem(data.CodeName, WorldPoint(at));
    if (!item || !item->MainScript) return;
    item->MainScript->OnInit(Flat3(curentScreenPos));
    ItemControlUse.Reset(item->Go->GetComponent<ItemControl>());
}

void TouchManager::ReMoveItemUse() {
    // Does nothing without a tool, so callers need not check first.
    if (ItemControlUse) GameObjectExtension::Despawn(ItemControlUse->gameObject());
    ItemControlUse.Reset();
}

bool TouchManager::CheckSpawnNoProblem(Vector2 posSpawn, float range) {
    // One collider anywhere in the circle is enough to refuse. With range 1 at x 5, something
    // whose edge reaches x 4.5 at the same height blocks the place.
    return Physics::OverlapCircle(posSpawn, range) == nullptr;
}

bool TouchManager::Redo() {
    std::optional<SpawnRecord> r = journal_.TakeRedo();
    if (!r) return false;
    std::vector<Vector3> screen;
    Camera* cam = camBattle ? camBattle.Get() : Camera::main();
    // The stored world points are projected through the camera as it stands now, so the item finds
    // the same places after a pan or zoom.
    for (Vector3 w : r->worldPoints) screen.push_back(cam ? cam->WorldToScreenPoint({w.x, w.y, 0}) : w);
    // Drops the depth that the projection may add, so the points look like those Flat3 makes for a
    // fresh spawn.
    for (Vector3& s : screen) s.z = 0;
    lastCode_ = r->data.CodeName;
    SceneObject* go = Place(r->data, r->worldPosition, screen, lastResult_);
    if (!go) return false;
    // Only a successful spawn returns to the journal, tied to the new object so that it can be
    // undone again.
    journal_.Restored(std::move(*r), go);
    return true;
}

Json TouchManager::DumpState() const {
    Json j;
    j["gesture"] = HandOn ? (hand_.mode() == HandTool::Mode::Grab  ? "hand grab"
                             : hand_.mode() == HandTool::Mode::Pan ? "hand pan"
                                                                   : "hand")
                          : (gesture_ ? "spawn" : "none");
    Json pts = Json::array();
    for (Vector2 p : curentScreenPos) pts.push_back(Json::array({p.x, p.y}));
    j["points"] = pts;
    j["canSpawn"] = CanSpawnItem;
    j["touchUse"] = TouchUse;
    j["lastSpawn"] = {{"codeName", lastCode_}, {"result", ResultName(lastResult_)}};
    j["redo"] = journal_.redoCount();
    // An empty Json stands for no tool, and likewise for no selection below.
    j["useTool"] = ItemControlUse ? Json(ItemControlUse->gameObject()->name()) : Json();
    j["selected"] = hand_.Selected() ? Json(hand_.Selected()->name()) : Json();
    j["lastThrow"] = Json::array({hand_.lastThrow().x, hand_.lastThrow().y});
    j["pending"] = Json::array();
    for (const TouchEvent& e : pending_) j["pending"].push_back(PhaseName(e.phase));
    return j;
}

REFLECT(TouchManager, Component, FIELD(camBattle), FIELD(lineRenderer), FIELD(TouchUse), FIELD(LockRangeCam),
        FIELD(PivotRangeCam), FIELD(HandOn), METHOD(SetHand), METHOD(Redo))
