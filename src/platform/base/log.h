#pragma once
// Engine log: info, warning and error lines to stderr and, once opened, to a log file.
#include <fmt/format.h>
#include <string>

namespace Log {
void Info(const std::string& msg);
void Warning(const std::string& msg);
void Error(const std::string& msg);
// Also write every line to this file (appends). Empty path closes it.
void OpenFile(const std::string& path);
// Silences stderr output (tests that provoke errors on purpose).
void SetQuiet(bool quiet);
// Number of warnings and errors written since start, for tests.
int WarningCount();
int ErrorCount();

template <typename... A> void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
template <typename... A> void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
template <typename... A> void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }
}  // namespace Log
