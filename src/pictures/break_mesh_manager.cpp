/*
 * Takes the first MeshCanBreak found under the scene's roots as groundScript and keeps one manager
 * as singleton: the first to reach Start stays, and a later one destroys its own object.
 */
#include "pictures/break_mesh_manager.h"

#include "pictures/mesh_can_break.h"
#include "platform/scene/world.h"

void BreakMeshManager::Awake() {
    for (SceneObject* root : World::Get().AllRoots())
        if (auto* m = root->GetComponentInChildren<MeshCanBreak>()) {
            groundScript.Reset(m);
            break;
        }
}

void BreakMeshManager::Start() {
    if (singleton && singleton != this) {
        Destroy(gameObject());
        return;
    }
    singleton = this;
}

// A duplicate being destroyed must not clear the holder's entry.
void BreakMeshManager::OnDestroy() {
    if (singleton == this) singleton = nullptr;
}

REFLECT(BreakMeshManager, Component, FIELD(groundScript))
