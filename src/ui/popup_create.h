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
