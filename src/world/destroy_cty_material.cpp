#include "world/destroy_cty_material.h"

#include "platform/scene/reflect.h"

REFLECT(DestroyCtyMaterial, BaseItemController)
