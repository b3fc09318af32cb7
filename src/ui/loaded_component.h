#pragma once
// The first component of a type among every loaded object (active or not), for managers that
// register themselves late.
#include "platform/scene/world.h"

template <typename T> T* FindLoadedComponent() {
    for (SceneObject* root : World::Get().AllRoots())
        for (T* c : root->GetComponentsInChildren<T>(true))
            if (!c->IsDestroyQueued() && !c->gameObject()->IsDestroyQueued()) return c;
    return nullptr;
}
