// The battle's script commands: spawning a unit or an item as a player's spawn does, calling a
// chosen unit or item, hurting, burning and freezing units and hitting map cells, so headless runs
// can set up fights and read them back from the "units" dump.
#include <cmath>
#include <stdexcept>

#include "platform/runtime/script.h"
#include "items/item_controller.h"
#include "platform/runtime/live_call.h"
#include "registry/battle_manager.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "world/map_generate_manager.h"

namespace {
// A whole number in int range, or a reason.
bool WholeNumber(const std::string& text, const char* what, int& out, std::string& error) {
    double v = NAN;
    size_t used = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e9) return error = std::string(what) + " '" + text + "' is not a whole number", false;
    out = int(v);
    return true;
}

bool Finite(const ScriptCommand& c, size_t i, float& out, std::string& error) {
    size_t used = 0;
    try {
        out = std::stof(c.args[i], &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != c.args[i].size() || !std::isfinite(out))
        return error = "'" + c.args[i] + "' is not a finite number", false;
    return true;
}

BattleManager* Registry(std::string& error) {
    if (!BattleManager::Instance) error = "no battle registry in this scene";
    return BattleManager::Instance.Get();
}

// spawn-unit CODE X Y [TEAM]
bool SpawnUnit(const ScriptCommand& c, std::string& error) {
    float x = 0, y = 0;
    int team = 0;
    if (!Finite(c, 1, x, error) || !Finite(c, 2, y, error)) return false;
    if (c.args.size() > 3 && !WholeNumber(c.args[3], "team", team, error)) return false;
    BattleManager* bm = Registry(error);
    if (!bm) return false;
    auto spawned = bm->SpamUnit(c.args[0], {x, y, 0});
    if (!spawned) return error = "no unit named '" + c.args[0] + "'", false;
    spawned->MainScript->InitAwake();
    if (c.args.size() > 3) spawned->MainScript->SetTeamID(team);
    return true;
}

// spawn-item CODE X Y [X2 Y2]: at a world point, through the registry, then OnInit with that point
// as the gesture's one touch point (on the screen of the battle camera), as a player's spawn does.
// With a second point it is a drag from the first to the second: the item comes where the finger
// lifts and hears both points.
bool SpawnItem(const ScriptCommand& c, std::string& error) {
    if (c.args.size() == 4) return error = "spawn-item takes one point or two, not three numbers", false;
    std::vector<Vector3> points;
    for (size_t i = 1; i + 1 < c.args.size(); i += 2) {
        float x = 0, y = 0;
        if (!Finite(c, i, x, error) || !Finite(c, i + 1, y, error)) return false;
        points.push_back({x, y, 0});
    }
    BattleManager* bm = Registry(error);
    if (!bm) return false;
    if (!bm->SpamItemDragged(c.args[0], points)) return error = "no item named '" + c.args[0] + "'", false;
    return true;
}

// Entry N of one of the registry's dump lists, or null and a reason.
template <typename T>
T* Nth(std::vector<T*> (BattleManager::*list)() const, const std::string& text, const char* what,
       const char* plural, std::string& error) {
    int n = 0;
    if (!WholeNumber(text, what, n, error)) return nullptr;
    BattleManager* bm = Registry(error);
    if (!bm) return nullptr;
    std::vector<T*> entries = (bm->*list)();
    if (n < 0 || size_t(n) >= entries.size()) {
        error = std::string(what) + " " + text + " is out of range (" + std::to_string(entries.size()) + " " + plural + ")";
        return nullptr;
    }
    return entries[size_t(n)];
}

Unit* UnitAt(const std::string& index, std::string& error) {
    return Nth(&BattleManager::PresentUnits, index, "unit index", "units", error);
}

BodyParts* PartOf(Unit* u, const std::string& index, const std::string& code, std::string& error) {
    for (BodyParts* bp : u->gameObject()->GetComponentsInChildren<BodyParts>(true))
        if (bp->Codename == code) return bp;
    error = "unit " + index + " has no part '" + code + "'";
    return nullptr;
}

// damage-part N PART_CODE AMOUNT: a direct hit.
bool DamagePart(const ScriptCommand& c, std::string& error) {
    float amount = 0;
    if (!Finite(c, 2, amount, error)) return false;
    Unit* u = UnitAt(c.args[0], error);
    BodyParts* bp = u ? PartOf(u, c.args[0], c.args[1], error) : nullptr;
    if (!bp) return false;
    bp->TakeDmg(amount);
    return true;
}

// burn-part N PART_CODE: set alight as a fire trigger does (the fire spreads from there).
bool BurnPart(const ScriptCommand& c, std::string& error) {
    Unit* u = UnitAt(c.args[0], error);
    BodyParts* bp = u ? PartOf(u, c.args[0], c.args[1], error) : nullptr;
    if (!bp) return false;
    u->TriggerFire(bp, 0.2f, 1, 0.15f);
    return true;
}

// freeze-unit N: every part not yet frozen freezes, as a freeze bomb leaves it.
bool FreezeUnit(const ScriptCommand& c, std::string& error) {
    Unit* u = UnitAt(c.args[0], error);
    if (!u) return false;
    for (BodyParts* bp : u->gameObject()->GetComponentsInChildren<BodyParts>(true))
        if (!bp->IsFreeze) bp->StartFreeze();
    return true;
}

// damage-cell X Y AMOUNT: a hit on the map cell under a world point, as a blast deals it there.
bool DamageCell(const ScriptCommand& c, std::string& error) {
    float x = 0, y = 0, amount = 0;
    if (!Finite(c, 0, x, error) || !Finite(c, 1, y, error) || !Finite(c, 2, amount, error)) return false;
    MapGenerateManager* map = MapGenerateManager::Instance.Get();
    if (!map) return error = "no map in this scene", false;
    map->DmgInCell(Vector2{x, y}, amount);
    return true;
}

const bool registered = [] {
    // call #N Type.Method [ARG] and call item#N ...: the N-th of the dump's "units" / "items".
    LiveCall::RegisterTarget("#", [](const std::string& n, std::string& error) -> SceneObject* {
        Unit* u = UnitAt(n, error);
        return u ? u->gameObject() : nullptr;
    });
    LiveCall::RegisterTarget("item#", [](const std::string& n, std::string& error) -> SceneObject* {
        ItemController* item = Nth(&BattleManager::PresentItems, n, "item index", "items", error);
        return item ? item->gameObject() : nullptr;
    });
    RegisterScriptVerb("spawn-item", {3, 5, 1, 5, SpawnItem});
    RegisterScriptVerb("spawn-unit", {3, 4, 1, 4, SpawnUnit});
    RegisterScriptVerb("damage-part", {3, 3, 0, 1, DamagePart});
    RegisterScriptVerb("burn-part", {2, 2, 0, 1, BurnPart});
    RegisterScriptVerb("freeze-unit", {1, 1, 0, 1, FreezeUnit});
    RegisterScriptVerb("damage-cell", {3, 3, 0, 3, DamageCell});
    return true;
}();
}  // namespace
