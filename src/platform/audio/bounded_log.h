#pragma once
// A record of recent events for tests and the state dump: keeps the newest entries, counts them all.
#include <cstddef>
#include <deque>

template <typename T>
class BoundedLog {
public:
    explicit BoundedLog(size_t capacity) : capacity_(capacity) {}
    void Add(T entry) {
        entries_.push_back(std::move(entry));
        total_++;
        if (entries_.size() > capacity_) entries_.pop_front();
    }
    void Clear() {
        entries_.clear();
        total_ = 0;
    }
    const std::deque<T>& entries() const { return entries_; }
    size_t total() const { return total_; }

private:
    size_t capacity_;
    size_t total_ = 0;
    std::deque<T> entries_;
};
