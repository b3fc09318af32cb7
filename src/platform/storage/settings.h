#pragma once
// Stored settings: the device's persistent store of string, int and float values under string
// keys (the player's record, counters and switches). Main thread only, but for the writes behind
// (write_behind.h), which run on the writer thread through a connection of their own.
//
// Each value keeps the kind it was written with. Reading it as another kind gives the default,
// except that an int read as a float converts. Every write commits on its own and is on disk when
// the call returns, so a process killed at any moment leaves each key with its old or new value.
// Until Open is called (and after Close) the store lives in memory, so code that stores settings
// runs in tests without setup.
#include <string>
#include <utility>
#include <vector>

// How the store came up at Open, for the player to be told.
struct StoreReport {
    enum class State {
        Saved,      // the file is in use and every write reaches it
        Recreated,  // the file was damaged: moved aside, what could be read was copied into a new one
        NotSaved,   // the folder or file cannot be written: the store lives in memory, writes retry
    };
    State state = State::Saved;
    std::string why;         // what went wrong, for the log and the player
    std::string movedAside;  // where a damaged file went
    int salvagedKeys = 0;    // keys copied from a damaged or unwritable file
};

class StoredSettings {
public:
    // Uses "settings.db" inside `dataDir`, creating the folder. A file that is not a readable
    // store is renamed aside (".corrupt-<time>" appended, the newest KeptAside copies kept), the
    // keys still readable in it are copied into a fresh store, and a warning is logged. When the
    // file cannot be written (a read-only folder, a full disk, a file where the folder should be)
    // what can be read is loaded into memory and writes keep retrying the file; the file is never
    // replaced by a fresh store, and keys it holds are never overwritten by ones it did not give.
    static void Open(const std::string& dataDir);
    static void Close();
    static const StoreReport& Report();
    // False while writes do not reach the file.
    static bool Durable();
    // The folder given to Open, or empty.
    static std::string Folder();
    static constexpr int KeptAside = 3;

    // The setters are false when the value did not reach the file (see Durable).
    static bool SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static bool SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int def = 0);
    static bool SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float def = 0);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Folds the write-ahead log into the main file; writes are already durable without it.
    static void Save();

    // Every key with its value as text, ordered by key, for the state dump.
    static std::vector<std::pair<std::string, std::string>> All();
    // The keys that start with `prefix`, ordered.
    static std::vector<std::string> KeysWithPrefix(const std::string& prefix);
    // The store's file, or empty while it lives in memory.
    static std::string Path();

    // True when large values may be written behind (write_behind.h): the store is a file that
    // writes reach. A store in memory or one that cannot be written takes them on the main thread.
    static bool WritesBehind();
    // Why the calling thread's last write did not reach the file.
    static const std::string& WhyNotWritten();
};
