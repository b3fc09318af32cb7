#pragma once
// News of a newer version of the app: the update notes of the configuration with their pictures,
// and a button to the app's store page.
#include <string>

#include "platform/assets/template.h"
#include "ui/popup_base.h"

class Text;

class PopupUpdateApp : public PopupBase {
public:
    static inline Ref<PopupUpdateApp> instance;
    static PopupUpdateApp* Create();

    Ref<Transform> parent;    // holds one IconCentent per picture of the notes
    TemplateRef IconCentent;  // shows a picture in its raw image
    Ref<Text> TextContent;
    std::string StoreUrl;     // the app's store page

    // Fills the popup from the notes; without notes it stays as authored.
    void Init();
    void OpenStore();
};
