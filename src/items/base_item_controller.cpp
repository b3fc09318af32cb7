/*
 * Registers BaseItemController with reflection, listing no fields or methods.
 */
#include "items/base_item_controller.h"

#include "platform/scene/reflect.h"

REFLECT(BaseItemController, Component)
