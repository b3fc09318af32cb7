#include "ui/gui_extensions.h"

void GUIExtensions::DestroyChildren(Transform* t) {
    while (t && t->childCount() > 0) {
        SceneObject* child = t->GetChild(0)->gameObject();
        child->transform()->SetParent(nullptr, false);
        Destroy(child);
    }
}
