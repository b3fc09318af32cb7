#pragma once
// Loading a saved record back and the raw store's write and read of the same bytes: the
// references the record benchmarks are measured against.
#include <benchmark/benchmark.h>

#include <string>

#include "core/game_manager.h"
#include "platform/storage/settings.h"

// `save` writes the record once per iteration.
template <typename Save> void SaveRecord(benchmark::State& state, const std::string& recordText, Save save) {
    for (auto _ : state) save();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(recordText.size()));
    state.SetLabel(std::to_string(recordText.size() / 1000000) + " MB record");
}

inline void LoadRecordBack(benchmark::State& state, GameManager& game, const std::string& recordText, size_t mods) {
    for (auto _ : state) {
        game.loaded = false;
        game.LoadGame();
        benchmark::DoNotOptimize(game.gamerData.AllMods.size());
    }
    if (game.gamerData.AllMods.size() != mods) state.SkipWithError("the record did not load back");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(recordText.size()));
}

inline void RawStoreWrite(benchmark::State& state, const std::string& recordText) {
    for (auto _ : state) StoredSettings::SetString("RawValue", recordText);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(recordText.size()));
}

inline void RawStoreRead(benchmark::State& state, const std::string& recordText) {
    StoredSettings::SetString("RawValue", recordText);
    for (auto _ : state) benchmark::DoNotOptimize(StoredSettings::GetString("RawValue").size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(recordText.size()));
}
