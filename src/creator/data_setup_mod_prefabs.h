#pragma once
// On every template that can become a mod: the setup shown in the Creator's preview and the
// template's body parts as the Creator edits them.
#include <string>
#include <vector>

#include "core/data_mod.h"
#include "platform/scene/object.h"

class ChildDataPrefabs;

class DataSetupModPrefabs : public Component {
public:
    ::DataSetupMod dataSetupMod;
    // The template's parts: every ChildDataPrefabs below it when not authored.
    std::vector<Ref<ChildDataPrefabs>> bodyPartsModList;

    // Gives each part of the setup to the template's part of that code name. False, naming the
    // first part of the setup the template lacks, when one is missing (nothing is taken then).
    bool Init(const ::DataSetupMod& setup, const std::string& IdMod, std::string* missing = nullptr);
    // The first part whose record is `codeName`; null when none.
    ChildDataPrefabs* GetChildPrefabs(const std::string& codeName) const;
    // The part records back into the setup, as edited.
    void CollectParts();

protected:
    void Awake() override;

private:
    ChildDataPrefabs* PartFor(const std::string& key) const;
};
