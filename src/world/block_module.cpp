#include "world/block_module.h"

#include "platform/scene/reflect.h"

REFLECT(BlockModule, Component)
