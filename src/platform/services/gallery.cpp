/*
 * Lists the image files of a folder and decodes one local image, checking its size before any of
 * it is read into memory.
 */
#include "platform/services/gallery.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace GalleryFiles {

std::vector<std::string> ImageFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return out;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string ext = entry.path().extension().string();
        // Lets ".JPG" match too; the cast is needed because tolower is undefined for negative char
        // values.
        for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".webp" || ext == ".bmp")
            out.push_back(entry.path().string());
    }
    // Directory iteration has no set order, so sorting keeps the result stable.
    std::sort(out.begin(), out.end());
    return out;
}

bool LoadLocalImage(const std::string& path, Image& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    if (path.find("://") != std::string::npos) return fail("only local files are read");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return fail("no such file");
    auto size = fs::file_size(path, ec);
    if (ec) return fail("cannot read its size");
    // The shift turns bytes into megabytes: 32u << 20 is reported as 32 MB.
    if (size > MaxFileBytes) return fail("larger than " + std::to_string(MaxFileBytes >> 20) + " MB");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return fail("cannot be read");
    std::string why;
    // A small compressed file can unfold into a huge picture, so the decoder gets its own pixel
    // cap.
    if (!DecodeImage(bytes.data(), bytes.size(), out, &why, MaxPixels)) return fail(why);
    return true;
}

}  // namespace GalleryFiles
