#pragma once
// What the player spawned, so undo can hand it to redo: the selection, the place and the gesture
// (as world points, so a moved camera brings it back at the same place).
#include <optional>
#include <vector>

#include "platform/scene/object.h"
#include "touch/data_spawn.h"

struct SpawnRecord {
    DataSpawn data;
    Vector3 worldPosition;
    std::vector<Vector3> worldPoints;
    Ref<SceneObject> spawned;
};

class SpawnJournal {
public:
    // A new spawn by the player: remembered, and what undo took is no longer brought back.
    void Spawned(SpawnRecord r);
    // Undo is removing obj: its record moves to the redo list.
    void Removed(const SceneObject* obj);
    // The record redo brings back next (the last one undone), taken off the redo list.
    std::optional<SpawnRecord> TakeRedo();
    // Redo brought the record back as obj.
    void Restored(SpawnRecord r, SceneObject* obj);
    size_t redoCount() const { return redo_.size(); }
    void Clear();

private:
    std::vector<SpawnRecord> live_;  // newest last; entries whose object went are dropped as they are met
    std::vector<SpawnRecord> redo_;  // last undone last
};
