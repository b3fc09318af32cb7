/*
 * Turns resource names into files below one root folder, and reads or lists them. Caller paths go
 * through Resolve, which refuses those that end outside the root; Exists and the two readers build
 * on it and throw PathError as it does. The root's canonical form and the folder listings are
 * worked out on first use and kept until SetRoot drops both. Searches by short name run over those
 * listings.
 */
#include "platform/assets/resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
fs::path g_root = "assets";
fs::path g_canonRoot;
std::map<std::string, std::vector<std::string>> g_listCache;

// The absolute form stands in when the canonical one cannot be worked out, so Resolve still has a
// full path to compare with.
const fs::path& CanonRoot() {
    if (g_canonRoot.empty()) {
        std::error_code ec;
        g_canonRoot = fs::weakly_canonical(g_root, ec);
        if (ec) g_canonRoot = fs::absolute(g_root);
    }
    return g_canonRoot;
}

// Compares whole path components, so /data/assets2 does not count as inside /data/assets, as it
// would with a plain string prefix. The root itself counts as inside.
bool Inside(const fs::path& p, const fs::path& root) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (q == p.end() || *r != *q) return false;
    }
    return true;
}
}  // namespace

namespace Resources {

void SetRoot(const fs::path& root) {
    g_root = root;
    g_canonRoot.clear();
    g_listCache.clear();
}

const fs::path& Root() { return CanonRoot(); }

// The first existing folder wins: assets beside the executable, one folder above it, beside argv0,
// in the working folder, then the fallback as given. When none exists the root stays unchanged.
bool Locate(const std::string& argv0, const std::string& fallback) {
    std::vector<fs::path> tries;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        tries.push_back(exe.parent_path() / "assets");
        tries.push_back(exe.parent_path().parent_path() / "assets");
    }
    if (!argv0.empty()) tries.push_back(fs::absolute(argv0).parent_path() / "assets");
    tries.push_back(fs::current_path() / "assets");
    if (!fallback.empty()) tries.push_back(fallback);
    for (auto& t : tries)
        if (fs::is_directory(t, ec)) {
            SetRoot(t);
            return true;
        }
    return false;
}

fs::path Resolve(const std::string& relPath) {
    fs::path rel(relPath);
    if (relPath.empty()) throw PathError("empty resource path");
    if (rel.is_absolute() || rel.has_root_name()) throw PathError("absolute resource path refused: " + relPath);
    // Refused even where the path would come back inside, such as a/../b.json.
    for (auto& part : rel)
        if (part == "..") throw PathError("resource path leaves the resource folder: " + relPath);
    std::error_code ec;
    fs::path full = fs::weakly_canonical(CanonRoot() / rel, ec);
    if (ec) full = CanonRoot() / rel;
    // weakly_canonical follows links: a link pointing outside the folder ends outside it.
    if (!Inside(full, CanonRoot())) throw PathError("resource path leaves the resource folder: " + relPath);
    return full;
}

bool Exists(const std::string& relPath) {
    std::error_code ec;
    return fs::is_regular_file(Resolve(relPath), ec);
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& relPath) {
    fs::path p = Resolve(relPath);
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> ReadText(const std::string& relPath) {
    fs::path p = Resolve(relPath);
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> LoadTextAsset(const std::string& name, std::string* foundPath) {
    // The order decides between files of one name: X.json wins over X.txt. The empty extension
    // comes last, so a name that already carries its extension is found too.
    for (const char* ext : {".json", ".txt", ".xml", ".csv", ""}) {
        std::string p = name + ext;
        if (Exists(p)) {
            if (foundPath) *foundPath = p;
            return ReadText(p);
        }
    }
    return std::nullopt;
}

std::vector<std::string> List(const std::string& folder, const std::vector<std::string>& exts) {
    std::string key = folder;
    for (auto& e : exts) key += "|" + e;
    // Files created after the first listing do not show up until SetRoot clears the cache.
    if (auto it = g_listCache.find(key); it != g_listCache.end()) return it->second;
    std::vector<std::string> out;
    std::error_code ec;
    fs::path base = folder.empty() ? CanonRoot() : Resolve(folder);
    if (fs::is_directory(base, ec)) {
        for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file()) continue;
            std::string ext = it->path().extension().string();
            bool ok = exts.empty();
            for (auto& e : exts) ok |= e == ext;
            // Named as found, not where a link leads, so a refusal later names the file listed.
            if (ok) out.push_back(it->path().lexically_relative(CanonRoot()).generic_string());
        }
    }
    // Directory order is unspecified; sorting makes FindByName settle on the same file each time
    // when two share a stem.
    std::sort(out.begin(), out.end());
    g_listCache[key] = out;
    return out;
}

std::string FindByName(const std::string& folder, const std::string& name, const std::vector<std::string>& exts) {
    if (name.find('/') != std::string::npos) {
        // A path: below the folder first, then below the root.
        for (const std::string& p : {folder + "/" + name, name}) {
            for (auto& e : exts)
                if (Exists(p + e)) return p + e;
            if (Exists(p)) return p;
        }
        return "";
    }
    for (auto& p : List(folder, exts)) {
        fs::path fp(p);
        if (fp.stem().string() == name) return p;
    }
    return "";
}

}  // namespace Resources
