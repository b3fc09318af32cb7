/*
 * Builds an inventory record under a fresh GUID, leaving Quantity and Level at their zero
 * defaults.
 */
#include "items/item_records.h"

#include "platform/base/guid.h"

ItemData ItemData::Make(const std::string& codeName, bool consumable, bool stackable, int64_t quantityCapStack) {
    ItemData d;
    d.Id = NewGuid();
    d.CodeName = codeName;
    d.Consumable = consumable;
    d.Stackable = stackable;
    d.QuantityCapStack = quantityCapStack;
    return d;
}
