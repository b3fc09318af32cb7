/*
 * Replaces and loads whole files. Write goes through temp file, fsync, rename and folder fsync in
 * that order, and a failure up to the rename leaves the target untouched. Fail turns errno into
 * the caller's message, while Read reports no reason.
 */
#include "platform/storage/safe_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace SafeFile {
namespace {
bool Fail(std::string* why, const std::string& what) {
    if (why) *why = what + ": " + std::strerror(errno);
    return false;
}
}  // namespace

bool Write(const std::string& path, std::string_view text, std::string* why) {
    std::string temp = path + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(why, "cannot create " + temp);
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Comes before close and unlink, which may overwrite errno.
            Fail(why, "cannot write " + temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        // A short write is legal: if 4096 of 10000 bytes went out, the next pass sends the
        // remaining 5904.
        done += size_t(n);
    }
    // Must precede the rename, or a power loss could leave the new name on missing data.
    if (::fsync(fd) != 0) {
        Fail(why, "cannot put " + temp + " on disk");
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Fail(why, "cannot rename " + temp);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is on disk once the folder is.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent, so the current folder is synced.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> Read(const std::string& path, size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets failbit on ss, not badbit on in, so it yields an empty string.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}
}  // namespace SafeFile
