/*
 * Stateless lookups over masks, transforms and textures that answer a missing input with null or
 * an empty list.
 */
#include "util/extension_methods.h"

namespace ExtensionMethods {

bool Contains(int mask, int layer) {
    // Shifting by a negative count or past 31 is undefined, so such layers are refused first; mask
    // 5 holds layers 0 and 2.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}

std::vector<Transform*> GetChilden(Transform* transform) {
    if (!transform) return {};
    ChildList kids = transform->children();
    return {kids.begin(), kids.end()};
}

Transform* GetChild(Transform* target, const std::string& codename) {
    if (!target) return nullptr;
    for (Transform* child : target->children())
        if (child->gameObject()->name() == codename) return child;
    return nullptr;
}

Transform* HighParent(Transform* target) { return target ? target->root() : nullptr; }

SpritePtr ToSprite(const std::shared_ptr<Texture>& texture) {
    return texture ? Sprite::FromTexture(texture) : nullptr;
}

}  // namespace ExtensionMethods
