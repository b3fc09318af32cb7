/*
 * Small helpers that empty a list before it is refilled and turn pictures and item names into
 * something an interface image can show.
 */
#include "ui/gui_extensions.h"

#include "platform/render/texture.h"
#include "platform/widgets/image.h"
#include "ui/gui_manager.h"

void GUIExtensions::DestroyChildren(Transform* t) {
    while (t && t->childCount() > 0) {
        SceneObject* child = t->GetChild(0)->gameObject();
        // Detaching shortens the child list, which is what lets the loop end while it keeps asking
        // for child 0.
        child->transform()->SetParent(nullptr, false);
        Destroy(child);
    }
}

std::shared_ptr<Texture> GUIExtensions::PictureTexture(Image image) {
    std::shared_ptr<Texture> t = Texture::FromImage(std::move(image));
    t->filterMode = FilterMode::Point;
    return t;
}

bool GUIExtensions::ShowItemIcon(UIImage* image, const std::string& codeName) {
    GUIManager* gui = GUIManager::Instance();
    if (!image || !gui) return false;
    SpritePtr icon = gui->GetResourceSprite(codeName, TypeResourceSprite::ICON);
    if (!icon) return false;
    image->sprite = std::move(icon);
    return true;
}
