#pragma once
// Brings photos from the gallery into the Creator, shrunk to at most 64 pixels a side with point
// filtering and kept in the interface's mod picture cache, and turns pictures into saved picture
// records and back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/texture_save.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/services/gallery.h"

class RawImage;

class PhotoManager : public Component {
public:
    static constexpr int MaxSide = 64;
    // What an answered pick does with its picture; it runs only while the pick is the latest one.
    using Apply = std::function<void(const std::shared_ptr<Texture>&)>;

    std::string FinalPath;            // the path of the image last picked
    GalleryPermission permissionGal = GalleryPermission::ShouldAsk;

    // Asks the gallery for an image; when it arrives it is normalised into the cache under `key`
    // and handed to `apply`. A newer pick makes the older one's answer stale: it is dropped. Returns
    // the pick's token.
    uint64_t PickPhotoGallery(const std::string& key, Apply apply);
    // The icon form: the picture is shown in `rawImage`.
    uint64_t PickPhotoGallery(const std::string& key, RawImage* rawImage);
    // Asks for read permission and, once granted, picks into `rawImage` without a cache key.
    void AskPermissionGal(RawImage* rawImage);
    // The token of the latest pick (0 before any).
    uint64_t latestPick() const { return latestPick_; }

    // Point filtering, shrunk to fit 64 x 64 keeping its proportions, cached under `key`.
    std::shared_ptr<Texture> InputTexture(std::shared_ptr<Texture> texture2D, const std::string& key);

    static TextureSave MakeSavePhoto(const Texture& texture);
    // Point filtered; null when the record holds no picture or does not decode.
    static std::shared_ptr<Texture> LoadPhotoSave(const TextureSave& data);
    static void LoadPhotoSave(RawImage* rawImage, const TextureSave& data);

    // The size an import is shrunk to: the longer side 64, the shorter one in proportion (truncated,
    // at least 1); sizes within 64 x 64 stay.
    static std::pair<int, int> ShrunkSize(int width, int height);

private:
    uint64_t latestPick_ = 0;
};
