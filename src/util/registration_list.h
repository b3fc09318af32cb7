#pragma once
// A list of things in the order they joined, with membership and removal in constant time, for the
// registries and pools that see thousands of joins and leaves (a map's blocks, a pool's instances).
//
// Each entry remembers its slot by the thing's instance id. Removing leaves a hole; the holes, and
// entries whose thing was destroyed without leaving, are squeezed out when the list is next read,
// or as it grows once they make up half of it (so joins and leaves alone stay constant-time). What stays never changes
// order, so answers such as "the first registered" are those of a plain list. Removing while walking the list is safe;
// adding is not (as for any vector). The slots of things that left are kept for the next to join, so a
// list whose size holds steady (a pool handing out and taking back) allocates nothing.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/scene/object.h"

template <typename T> class RegistrationList {
public:
    // False when the thing is already listed (or null).
    bool Add(T* item) {
        if (!item || Contains(item)) return false;
        if (holes_ * 2 > entries_.size()) Squeeze();
        int id = item->GetInstanceID();
        if (auto it = slots_.find(id); it != slots_.end()) {
            it->second = entries_.size();  // a destroyed thing's id, handed out again
        } else if (!spare_.empty()) {
            auto node = std::move(spare_.back());
            spare_.pop_back();
            node.key() = id;
            node.mapped() = entries_.size();
            slots_.insert(std::move(node));
        } else {
            slots_[id] = entries_.size();
        }
        entries_.emplace_back(item);
        ids_.push_back(id);
        return true;
    }
    // False when the thing is not listed.
    bool Remove(const T* item) {
        if (!item) return false;
        auto it = slots_.find(item->GetInstanceID());
        if (it == slots_.end() || entries_[it->second].Get() != item) return false;
        entries_[it->second].Reset();
        spare_.push_back(slots_.extract(it));
        holes_++;
        return true;
    }
    bool Contains(const T* item) const {
        if (!item) return false;
        auto it = slots_.find(item->GetInstanceID());
        return it != slots_.end() && entries_[it->second].Get() == item;
    }
    void clear() {
        entries_.clear();
        ids_.clear();
        slots_.clear();
        spare_.clear();
        holes_ = 0;
    }

    // The listed things in order; a thing destroyed since it joined reads as an absent handle until
    // the next squeeze.
    const std::vector<Ref<T>>& items() const {
        if (holes_ > 0) Squeeze();
        return entries_;
    }
    size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const Ref<T>& operator[](size_t i) const { return items()[i]; }
    const Ref<T>& back() const { return items().back(); }
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }

private:
    void Squeeze() const {
        size_t out = 0;
        for (size_t i = 0; i < entries_.size(); i++) {
            auto it = slots_.find(ids_[i]);
            bool mine = it != slots_.end() && it->second == i;
            if (!entries_[i]) {
                // Destroyed without leaving: its slot is still held.
                if (mine) spare_.push_back(slots_.extract(it));
                continue;
            }
            if (mine) it->second = out;
            if (out != i) {
                entries_[out] = std::move(entries_[i]);
                ids_[out] = ids_[i];
            }
            out++;
        }
        entries_.resize(out);
        ids_.resize(out);
        holes_ = 0;
    }

    mutable std::vector<Ref<T>> entries_;
    mutable std::vector<int> ids_;  // beside each entry: its thing's id, readable after it is destroyed
    mutable std::unordered_map<int, size_t> slots_;
    mutable std::vector<typename std::unordered_map<int, size_t>::node_type> spare_;
    mutable size_t holes_ = 0;
};
