#pragma once
// Helpers on layer masks, the scene hierarchy, pictures and random picks.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/random.h"
#include "platform/render/sprite.h"
#include "platform/scene/object.h"

namespace ExtensionMethods {
// Bit `layer` (0..31) of the mask is set.
bool Contains(int mask, int layer);
// The direct children, in child order.
std::vector<Transform*> GetChilden(Transform* transform);
// The first direct child whose object has exactly this name, or null.
Transform* GetChild(Transform* target, const std::string& codename);
// The root of the hierarchy (the transform itself when it has no parent).
Transform* HighParent(Transform* target);
// A sprite of the whole texture, pivot at its centre, at the default pixels per unit.
SpritePtr ToSprite(const std::shared_ptr<Texture>& texture);

// An element drawn uniformly, or a value-initialised one (null, zero) when there is none.
template <typename T> T SimplePickRandom(const std::vector<T>& source) {
    if (source.empty()) return T{};
    return source[static_cast<size_t>(Random::Range(0, static_cast<int>(source.size())))];
}
}  // namespace ExtensionMethods
