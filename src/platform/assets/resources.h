#pragma once
// The resource folder: read-only authored content addressed by paths relative to assets/.
// Paths that would leave the folder (.., absolute paths, links pointing outside) are refused.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class PathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Resources {
void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();
// Finds assets/ beside the executable, then up from the working folder, then the source tree.
bool Locate(const std::string& argv0, const std::string& fallback);
// Absolute path of a resource path, or PathError when it would leave the folder.
std::filesystem::path Resolve(const std::string& relPath);
bool Exists(const std::string& relPath);
// Whole file as text/bytes; nullopt when missing. Throws PathError for escaping paths.
std::optional<std::string> ReadText(const std::string& relPath);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& relPath);
// A text asset named without extension ("Config/MemoryItem"): tries .json, .txt, .xml, .csv.
std::optional<std::string> LoadTextAsset(const std::string& name, std::string* foundPath = nullptr);
// Resource paths (relative, with extension) of every file below folder with one of the extensions.
std::vector<std::string> List(const std::string& folder, const std::vector<std::string>& exts);
// Looks a short name up below folder: "X" finds "folder/**/X.<ext>"; a name with '/' is a path
// below the root. Returns the resource path with extension, or empty.
std::string FindByName(const std::string& folder, const std::string& name, const std::vector<std::string>& exts);
}  // namespace Resources
