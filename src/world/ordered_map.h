#pragma once
// A dictionary that remembers the order its entries were added in, with constant-time lookups.
// The map's cell tables are walked in that order (the anchor picks and the spawning depend on it)
// and searched cell by cell while a map of a couple of thousand cells is laid out.
#include <cstddef>
#include <unordered_map>
#include <vector>

template <typename K, typename V, typename Hash = std::hash<K>> class OrderedMap {
public:
    // The entry of the key, added at the end (value-initialised) when missing.
    V& operator[](const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].value;
        index_.emplace(key, entries_.size());
        entries_.push_back({key, V{}, true});
        live_++;
        return entries_.back().value;
    }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }
    bool Contains(const K& key) const { return index_.count(key) != 0; }
    // Removes the entry; the others keep their order. False when there was none.
    bool Erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        Entry& e = entries_[it->second];
        e.live = false;
        e.value = V{};
        index_.erase(it);
        live_--;
        if (entries_.size() > 64 && live_ * 2 < entries_.size()) Compact();
        return true;
    }
    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    void clear() {
        entries_.clear();
        index_.clear();
        live_ = 0;
    }
    // Calls f(key, value) for every entry in the order they were added; f must not add or remove.
    template <typename F> void ForEach(F&& f) const {
        for (const Entry& e : entries_)
            if (e.live) f(e.key, e.value);
    }
    template <typename F> void ForEach(F&& f) {
        for (Entry& e : entries_)
            if (e.live) f(e.key, e.value);
    }

private:
    struct Entry {
        K key;
        V value;
        bool live;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        index_.clear();
        for (size_t i = 0; i < entries_.size(); i++) index_.emplace(entries_[i].key, i);
    }
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t, Hash> index_;
    size_t live_ = 0;
};
