#pragma once
// Plain records of an item as an inventory would hold it. Nothing in the battle reads them.
#include <cstdint>
#include <string>


struct ItemData {
    std::string Id;  // a new GUID
    std::string CodeName;
    bool Consumable = false;
    bool Stackable = false;
    int64_t QuantityCapStack = 0;
    int64_t Quantity = 0;
    int Level = 0;

    // A fresh record of this kind of item: a new GUID as its id.
    static ItemData Make(const std::string& codeName, bool consumable, bool stackable, int64_t quantityCapStack);
};

struct BattleItemData {
    int64_t Id = 0;
    std::string CodeName;
    bool Consumable = false;
    bool Stackable = false;
    int QuantityCap = 0;
    int64_t Quantity = 0;
};
