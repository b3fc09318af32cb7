#pragma once
// Kinds an item is filed under. Authored on templates and records; no behaviour reads them.
#include "platform/scene/reflect.h"

enum class TypeWeapon { Gun = 0, Sword = 1, Bomb = 2 };
REFLECT_ENUM(TypeWeapon, Gun, Sword, Bomb)

enum class ItemUseType { FIRE_ARM = 0, STABBING = 1, EXPLOSION = 2 };
REFLECT_ENUM(ItemUseType, FIRE_ARM, STABBING, EXPLOSION)

enum class ItemType { NONE = 0, RESOURCE = 10 };
REFLECT_ENUM(ItemType, NONE, RESOURCE)
