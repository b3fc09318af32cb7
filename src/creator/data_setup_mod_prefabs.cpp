/*
 * Ties a mod's setup to the body parts of a template. Init hands each part the record stored under
 * its key, the Creator edits the records in the parts, and CollectParts copies them back. Init
 * looks parts up by CodeNamePrefabs, the later lookups go by the record's own CodeName.
 */
#include "creator/data_setup_mod_prefabs.h"

#include "creator/child_data_prefabs.h"

void DataSetupModPrefabs::Awake() {
    if (bodyPartsModList.empty())
        for (ChildDataPrefabs* c : GetComponentsInChildren<ChildDataPrefabs>(true)) bodyPartsModList.emplace_back(c);
}

ChildDataPrefabs* DataSetupModPrefabs::PartFor(const std::string& key) const {
    for (const Ref<ChildDataPrefabs>& c : bodyPartsModList)
        if (c && c->CodeNamePrefabs == key) return c.Get();
    return nullptr;
}

bool DataSetupModPrefabs::Init(const ::DataSetupMod& setup, const std::string& IdMod, std::string* missing) {
    // Checks every key before anything is changed, so a refused setup leaves no part half filled.
    for (const auto& [key, part] : setup.bodyparts)
        if (!PartFor(key)) {
            if (missing) *missing = key;
            return false;
        }
    dataSetupMod = setup;
    // The loop above found a part for each of these keys, so PartFor cannot return null here.
    for (const auto& [key, part] : dataSetupMod.bodyparts) PartFor(key)->Init(part, IdMod);
    return true;
}

ChildDataPrefabs* DataSetupModPrefabs::GetChildPrefabs(const std::string& codeName) const {
    for (const Ref<ChildDataPrefabs>& c : bodyPartsModList)
        if (c && c->childData.CodeName == codeName) return c.Get();
    return nullptr;
}

void DataSetupModPrefabs::CollectParts() {
    for (const Ref<ChildDataPrefabs>& c : bodyPartsModList)
        if (c && !c->childData.CodeName.empty()) dataSetupMod.bodyparts[c->childData.CodeName] = c->childData;
}

REFLECT(DataSetupModPrefabs, Component, FIELD(bodyPartsModList))
