#pragma once
// Interface helpers on transforms and pictures.
#include <memory>
#include <string>

#include "platform/base/image.h"
#include "platform/scene/object.h"

class Texture;
class UIImage;

namespace GUIExtensions {
// Destroys every child of t. Each is detached first, so t is empty at once although the
// destruction itself takes effect at the end of the frame.
void DestroyChildren(Transform* t);
// A saved or configured picture (mod icons and photos, update notes) as a texture with point
// filtering: they are small pixel pictures and stay sharp when shown large.
std::shared_ptr<Texture> PictureTexture(Image image);
// Shows the menu icon of the item in the image; an item without an icon leaves the image as it
// is. True when the icon was found.
bool ShowItemIcon(UIImage* image, const std::string& codeName);
}  // namespace GUIExtensions
