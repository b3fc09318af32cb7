#pragma once
// Every live instance of a type, in creation order: construction adds, destruction removes, so the
// render system finds cameras, renderers and masks without a scene walk.
#include <algorithm>
#include <cstdint>
#include <vector>

template <typename T> class InstanceList {
public:
    // Adds and returns a creation number, increasing over the process.
    static uint64_t Add(T* t) {
        Items().push_back(t);
        return ++Serial();
    }
    static void Remove(T* t) {
        auto& v = Items();
        // Recently made instances go first in bulk teardowns, so search from the back.
        auto it = std::find(v.rbegin(), v.rend(), t);
        if (it != v.rend()) v.erase(std::next(it).base());
    }
    static const std::vector<T*>& All() { return Items(); }
    // Those hearing hooks now (enabled, on an active object).
    static std::vector<T*> Active() {
        std::vector<T*> out;
        for (T* t : Items())
            if (t->isActiveAndEnabled()) out.push_back(t);
        return out;
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> v;
        return v;
    }
    static uint64_t& Serial() {
        static uint64_t s = 0;
        return s;
    }
};
