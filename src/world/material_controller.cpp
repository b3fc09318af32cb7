#include "world/material_controller.h"

#include "platform/scene/reflect.h"

REFLECT(MaterialController, Component)
