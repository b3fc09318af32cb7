#pragma once
// The names of what a query found, in the order it found them.
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

inline std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name());
    return out;
}
inline std::vector<std::string> Names(const std::vector<RaycastHit>& hs) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hs) out.push_back(h.collider->gameObject()->name());
    return out;
}
