/*
 * Lays blocks along the finger's path. Use cuts each move into short stops, BuildAt puts the frame
 * on each stop, and every cell there tries to Build at its own BuildPoint. Each stop depends on
 * the ones before it, since blocks already laid must show up in the free-room check of the next
 * cell.
 */
#include "items/tools/block_build.h"

#include <algorithm>
#include <cmath>

#include "items/item_hooks.h"
#include "platform/base/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"
#include "util/audio_manager.h"

void NormalBlockBuildChild::Awake() {
    ItemControl::Awake();
    if (!std::isfinite(Grid) || Grid < 0 || Grid > MaxRange) {
        Log::Error("NormalBlockBuildChild '" + gameObject()->name() + "': Grid must be finite, from 0 to " +
                   std::to_string(int(MaxRange)) + "; 0 used");
        Grid = 0;
    }
}

Vector3 NormalBlockBuildChild::BuildPoint() const {
    Vector3 p = transform()->position();
    // The centre of the grid square the cell is over: cells one square apart never share one.
    if (Grid > 0) {
        // With Grid 0.5, x = 0.7 lies in square 1 and gives 0.75; x = -0.1 lies in square -1 and
        // gives -0.25. Rounding down rather than toward zero keeps the squares equal on both sides
        // of 0.
        p.x = (std::floor(p.x / Grid) + 0.5f) * Grid;
        p.y = (std::floor(p.y / Grid) + 0.5f) * Grid;
    }
    return {p.x, p.y, 0};
}

SceneObject* NormalBlockBuildChild::Build() {
    Vector3 at = BuildPoint();
    if (!blockSpawn || !CheckSpawnNoProblem(at)) return nullptr;
    SceneObject* block = GameObjectExtension::Spawn(blockSpawn.Get(), at);
    if (!block) return nullptr;
    // Its body goes there now, not at the next step, so the next cell's check already finds it.
    if (auto* body = block->GetComponent<RigidBody>()) body->SetPosition({at.x, at.y});
    CallHook(ItemHooks::Get().AddObjectSpawn, block);
    return block;
}

void Normal_Block_Build::OnInit(const std::vector<Vector3>& currentScreenPos) {
    ItemControl::OnInit(currentScreenPos);
    // The frame is already at this point, so the move has length 0 and Use makes its minimum of
    // one stop.
    Use(transform()->position());
}

float Normal_Block_Build::StepLength() const {
    // Cells with Grid 0 do not shorten the step, so a frame made only of those moves up to
    // MaxRange between stops.
    float step = MaxRange;
    for (const Ref<NormalBlockBuildChild>& child : block_Build_Childs)
        if (child && child->Grid > 0) step = std::min(step, child->Grid / 2);
    return step;
}

bool Normal_Block_Build::BuildAt(Vector3 at) {
    transform()->SetPosition(at);
    bool built = false;
    for (const Ref<NormalBlockBuildChild>& child : block_Build_Childs)
        if (child && child->Build()) built = true;
    return built;
}

void Normal_Block_Build::Use(Vector3 posUse) {
    if (!UnderFinger()) {
        transform()->SetPosition({posUse.x, posUse.y, 0});
        return;
    }
    Vector3 from = transform()->position(), to{posUse.x, posUse.y, 0};
    float length = Vector2{to.x - from.x, to.y - from.y}.Magnitude();
    // A bounded number of stops, however far the finger jumped.
    float wanted = std::ceil(length / StepLength());
    // At a step of 0.25, a move of 1.1 gives 4.4, rounded up to 5 stops of 0.22. The negated test
    // also sends a NaN to MaxStops, so it never reaches the int conversion.
    int stops = !(wanted < float(MaxStops)) ? MaxStops : std::max(1, int(wanted));
    bool built = false;
    // Starts at 1 because the starting point was the last stop of the move before; the final stop
    // has t = 1 and leaves the frame on posUse.
    for (int i = 1; i <= stops; i++) {
        float t = float(i) / float(stops);
        built |= BuildAt({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0});
    }
    if (built && !NameSoundBuild.empty() && AudioManager::Instance) AudioManager::Instance->Play(NameSoundBuild);
}

REFLECT(NormalBlockBuildChild, ItemControl, FIELD(blockSpawn), FIELD(Grid), METHOD(Build))
REFLECT(Normal_Block_Build, ItemControl, FIELD(block_Build_Childs), FIELD(NameSoundBuild))
