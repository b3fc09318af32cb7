#pragma once
// The device's photo gallery as the game asks for it: read permission, one picked image, and the
// loading of a picked local image file. Answers come back later through a Request.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/image.h"
#include "platform/scene/reflect.h"
#include "platform/services/service_request.h"

enum class GalleryPermission { Denied, Granted, ShouldAsk };
REFLECT_ENUM(GalleryPermission, Denied, Granted, ShouldAsk);

// The picked file; an empty path when the player cancelled.
struct GalleryPick {
    std::string path;
    bool cancelled() const { return path.empty(); }
};

class GalleryService {
public:
    virtual ~GalleryService() = default;
    virtual Request<GalleryPermission> RequestPermission() = 0;
    // `mimeFilter` as "image/*".
    virtual Request<GalleryPick> PickImage(const std::string& title, const std::string& mimeFilter) = 0;
    // The picture of a picked local file, decoded at its own size. False, with the reason, for a
    // file that is not local, too large, or not an image.
    virtual bool LoadImageAtPath(const std::string& path, Image& out, std::string* error) = 0;
};

namespace GalleryFiles {
// Largest image file read, and largest picture decoded, from the gallery.
inline constexpr size_t MaxFileBytes = 32u << 20;
inline constexpr int MaxPixels = 4096 * 4096;
// The image files (png, jpg, jpeg, webp, bmp) directly in `folder`, sorted by name; none when it
// is missing.
std::vector<std::string> ImageFiles(const std::string& folder);
// A local image file read through the size caps: no addresses, no folders, nothing too large.
bool LoadLocalImage(const std::string& path, Image& out, std::string* error);
}  // namespace GalleryFiles
