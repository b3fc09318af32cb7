#pragma once
// One saved mod in the Creator's library: its icon and name, enable, edit, and delete behind a
// confirmation.
#include "core/data_mod.h"
#include "platform/scene/object.h"

class RawImage;
class Text;
class UIImage;

class ItemMods : public Component {
public:
    Ref<RawImage> icon;
    Ref<Text> CodeName;
    Ref<UIImage> EnableButton;
    Color ColorDisableButton{0.55f, 0.55f, 0.55f, 1};
    Color ColorEnableButton{0.3f, 0.8f, 0.35f, 1};
    Ref<SceneObject> ShareMods;
    ::DataMod DataMod;
    Ref<SceneObject> Tooltips;  // the delete confirmation

    void Init(const ::DataMod& dataMod);
    void ClickEnable();
    void ClickEdit();
    void ClickDeleted();
    void CloseDeleteTooltip();
    // The confirmation: the mod leaves the record and the library.
    void OnDeleted();

private:
    void Recolour();
};
