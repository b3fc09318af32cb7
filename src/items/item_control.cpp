#include "items/item_control.h"

#include "platform/scene/reflect.h"

REFLECT(ItemControl, BaseItemController, FIELD(Range))
