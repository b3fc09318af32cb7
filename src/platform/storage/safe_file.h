#pragma once
// Whole files replaced in one step: a process killed at any moment leaves the old text or the new
// one, never a mix or a truncation.
#include <optional>
#include <string>
#include <string_view>

namespace SafeFile {
// Writes beside the file, puts it on disk, then renames it over the file. False with `why`.
bool Write(const std::string& path, std::string_view text, std::string* why = nullptr);
// The whole file, or nothing when it is missing, unreadable or larger than `maxBytes`.
std::optional<std::string> Read(const std::string& path, size_t maxBytes = size_t(1) << 30);
}  // namespace SafeFile
