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
    // Opens only while the store says a newer version exists (the interface manager's flag);
    // otherwise a short message says none was found and nothing opens.
    static PopupUpdateApp* Create();

    Ref<Transform> parent;    // holds one IconCentent per picture of the notes
    TemplateRef IconCentent;  // shows a picture in its raw image
    Ref<Text> TextContent;
    std::string StoreUrl;     // the app's store page

    // Fills the popup from the notes; without notes it stays as authored.
    void Init();
    void OpenStore();
};
