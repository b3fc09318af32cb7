#pragma once
// Reading the state dumps and scene files that runs of the sandbox binary leave behind.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scene/reflect.h"

inline Json LoadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return in ? Json::parse(in) : Json();
}

// The first dumped object (or scene node) of that name, depth first.
inline Json FindObject(const Json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return node;
    if (node.is_object() || node.is_array())
        for (auto& [k, v] : node.items())
            if (Json found = FindObject(v, name); !found.is_null()) return found;
    return Json();
}
