#include "pools/trail_clear_with_pool.h"

#include "platform/render/trail_renderer.h"

void TrailClearWithPool::OnCreated() {
    if (!trail) trail.Reset(GetComponent<TrailRenderer>());
    // A new instance is made at the template's pose, then moved to its spawn point.
    if (trail) trail->Clear();
}

void TrailClearWithPool::OnDespawn() {
    if (trail) trail->Clear();
}

REFLECT(TrailClearWithPool, Component, FIELD(trail))
