#pragma once
// Layer names (0..31), tags and sorting layers, as the project settings asset names them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Layers {
// {"layers": {"0": "Default", "5": "UI", ...} or [names], "tags": [...], "sortingLayers": [...]}
void Load(const nlohmann::ordered_json& settings);
void Reset();
int NameToLayer(const std::string& name);  // -1 when unknown
std::string LayerToName(int layer);         // empty when unnamed
// Bit mask of the named layers (unknown names are ignored).
int GetMask(const std::vector<std::string>& names);
bool IsTag(const std::string& tag);
// Sorting layers in draw order; -1 when unknown.
int SortingLayerIndex(const std::string& name);
std::string SortingLayerName(int index);
const std::vector<std::string>& SortingLayers();
}  // namespace Layers
