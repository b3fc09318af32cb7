#pragma once
// Scratch lists for hot paths that must gather or copy before they act (a pool telling its
// instance's parts, an event list copying its listeners): each lease takes a list kept from the
// last call at its depth (calls may nest) and hands it back empty, so once warm nothing allocates.
// Main thread only, as the whole game runs.
#include <cstddef>
#include <deque>

template <typename T> class ScratchLease {
public:
    ScratchLease() : item_(depth_ < kept_.size() ? kept_[depth_] : kept_.emplace_back()) { depth_++; }
    ~ScratchLease() {
        item_.clear();
        depth_--;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    T& get() { return item_; }

private:
    static inline std::deque<T> kept_;  // a deque keeps the lists in place as it grows
    static inline size_t depth_ = 0;
    T& item_;
};
