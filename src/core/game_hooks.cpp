/*
 * Keeps notices told while showNotice is unset in one queue, drained by TakePending.
 */
#include "core/game_hooks.h"

#include <utility>

namespace {
// Built on first use, so static initialization order cannot matter.
std::vector<Notice>& Pending() {
    static std::vector<Notice> pending;
    return pending;
}
}  // namespace

void GameHooks::Reset() {
    HookTable::Reset();
    Pending().clear();
}

void GameHooks::Tell(Notice notice) {
    if (auto& show = Get().showNotice) show(notice);
    else Pending().push_back(std::move(notice));
}

std::vector<Notice> GameHooks::TakePending() { return std::exchange(Pending(), {}); }
