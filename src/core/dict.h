#pragma once
// Dictionaries of the saved record and the configuration tables: string keys in insertion order,
// so records are written, listed and walked in the order they were added. The tables are small
// (tens of entries); lookups walk the list.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <typename T> class Dict {
public:
    using value_type = std::pair<std::string, T>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    iterator find(std::string_view key) {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(std::string_view key) const {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(std::string_view key) const { return find(key) != end(); }
    // The entry of the key, added at the end (constructed) when missing.
    T& operator[](std::string_view key) {
        auto it = find(key);
        if (it != end()) return it->second;
        items_.emplace_back(std::string(key), T{});
        return items_.back().second;
    }
    // Removes the entry; the others keep their order. False when there was none.
    bool erase(std::string_view key) {
        auto it = find(key);
        if (it == end()) return false;
        items_.erase(it);
        return true;
    }
    bool operator==(const Dict&) const = default;

private:
    std::vector<value_type> items_;
};
