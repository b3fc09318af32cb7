#include "platform/storage/settings.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <string_view>
#include <sqlite3.h>
#include <type_traits>
#include <variant>

#include "platform/base/datetime.h"
#include "platform/base/log.h"
#include "platform/base/resets.h"
#include "platform/scene/world.h"
#include "platform/storage/write_behind.h"

namespace {
namespace fs = std::filesystem;

// The column has no declared type, so SQLite keeps each value's own kind. Rows are kept apart from
// the key's index: finding a key never reads a large value on the way (a record is tens of MB).
constexpr const char* Schema = "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value)";

// Stores of earlier versions kept each value inside the key's index, where every search that
// passed the record read all of it. Moved over in one transaction; on failure the old table stays
// in use, as readable and writable as before.
constexpr const char* MoveToRows =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE settings_rows(key TEXT PRIMARY KEY NOT NULL, value);"
    "INSERT INTO settings_rows(key, value) SELECT key, value FROM settings;"
    "DROP TABLE settings;"
    "ALTER TABLE settings_rows RENAME TO settings;"
    "COMMIT";

using Value = std::variant<int64_t, double, std::string>;
// What a write binds: a text is bound where it lies, never copied (a record is tens of megabytes).
using Written = std::variant<int64_t, double, std::string_view>;

enum class Opened { Ok, Corrupt, Failed };

struct Connection {
    sqlite3* db = nullptr;
    std::string path;  // empty while in memory
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* all = nullptr;

    void Close() {
        for (sqlite3_stmt* s : {get, has, put, del, clear, all}) sqlite3_finalize(s);
        sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
        get = has = put = del = clear = all = nullptr;
    }
    ~Connection() { Close(); }
    void Swap(Connection& o) {
        std::swap(db, o.db);
        std::swap(path, o.path);
        for (auto [a, b] : {std::pair{&get, &o.get}, {&has, &o.has}, {&put, &o.put}, {&del, &o.del},
                            {&clear, &o.clear}, {&all, &o.all}})
            std::swap(*a, *b);
    }
};

// What Open found, and whether writes reach the file.
struct State {
    StoreReport report;
    std::string folder;
    std::string file;
    bool degraded = false;  // the store lives in memory although a folder was given
    bool holdsFile = true;  // memory holds every key the file held, so it may be written back
};

State& Status() {
    static State s;
    return s;
}

Connection& Current() {
    static Connection c;
    return c;
}

// The writer thread's own connection to the same file, so a long write there never holds the main
// thread's statements. Opened by the first write behind, closed with the store.
Connection& Behind() {
    static Connection c;
    return c;
}

// Why the calling thread's last write did not reach the file.
thread_local std::string lastFailure;

Opened Classify(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Opened::Corrupt : Opened::Failed;
}

// True when the table is of the old shape, its values inside the key's index.
bool KeysHoldValues(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    bool old = false;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", -1, &s,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        old = sql && std::string_view(sql).find("WITHOUT ROWID") != std::string_view::npos;
    }
    sqlite3_finalize(s);
    return old;
}

// Opens `file` (":memory:" for none) with the table (of the current shape) and statements ready,
// and unless told not to, checks every page first. On failure the connection is left closed and
// `why` says what SQLite reported.
Opened Connect(const std::string& file, Connection& c, std::string& why, bool checkPages = true) {
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(code);
        c.Close();
        return Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc);
    // A second game on the same folder holds the file only for the moment of a write.
    sqlite3_busy_timeout(c.db, 5000);
    // WAL with full syncs: a commit is on disk when it returns and a torn write is rolled back.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", Schema})
        if ((rc = sqlite3_exec(c.db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    if (checkPages) {
        // A damaged page elsewhere in the file would surface later as failed reads; find it now.
        sqlite3_stmt* check = nullptr;
        if ((rc = sqlite3_prepare_v2(c.db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check);
        const auto* verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
        std::string found = verdict ? verdict : "";
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) return fail(rc);
        if (found != "ok") {
            c.Close();
            why = "damaged: " + found;
            return Opened::Corrupt;
        }
    }
    if (KeysHoldValues(c.db) && sqlite3_exec(c.db, MoveToRows, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Warningf("stored settings: {} keeps its old table: {}", file, sqlite3_errmsg(c.db));
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&c.get, "SELECT value FROM settings WHERE key = ?1"},
        // Asks for no value, so a large one is not read just to see that it is there.
        {&c.has, "SELECT 1 FROM settings WHERE key = ?1"},
        {&c.put, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)"},
        {&c.del, "DELETE FROM settings WHERE key = ?1"},
        {&c.clear, "DELETE FROM settings"},
        {&c.all, "SELECT key, value FROM settings ORDER BY key"},
    };
    for (auto [slot, sql] : statements)
        if ((rc = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr)) != SQLITE_OK)
            return fail(rc);

    c.path = file == ":memory:" ? "" : file;
    return Opened::Ok;
}

// Keeps the unreadable file (and its log) for inspection under a name no later open will use;
// nothing when it cannot be moved.
std::optional<std::string> MoveAside(const std::string& file) {
    DateTime t = DateTime::UtcNow();
    std::string base = fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}-{:03}", file, t.year, t.month, t.day,
                                   t.hour, t.minute, t.second, t.millisecond);
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); n++) target = fmt::format("{}-{}", base, n);
    fs::rename(file, target, ec);
    if (ec) return std::nullopt;
    if (fs::exists(file + "-wal")) fs::rename(file + "-wal", target + "-wal", ec);
    fs::remove(file + "-shm", ec);
    return target;
}

// Only the newest moved-aside copies are kept; each may hold a whole record with its pictures.
void PruneAside(const std::string& file) {
    fs::path p(file);
    std::string prefix = p.filename().string() + ".corrupt-";
    std::vector<fs::path> copies;
    std::error_code ec;
    for (auto it = fs::directory_iterator(p.parent_path(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal")) copies.push_back(it->path());
    }
    // The names carry their time, so they sort oldest first.
    std::sort(copies.begin(), copies.end());
    for (size_t i = 0; i + StoredSettings::KeptAside < copies.size(); i++) {
        fs::remove(copies[i], ec);
        fs::remove(copies[i].string() + "-wal", ec);
    }
}

// Copies every key still readable in `src` into `to` (replacing or keeping keys `to` already
// has); stops at the first damaged page. -1 when `src` has no readable table at all.
int CopyRows(sqlite3* src, sqlite3* to, bool replace) {
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    int copied = -1;
    const char* put = replace ? "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)"
                              : "INSERT OR IGNORE INTO settings(key, value) VALUES(?1, ?2)";
    if (sqlite3_prepare_v2(src, "SELECT key, value FROM settings", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(to, put, -1, &write, nullptr) == SQLITE_OK) {
        copied = 0;
        sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            sqlite3_bind_value(write, 1, sqlite3_column_value(read, 0));
            sqlite3_bind_value(write, 2, sqlite3_column_value(read, 1));
            if (sqlite3_step(write) == SQLITE_DONE) copied++;
            sqlite3_reset(write);
        }
        if (sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) copied = -1;
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return copied;
}

// The same from a file opened only for reading; -1 when it cannot be read at all.
int CopyRows(const std::string& from, sqlite3* to, bool replace) {
    std::string uri = "file:" + from;
    // A folder that cannot be written has no room for the log's index: then read the file as it lies.
    for (const std::string& name : {uri + "?mode=ro", uri + "?mode=ro&immutable=1"}) {
        sqlite3* src = nullptr;
        int copied = -1;
        if (sqlite3_open_v2(name.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
            copied = CopyRows(src, to, replace);
        sqlite3_close_v2(src);
        if (copied >= 0) return copied;
    }
    return -1;
}

// While the store cannot reach its file, each write tries the file again; once it opens, what
// memory holds goes into it and the file is used from then on.
void RetryFile() {
    State& st = Status();
    if (!st.degraded || !st.holdsFile || st.file.empty()) return;
    Connection fresh;
    std::string why;
    if (Connect(st.file, fresh, why) != Opened::Ok) return;
    if (CopyRows(Current().db, fresh.db, true) < 0) return;
    Current().Swap(fresh);
    st.degraded = false;
    st.report = {};
    Log::Infof("stored settings: {} can be written again", st.file);
}

Connection& Db() {
    Connection& c = Current();
    std::string why;
    if (!c.db && Connect(":memory:", c, why) != Opened::Ok) Log::Errorf("stored settings: no store: {}", why);
    return c;
}

// Resets a statement after use so the next call finds it ready.
struct Use {
    sqlite3_stmt* s;
    ~Use() {
        if (s) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
};

void BindKey(sqlite3_stmt* s, const std::string& key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

Value Column(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER: return sqlite3_column_int64(s, col);
        case SQLITE_FLOAT: return sqlite3_column_double(s, col);
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, col)));
        }
    }
}

// The main thread reads and changes a key only after a write of it in flight has landed.
void AwaitWriteOf(const std::string* key) {
    if (key ? WriteBehind::Writes(*key) : !WriteBehind::Idle()) WriteBehind::Wait();
}

std::optional<Value> Read(const std::string& key) {
    AwaitWriteOf(&key);
    Use u{Db().get};
    if (!u.s) return std::nullopt;
    BindKey(u.s, key);
    int rc = sqlite3_step(u.s);
    if (rc == SQLITE_ROW) return Column(u.s, 0);
    if (rc != SQLITE_DONE) Log::Errorf("stored settings: cannot read \"{}\": {}", key, sqlite3_errmsg(Db().db));
    return std::nullopt;
}

// Runs a prepared change of `key` (every key when null) to `value` (none for deletes) through the
// main thread's connection, or on the writer thread through its own. False (with lastFailure)
// when it failed or did not reach the file.
bool Run(sqlite3_stmt* Connection::*statement, const std::string* key, const Written* value) {
    bool behind = WriteBehind::OnWriterThread();
    Connection* c = &Behind();
    if (behind) {
        if (!c->db && Connect(Status().file, *c, lastFailure, false) != Opened::Ok) return false;
    } else {
        AwaitWriteOf(key);
        RetryFile();  // first: it may replace the connection and its statements
        c = &Db();
    }
    Use u{c->*statement};
    if (!u.s) {
        lastFailure = "the store is not open";
        return false;
    }
    if (key) BindKey(u.s, *key);
    if (value) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int64_t>) sqlite3_bind_int64(u.s, 2, v);
                else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(u.s, 2, v);
                else sqlite3_bind_text(u.s, 2, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
            },
            *value);
    }
    if (sqlite3_step(u.s) != SQLITE_DONE) {
        lastFailure = sqlite3_errmsg(c->db);
        if (!behind) Log::Errorf("stored settings: cannot change {}: {}", key ? "\"" + *key + "\"" : "all keys", lastFailure);
        return false;
    }
    if (Status().degraded) {
        lastFailure = Status().report.why;
        return false;
    }
    return true;
}

bool Write(const std::string& key, const Written& value) { return Run(&Connection::put, &key, &value); }

std::string Text(const Value& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    // Floats are stored widened; print the float that was written.
    if (auto* d = std::get_if<double>(&v)) return fmt::format("{}", static_cast<float>(*d));
    return std::get<std::string>(v);
}
}  // namespace

void StoredSettings::Open(const std::string& dataDir) {
    Close();
    State& st = Status();
    st = {};
    st.folder = dataDir;
    Connection& c = Current();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir)) {
        st.report = {StoreReport::State::NotSaved,
                     fmt::format("there is no folder at {} ({})", dataDir, ec ? ec.message() : "something else is there")};
        st.degraded = true;
        Log::Errorf("stored settings: {}; settings last until the app closes", st.report.why);
        return;
    }
    st.file = (fs::path(dataDir) / "settings.db").string();
    std::string why;
    Opened r = Connect(st.file, c, why);
    if (r == Opened::Ok) return;
    if (r == Opened::Corrupt) {
        bool hadLog = fs::exists(st.file + "-wal", ec);
        if (auto aside = MoveAside(st.file)) {
            PruneAside(st.file);
            st.report = {StoreReport::State::Recreated, why, *aside};
            std::string again;
            if (Connect(st.file, c, again) == Opened::Ok) {
                st.report.salvagedKeys = std::max(0, CopyRows(*aside, c.db, true));
                // Reading made the log's index (and maybe an empty log) beside the copy; the copy
                // stays as it was moved.
                std::error_code rm;
                fs::remove(*aside + "-shm", rm);
                if (!hadLog && fs::exists(*aside + "-wal", rm) && fs::file_size(*aside + "-wal", rm) == 0)
                    fs::remove(*aside + "-wal", rm);
                Log::Warningf("stored settings: {} cannot be read ({}); moved to {}, {} keys copied into a new store",
                              st.file, why, *aside, st.report.salvagedKeys);
                return;
            }
            why = again;
        } else {
            // Not even moved: it stays where it is, never replaced, and what it still gives is used.
            st.holdsFile = false;
        }
    }
    // The file cannot be written: use what it gives in memory and try the file again at each write.
    Db();
    st.degraded = true;
    std::string source = st.report.movedAside.empty() ? st.file : st.report.movedAside;
    int read = fs::exists(source, ec) ? CopyRows(source, c.db, true) : 0;
    if (read < 0) st.holdsFile = false;
    st.report = {StoreReport::State::NotSaved, why, st.report.movedAside, std::max(0, read)};
    Log::Errorf("stored settings: cannot write {} ({}); {} keys read from it; writes keep trying the file",
                st.file, why, std::max(0, read));
}

const StoreReport& StoredSettings::Report() { return Status().report; }

bool StoredSettings::Durable() { return !Status().degraded; }

std::string StoredSettings::Folder() { return Status().folder; }

void StoredSettings::Close() {
    WriteBehind::Stop();
    Behind().Close();
    Current().Close();
    Status() = {};
}

bool StoredSettings::SetString(const std::string& key, const std::string& value) {
    return Write(key, std::string_view(value));
}

std::string StoredSettings::GetString(const std::string& key, const std::string& def) {
    auto v = Read(key);
    auto* s = v ? std::get_if<std::string>(&*v) : nullptr;
    return s ? *s : def;
}

bool StoredSettings::SetInt(const std::string& key, int value) { return Write(key, int64_t{value}); }

int StoredSettings::GetInt(const std::string& key, int def) {
    auto v = Read(key);
    auto* i = v ? std::get_if<int64_t>(&*v) : nullptr;
    return i ? static_cast<int>(*i) : def;
}

bool StoredSettings::SetFloat(const std::string& key, float value) { return Write(key, double{value}); }

float StoredSettings::GetFloat(const std::string& key, float def) {
    auto v = Read(key);
    if (!v) return def;
    if (auto* d = std::get_if<double>(&*v)) return static_cast<float>(*d);
    if (auto* i = std::get_if<int64_t>(&*v)) return static_cast<float>(*i);
    return def;
}

bool StoredSettings::HasKey(const std::string& key) {
    AwaitWriteOf(&key);
    Use u{Db().has};
    if (!u.s) return false;
    BindKey(u.s, key);
    int rc = sqlite3_step(u.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Errorf("stored settings: cannot read \"{}\": {}", key, sqlite3_errmsg(Db().db));
    return rc == SQLITE_ROW;
}

void StoredSettings::DeleteKey(const std::string& key) { Run(&Connection::del, &key, nullptr); }

void StoredSettings::DeleteAll() { Run(&Connection::clear, nullptr, nullptr); }

void StoredSettings::Save() {
    Connection& c = Db();
    if (c.path.empty()) return;
    if (sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        Log::Warningf("stored settings: cannot fold the log into {}: {}", c.path, sqlite3_errmsg(c.db));
}

std::vector<std::pair<std::string, std::string>> StoredSettings::All() {
    AwaitWriteOf(nullptr);
    std::vector<std::pair<std::string, std::string>> out;
    Use u{Db().all};
    if (!u.s) return out;
    int rc;
    while ((rc = sqlite3_step(u.s)) == SQLITE_ROW)
        out.emplace_back(std::get<std::string>(Column(u.s, 0)), Text(Column(u.s, 1)));
    if (rc != SQLITE_DONE) Log::Errorf("stored settings: cannot list: {}", sqlite3_errmsg(Db().db));
    return out;
}

std::vector<std::string> StoredSettings::KeysWithPrefix(const std::string& prefix) {
    AwaitWriteOf(nullptr);
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(Db().db, "SELECT key FROM settings WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key", -1,
                           &s, nullptr) != SQLITE_OK)
        return out;
    BindKey(s, prefix);
    while (sqlite3_step(s) == SQLITE_ROW) out.push_back(std::get<std::string>(Column(s, 0)));
    sqlite3_finalize(s);
    return out;
}

std::string StoredSettings::Path() { return Current().path; }

bool StoredSettings::WritesBehind() { return !Status().degraded && !Current().path.empty(); }

const std::string& StoredSettings::WhyNotWritten() { return lastFailure; }

namespace {
[[maybe_unused]] const bool kResetJoined = Resets::Join("stored settings", [] { StoredSettings::Close(); }, Resets::Scope::Device);
// A scene change lands the writes in flight: the next scene starts with nothing pending.
[[maybe_unused]] const bool kLeaveJoined = (World::OnSceneLeave([] { WriteBehind::Wait(); }), true);
}  // namespace
