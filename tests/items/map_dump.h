#pragma once
// Reading the "map" section of a run's state dump: which columns lost cells, and how deep.
// Map columns start at x = -29.5 on the map test scene: column c stands at x = c - 29.5.
#include <algorithm>
#include <set>
#include <string>

#include "support/dump_json.h"

// The columns of the destroyed cells ("x|y"), and the deepest row among them (-1 for none).
inline std::set<int> DestroyedColumns(const Json& map, int* deepest) {
    std::set<int> cols;
    *deepest = -1;
    for (const Json& c : map["destroyedCells"]) {
        std::string key = c.get<std::string>();
        size_t bar = key.find('|');
        cols.insert(std::stoi(key.substr(0, bar)));
        *deepest = std::max(*deepest, std::stoi(key.substr(bar + 1)));
    }
    return cols;
}
inline bool AnyIn(const std::set<int>& cols, int from, int to) {
    auto it = cols.lower_bound(from);
    return it != cols.end() && *it <= to;
}
// The column under a world x.
inline int ColumnAt(float x) { return int(x + 29.5f + 0.5f); }
