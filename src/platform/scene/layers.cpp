/*
 * Keeps one shared table of layer names, tags and sorting layers, which starts from built-in
 * defaults and can be altered by settings JSON. Lookups by name scan the table in order, so the
 * first match wins, and Reset puts the defaults back. Load merges layers and tags into what is
 * there but replaces the sorting layers.
 */
#include "platform/scene/layers.h"

#include <algorithm>
#include <array>

#include "platform/base/resets.h"

namespace {
struct LayerData {
    std::array<std::string, 32> layers;
    std::vector<std::string> tags;
    std::vector<std::string> sorting;
    LayerData() { Defaults(); }
    void Defaults() {
        layers = {};
        layers[0] = "Default";
        layers[1] = "TransparentFX";
        layers[2] = "Ignore Raycast";
        layers[4] = "Water";
        layers[5] = "UI";
        tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
        sorting = {"Default"};
    }
};
// Built on the first call, so it is ready whatever order static initialisers run in.
LayerData& D() {
    static LayerData d;
    return d;
}
}  // namespace

namespace Layers {
void Reset() { D().Defaults(); }

void Load(const nlohmann::ordered_json& s) {
    auto& d = D();
    if (auto l = s.find("layers"); l != s.end()) {
        if (l->is_array()) {
            // Entries past 31 are ignored, and a non-string entry leaves the slot's present name.
            for (size_t i = 0; i < l->size() && i < 32; i++)
                if ((*l)[i].is_string()) d.layers[i] = (*l)[i].get<std::string>();
        } else if (l->is_object()) {
            for (auto it = l->begin(); it != l->end(); ++it) {
                int idx = std::stoi(it.key());
                if (idx >= 0 && idx < 32 && it->is_string()) d.layers[size_t(idx)] = it->get<std::string>();
            }
        }
    }
    // IsTag keeps duplicates out, so the default tags stay and only new ones are appended.
    if (auto t = s.find("tags"); t != s.end() && t->is_array())
        for (auto& tag : *t)
            if (tag.is_string() && !IsTag(tag.get<std::string>())) d.tags.push_back(tag.get<std::string>());
    if (auto so = s.find("sortingLayers"); so != s.end() && so->is_array()) {
        d.sorting.clear();
        for (auto& n : *so)
            if (n.is_string()) d.sorting.push_back(n.get<std::string>());
        // The list is left with at least one sorting layer.
        if (d.sorting.empty()) d.sorting.push_back("Default");
    }
}

int NameToLayer(const std::string& name) {
    auto& l = D().layers;
    for (size_t i = 0; i < l.size(); i++)
        if (!l[i].empty() && l[i] == name) return int(i);
    return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? D().layers[size_t(layer)] : ""; }

// With the defaults, {"Water", "UI"} gives 1 << 4 | 1 << 5, which is 48.
int GetMask(const std::vector<std::string>& names) {
    int m = 0;
    for (auto& n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1 << l;
    return m;
}

bool IsTag(const std::string& tag) {
    auto& t = D().tags;
    return std::find(t.begin(), t.end(), tag) != t.end();
}

int SortingLayerIndex(const std::string& name) {
    auto& s = D().sorting;
    auto it = std::find(s.begin(), s.end(), name);
    return it == s.end() ? -1 : int(it - s.begin());
}

std::string SortingLayerName(int index) {
    auto& s = D().sorting;
    return index >= 0 && index < int(s.size()) ? s[size_t(index)] : "";
}

const std::vector<std::string>& SortingLayers() { return D().sorting; }
}  // namespace Layers

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool kResetJoined = Resets::Join("layers and sorting layers", [] { Layers::Reset(); });
}  // namespace
