/*
 * Keeps two stacks: Removed moves a spawn from live_ to redo_, TakeRedo takes it off again and
 * Restored puts it back on live_, while a new spawn empties redo_.
 */
#include "touch/spawn_journal.h"

#include <algorithm>

namespace {
// The journal keeps at most this many spawns: undo reaches far back enough, memory stays flat.
constexpr size_t kMaxLive = 256;
}

void SpawnJournal::Spawned(SpawnRecord r) {
    redo_.clear();
    std::erase_if(live_, [](const SpawnRecord& e) { return !e.spawned; });
    if (live_.size() >= kMaxLive) live_.erase(live_.begin());
    live_.push_back(std::move(r));
}

void SpawnJournal::Removed(const SceneObject* obj) {
    if (!obj) return;
    auto it = std::find_if(live_.rbegin(), live_.rend(), [obj](const SpawnRecord& e) { return e.spawned.Get() == obj; });
    if (it == live_.rend()) return;
    SpawnRecord r = std::move(*it);
    // A reverse iterator's base() lies one past its element, so next() is needed to erase the
    // match itself.
    live_.erase(std::next(it).base());
    r.spawned.Reset();
    redo_.push_back(std::move(r));
}

std::optional<SpawnRecord> SpawnJournal::TakeRedo() {
    if (redo_.empty()) return std::nullopt;
    SpawnRecord r = std::move(redo_.back());
    redo_.pop_back();
    return r;
}

// Leaves redo_ alone, so several undone spawns can be redone in turn.
void SpawnJournal::Restored(SpawnRecord r, SceneObject* obj) {
    r.spawned.Reset(obj);
    live_.push_back(std::move(r));
}

void SpawnJournal::Clear() {
    live_.clear();
    redo_.clear();
}
