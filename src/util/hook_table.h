#pragma once
// How a lower layer of the game reaches one above it: the lower layer declares a table of the
// calls it needs, the higher layer fills them in when it starts and empties them when it goes.
// An unset call does nothing and answers the empty value, so a lower layer runs alone in tests.
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/base/resets.h"

template <class T>
struct HookTable {
    static T& Get() {
        static T hooks;
        // A table joins the reset list the first time it is used.
        [[maybe_unused]] static const bool joined = Resets::Join("hook table", [] { T::Reset(); });
        return hooks;
    }
    // Forgets every hook (tests and scene clears start from here).
    static void Reset() { Get() = T{}; }
};

// Calls the hook when it is set; otherwise answers R's empty value.
template <class R, class... P, class... A>
R CallHook(const std::function<R(P...)>& hook, A&&... args) {
    if (hook) return hook(std::forward<A>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
}
