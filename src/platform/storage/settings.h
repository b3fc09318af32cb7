#pragma once
// Stored settings: the device's persistent store of string, int and float values under string
// keys (the player's record, counters and switches). Main thread only.
//
// Each value keeps the kind it was written with. Reading it as another kind gives the default,
// except that an int read as a float converts. Every write commits on its own and is on disk when
// the call returns, so a process killed at any moment leaves each key with its old or new value.
// Until Open is called (and after Close) the store lives in memory, so code that stores settings
// runs in tests without setup.
#include <string>
#include <utility>
#include <vector>

class StoredSettings {
public:
    // Uses "settings.db" inside `dataDir`, creating the folder. A file that is not a readable
    // store is renamed aside (".corrupt-<time>" appended) with a warning and a fresh store is made;
    // when no file can be used at all the store stays in memory and an error is logged.
    static void Open(const std::string& dataDir);
    static void Close();

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int def = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float def = 0);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Folds the write-ahead log into the main file; writes are already durable without it.
    static void Save();

    // Every key with its value as text, ordered by key, for the state dump.
    static std::vector<std::pair<std::string, std::string>> All();
    // The store's file, or empty while it lives in memory.
    static std::string Path();
};
