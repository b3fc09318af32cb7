#pragma once
// Dresses a spawned unit as a custom unit ("mod"): each body part with a photo in the mod's setup
// shows it, at the part's picture scale, through its breakable picture; parts without one keep
// the template's look.
#include <map>
#include <memory>
#include <string>

#include "core/data_mod.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "pools/pool_object.h"

class ActivityUnit;
class Unit;

class ApplyDataSetupMod : public Component, public IPoolObject {
public:
    ::DataSetupMod dataMod;
    std::string modId;
    Ref<::ActivityUnit> activityUnit;  // the unit it dresses

    void Setup(::ActivityUnit* activityUnit);
    // Dresses `unit` with the setup of mod `id`, adding the component when it has none.
    static ApplyDataSetupMod* Dress(Unit& unit, const std::string& id, const ::DataSetupMod& setup);

    // Decoded photos of spawned mods by mod id and body part, so every spawn of a mod shares one
    // decode. The Creator forgets a mod's pictures when it saves or deletes the mod.
    static std::shared_ptr<Texture> Picture(const std::string& id, const ChildDataMod& part);
    static void ForgetMod(const std::string& id);
    static size_t CachedPictures() { return cache_.size(); }

    // Back in its pool the unit is no longer this mod: the next spawn dresses it again, or not.
    void OnDespawn() override;
    void OnSpawn() override {}
    void OnCreated() override {}

private:
    static inline std::map<std::pair<std::string, std::string>, std::shared_ptr<Texture>> cache_;
};
