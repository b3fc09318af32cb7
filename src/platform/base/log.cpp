/*
 * Sends each message to a coloured stderr console and, while one is open, to a log file. Info,
 * Warning and Error meet in Write, which reads the one LogState. The warning and error counts rise
 * before the write, so quiet mode does not hide them from the counters. Both sinks are spdlog's
 * single-threaded kind and take no lock, so two threads must not log at once.
 */
#include "platform/base/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/base/resets.h"

namespace {
struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool quiet = false;
    int warnings = 0;
    int errors = 0;
    LogState() {
        console = spdlog::stderr_color_st("sandbox");
        console->set_pattern("[%l] %v");
    }
};
LogState& State() {
    // Built on first use, so a static initializer in another source file can log before this
    // file's own statics exist.
    static LogState s;
    return s;
}
void Write(spdlog::level::level_enum lvl, const std::string& msg) {
    auto& s = State();
    if (!s.quiet) s.console->log(lvl, msg);
    if (s.file) {
        s.file->log(lvl, msg);
        // Flushed line by line, so the last message before a crash is not left in the buffer.
        s.file->flush();
    }
}
}  // namespace

namespace Log {
void Info(const std::string& msg) { Write(spdlog::level::info, msg); }
void Warning(const std::string& msg) {
    State().warnings++;
    Write(spdlog::level::warn, msg);
}
void Error(const std::string& msg) {
    State().errors++;
    Write(spdlog::level::err, msg);
}
void OpenFile(const std::string& path) {
    auto& s = State();
    // The old file closes first, so after a failed open no file is set and the warning below can
    // reach only the console.
    s.file.reset();
    if (path.empty()) return;
    try {
        s.file = std::make_shared<spdlog::logger>("sandbox-file",
                                                  std::make_shared<spdlog::sinks::basic_file_sink_st>(path));
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    } catch (const std::exception& e) {
        // Goes through Write directly, so WarningCount does not rise.
        Write(spdlog::level::warn, std::string("cannot open log file: ") + e.what());
    }
}
void SetQuiet(bool quiet) { State().quiet = quiet; }
int WarningCount() { return State().warnings; }
int ErrorCount() { return State().errors; }
}  // namespace Log

namespace {
[[maybe_unused]] const bool kResetJoined = Resets::Join("log quiet switch", [] { Log::SetQuiet(false); });
}  // namespace
