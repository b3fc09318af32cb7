// The battle's script commands: spawning a unit as a player's spawn does, and hurting one part of
// a unit, so headless runs can set up fights and read them back from the "units" dump.
#include <cmath>
#include <stdexcept>

#include "platform/runtime/script.h"
#include "registry/battle_manager.h"
#include "units/body_parts.h"
#include "units/unit.h"

namespace {
// A whole number in int range, or a reason.
bool WholeNumber(const std::string& text, const char* what, int& out, std::string& error) {
    double v = std::stod(text);
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e9) return error = std::string(what) + " '" + text + "' is not a whole number", false;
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
    return BattleManager::Instance;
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

// damage-part N PART_CODE AMOUNT
bool DamagePart(const ScriptCommand& c, std::string& error) {
    int n = 0;
    float amount = 0;
    if (!WholeNumber(c.args[0], "unit index", n, error) || !Finite(c, 2, amount, error)) return false;
    BattleManager* bm = Registry(error);
    if (!bm) return false;
    std::vector<Unit*> units = bm->PresentUnits();
    if (n < 0 || size_t(n) >= units.size())
        return error = "unit index " + c.args[0] + " is out of range (" + std::to_string(units.size()) + " units)", false;
    for (BodyParts* bp : units[size_t(n)]->gameObject()->GetComponentsInChildren<BodyParts>(true))
        if (bp->Codename == c.args[1]) {
            bp->TakeDmg(amount);
            return true;
        }
    return error = "unit " + c.args[0] + " has no part '" + c.args[1] + "'", false;
}

const bool registered = [] {
    RegisterScriptVerb("spawn-unit", {3, 4, 1, 4, SpawnUnit});
    RegisterScriptVerb("damage-part", {3, 3, 0, 1, DamagePart});
    return true;
}();
}  // namespace
