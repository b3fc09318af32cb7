/*
 * Puts a mod's photos on a unit's body parts. Dress stores the setup and the id on the component,
 * then Setup matches each part by its Codename and hands it the decoded picture. Pictures come
 * from a static cache shared by all units, which keeps them until ForgetMod drops that mod's
 * entries.
 */
#include "units/apply_data_setup_mod.h"

#include "pictures/mesh_can_break.h"
#include "units/activity_unit.h"
#include "units/body_parts.h"
#include "units/unit.h"

std::shared_ptr<Texture> ApplyDataSetupMod::Picture(const std::string& id, const ChildDataMod& part) {
    auto key = std::make_pair(id, part.CodeName);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::optional<Image> image = part.TextureRes.Decode();
    // A failed decode is not cached, so the next request tries again; Setup then leaves the part
    // as it is.
    if (!image) return nullptr;
    auto t = Texture::FromImage(std::move(*image));
    t->filterMode = FilterMode::Point;
    cache_[key] = t;
    return t;
}

void ApplyDataSetupMod::ForgetMod(const std::string& id) {
    std::erase_if(cache_, [&](const auto& entry) { return entry.first.first == id; });
}

void ApplyDataSetupMod::Setup(::ActivityUnit* activityUnit) {
    this->activityUnit.Reset(activityUnit);
    Unit* unit = GetComponentInParent<Unit>();
    if (!unit) unit = GetComponentInChildren<Unit>();
    if (!unit) return;
    // Every part of the template, also before the unit has listed them.
    for (BodyParts* part : unit->gameObject()->GetComponentsInChildren<BodyParts>(true)) {
        if (!part->meshBreak) continue;
        auto rec = dataMod.bodyparts.find(part->Codename);
        if (rec == dataMod.bodyparts.end() || !rec->second.TextureRes.HasPicture()) continue;
        auto photo = Picture(modId, rec->second);
        if (!photo) continue;
        // A scale of 0 or less keeps the part's own pixelPerSize.
        if (rec->second.ScaleTexture > 0) part->meshBreak->pixelPerSize = rec->second.ScaleTexture;
        part->meshBreak->InitMod(photo);
    }
}

void ApplyDataSetupMod::OnDespawn() {
    // Only this unit's copy of the setup goes; the decoded pictures stay cached for the next
    // spawn.
    dataMod = {};
    modId.clear();
}

ApplyDataSetupMod* ApplyDataSetupMod::Dress(Unit& unit, const std::string& id, const ::DataSetupMod& setup) {
    auto* apply = unit.GetComponent<ApplyDataSetupMod>();
    if (!apply) apply = unit.gameObject()->AddComponent<ApplyDataSetupMod>();
    apply->dataMod = setup;
    apply->modId = id;
    apply->Setup(unit.activityUnit.Get());
    return apply;
}

REFLECT(ApplyDataSetupMod, Component, FIELD(modId))
