#pragma once
// The creation pattern every popup class follows: at most one popup of a class is open, so
// opening it again retires the old one (destroyed at once unless the class says otherwise) and
// makes a fresh instance of the template.
#include <string>

#include "ui/popup_base.h"
#include "ui/popup_manager.h"

template <typename X, typename Retire> X* CreatePopup(Ref<X>& instance, const std::string& templateName, Retire retire) {
    if (instance) retire(instance.Get());
    instance.Reset();
    SceneObject* go = PopupManager::GetOrCreate().GetPopup(templateName, true, PopupManager::POPUP_DEFAULT_POSITION,
                                                         false, true);
    instance.Reset(go ? go->GetComponent<X>() : nullptr);
    return instance.Get();
}

template <typename X> X* CreatePopup(Ref<X>& instance, const std::string& templateName) {
    return CreatePopup(instance, templateName, [](X* old) { old->DestroyNow(); });
}

// Opens a popup by its template name alone: for popups whose class comes with a later part of the
// game, so until their template exists nothing opens.
inline SceneObject* OpenPopupByName(const std::string& templateName) {
    return PopupManager::GetOrCreate().GetPopup(templateName, true, PopupManager::POPUP_DEFAULT_POSITION, false, true);
}
