#pragma once
// Dictionaries of the saved record and the configuration tables: string keys in insertion order,
// so records are written, listed and walked in the order they were added. A record may hold tens
// of thousands of mods, so lookups go through a hash index beside the ordered list.
#include <string>
#include <string_view>
#include <unordered_map>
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
    void clear() {
        items_.clear();
        index_.clear();
    }

    iterator find(std::string_view key) {
        auto it = index_.find(key);
        return it == index_.end() ? end() : items_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? end() : items_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    // The entry of the key, added at the end (constructed) when missing.
    T& operator[](std::string_view key) {
        auto it = find(key);
        if (it != end()) return it->second;
        items_.emplace_back(std::string(key), T{});
        index_.emplace(items_.back().first, items_.size() - 1);
        return items_.back().second;
    }
    // Removes the entry; the others keep their order. False when there was none.
    bool erase(std::string_view key) {
        auto found = index_.find(key);
        if (found == index_.end()) return false;
        size_t at = found->second;
        index_.erase(found);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [_, i] : index_)
            if (i > at) i--;
        return true;
    }
    bool operator==(const Dict& o) const { return items_ == o.items_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<value_type> items_;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};
