#include "pools/base_item_controller.h"

#include "platform/scene/reflect.h"

REFLECT(BaseItemController, Component)
