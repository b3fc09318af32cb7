#pragma once
// The game's shared enumerations: menu tabs and item categories, placement gestures, materials,
// and the values the saved record and the configuration tables store as text.
#include "platform/scene/reflect.h"

enum class TabType {
    NONE = 0,
    MONSTER = 1,
    EXPLOSIVES = 2,
    MILITARY = 3,
    NAUTURAL_DISASTER = 4,
    DEVIL = 5,
    ALIEN_TECH = 6,
    UNIT = 7,
    MATERIAL = 8,
    BUILDING = 9,
};
REFLECT_ENUM(TabType, NONE, MONSTER, EXPLOSIVES, MILITARY, NAUTURAL_DISASTER, DEVIL, ALIEN_TECH, UNIT, MATERIAL,
             BUILDING)

enum class ControlType { CLICK = 0, DRAG = 1, DRAW = 2, USE = 3 };
REFLECT_ENUM(ControlType, CLICK, DRAG, DRAW, USE)

enum class MeshMaterial { NONE = 0, WOODS = 1, PLASTIC = 2, FLESH = 3, BRICK = 4, METAL = 5 };
REFLECT_ENUM(MeshMaterial, NONE, WOODS, PLASTIC, FLESH, BRICK, METAL)

enum class SaveGameProps { GAMERDATA = 10 };
REFLECT_ENUM(SaveGameProps, GAMERDATA)

enum class RawSaveGameKey {
    TUTORIAL_BEGIN = 10,
    TUTORIAL_UNIT = 20,
    TUTORIAL_WEAPON = 30,
    TUTORIAL_BEGIN_VER = 40,
    TUTORIAL_ITEM_VER = 50,
};
REFLECT_ENUM(RawSaveGameKey, TUTORIAL_BEGIN, TUTORIAL_UNIT, TUTORIAL_WEAPON, TUTORIAL_BEGIN_VER, TUTORIAL_ITEM_VER)

enum class BundlState { Running = 0, Complete = 1, Finish = 2 };
REFLECT_ENUM(BundlState, Running, Complete, Finish)

enum class ColliderType { BOX = 0, CIRCLE = 1, AUTO = 2 };
REFLECT_ENUM(ColliderType, BOX, CIRCLE, AUTO)

enum class TypeTimeHSD { NONE = 99999999, WEEK = 7, TWO_WEEK = 14, MONTH = 30, YEAR = 360 };
REFLECT_ENUM(TypeTimeHSD, NONE, WEEK, TWO_WEEK, MONTH, YEAR)

// The named extras of a custom unit's setup.
enum class TypeParameter { DAMAGE = 0, RANGE = 1, UNIT_HP = 2, MOVESPEED = 3, ATK_IN_AWAKE = 4 };
REFLECT_ENUM(TypeParameter, DAMAGE, RANGE, UNIT_HP, MOVESPEED, ATK_IN_AWAKE)
