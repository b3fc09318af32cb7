/*
 * Carries a photo from the gallery to whoever asked for it, and converts between textures and
 * saved records. A pick takes a token, waits for the gallery's answer, loads the file, passes it
 * through InputTexture and hands the result to the caller's function.
 */
#include "creator/photo_manager.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/services/services.h"
#include "platform/widgets/image.h"
#include "ui/gui_extensions.h"
#include "ui/gui_manager.h"

uint64_t PhotoManager::PickPhotoGallery(const std::string& key, Apply apply) {
    // With picks 1 and 2 both open, the answer to 1 finds latestPick_ at 2 and is dropped.
    // Cancelling pick 2 does not revive pick 1, because the token was raised when 2 was asked for.
    const uint64_t token = ++latestPick_;
    Ref<PhotoManager> self(this);
    Request<GalleryPick> pick = Services::Gallery().PickImage("", "image/*");
    pick->completed = [self, token, key, apply = std::move(apply)](const GalleryPick& answer) {
        // The answer can arrive after this component is gone, so the Ref is tested before any
        // member is touched.
        if (!self) return;
        Log::Info("Image path: " + answer.path);
        if (answer.cancelled()) return;
        if (token != self->latestPick_) {
            Log::Info("gallery: a newer pick was asked for; this photo is dropped");
            return;
        }
        self->FinalPath = answer.path;
        Image image;
        std::string why;
        if (!Services::Gallery().LoadImageAtPath(answer.path, image, &why)) {
            Log::Warning("gallery: " + why);
            return;
        }
        auto texture = self->InputTexture(Texture::FromImage(std::move(image)), key);
        if (apply) apply(texture);
    };
    return token;
}

uint64_t PhotoManager::PickPhotoGallery(const std::string& key, RawImage* rawImage) {
    Ref<RawImage> target(rawImage);
    return PickPhotoGallery(key, [target](const std::shared_ptr<Texture>& t) {
        if (target) target->texture = t;
    });
}

void PhotoManager::AskPermissionGal(RawImage* rawImage) {
    Ref<PhotoManager> self(this);
    Ref<RawImage> target(rawImage);
    Services::Gallery().RequestPermission()->completed = [self, target](const GalleryPermission& answer) {
        if (!self) return;
        self->permissionGal = answer;
        if (answer == GalleryPermission::Granted) self->PickPhotoGallery("", target.Get());
    };
}

std::pair<int, int> PhotoManager::ShrunkSize(int w, int h) {
    if (w <= MaxSide && h <= MaxSide) return {w, h};
    // Whole numbers: 480 / 640 * 64 is exactly 48, where floats may land just below it.
    if (w > h) return {MaxSide, std::max(1, int(int64_t(h) * MaxSide / w))};
    return {std::max(1, int(int64_t(w) * MaxSide / h)), MaxSide};
}

std::shared_ptr<Texture> PhotoManager::InputTexture(std::shared_ptr<Texture> texture2D, const std::string& key) {
    if (!texture2D) return nullptr;
    texture2D->filterMode = FilterMode::Point;
    auto [w, h] = ShrunkSize(texture2D->width(), texture2D->height());
    if (w != texture2D->width() || h != texture2D->height()) texture2D = texture2D->Scaled(w, h, FilterMode::Point);
    // An empty key skips the cache; AskPermissionGal relies on this.
    if (GUIManager* gui = GUIManager::Instance(); gui && !key.empty()) gui->AddOrChangeTexture2DModCache(key, texture2D);
    return texture2D;
}

TextureSave PhotoManager::MakeSavePhoto(const Texture& texture) { return TextureSave::FromImage(texture.image()); }

std::shared_ptr<Texture> PhotoManager::LoadPhotoSave(const TextureSave& data) {
    std::optional<Image> image = data.Decode();
    return image ? GUIExtensions::PictureTexture(std::move(*image)) : nullptr;
}

void PhotoManager::LoadPhotoSave(RawImage* rawImage, const TextureSave& data) {
    // A record without a usable picture clears the image, since null is assigned.
    if (rawImage) rawImage->texture = LoadPhotoSave(data);
}

REFLECT(PhotoManager, Component)
