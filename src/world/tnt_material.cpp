#include "world/tnt_material.h"

#include "platform/scene/reflect.h"

REFLECT(TNTMaterial, DestroyCtyMaterial)
