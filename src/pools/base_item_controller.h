#pragma once
// The root component of everything the player spawns into the battle: items, bombs, effects,
// building pieces, explosives and units. The battle registry finds spawned things by this type;
// the item behaviour built on it arrives with the items.
#include "platform/scene/object.h"

class BaseItemController : public Component {};
