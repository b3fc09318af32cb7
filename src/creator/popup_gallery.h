#pragma once
// The desktop's photo gallery: the image files of the photos folder as a list to pick from, and
// a cancel button. The stand-in gallery service shows it when the game asks for a photo.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "ui/popup_base.h"

class PopupGallery : public PopupBase {
public:
    static inline Ref<PopupGallery> instance;
    // Shows `files`; `answer` hears the chosen path, or "" when the player cancels.
    static PopupGallery* Create(const std::vector<std::string>& files, std::function<void(std::string)> answer);
    // Makes the stand-in gallery open this popup.
    static void Install();

    Ref<Transform> Content;    // where the file buttons go
    std::string ItemTemplate;  // one file button (a Button with a "Label" text)
    Ref<SceneObject> Empty;    // shown when the folder holds no pictures

    void Cancel();

protected:
    void OnDestroy() override;

private:
    void Answer(const std::string& path);
    std::function<void(std::string)> answer_;
};
