#include "world/material_custom.h"

#include "platform/scene/reflect.h"

REFLECT(MaterialCustom, Component)
