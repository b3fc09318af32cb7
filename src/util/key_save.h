#pragma once
// Names of the stored-settings keys that several parts of the game share.
struct KeySave {
    static constexpr const char* SoundValue = "SoundValue";
    static constexpr const char* VibrationValue = "VibrationValue";
};
