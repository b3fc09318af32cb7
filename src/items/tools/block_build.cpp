#include "items/tools/block_build.h"

#include <cmath>

#include "items/item_hooks.h"
#include "platform/base/log.h"
#include "platform/scene/reflect.h"
#include "pools/game_object_extension.h"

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
    if (Grid > 0) {
        p.x = std::round(p.x / Grid) * Grid;
        p.y = std::round(p.y / Grid) * Grid;
    }
    return {p.x, p.y, 0};
}

SceneObject* NormalBlockBuildChild::Build() {
    Vector3 at = BuildPoint();
    if (!blockSpawn || !CheckSpawnNoProblem(at)) return nullptr;
    SceneObject* block = GameObjectExtension::Spawn(blockSpawn.Get(), at);
    if (block) CallHook(ItemHooks::Get().AddObjectSpawn, block);
    return block;
}

void Normal_Block_Build::OnInit(const std::vector<Vector3>& currentScreenPos) {
    ItemControl::OnInit(currentScreenPos);
    Use(transform()->position());
}

void Normal_Block_Build::Use(Vector3 posUse) {
    transform()->SetPosition({posUse.x, posUse.y, 0});
    for (const Ref<NormalBlockBuildChild>& child : block_Build_Childs)
        if (child) child->Build();
}

REFLECT(NormalBlockBuildChild, ItemControl, FIELD(blockSpawn), FIELD(Grid), METHOD(Build))
REFLECT(Normal_Block_Build, ItemControl, FIELD(block_Build_Childs))
