#pragma once
// The Creator: a library of saved mods and an editor that dresses a preview copy of a unit
// template. The player names the mod, gives it a type and an icon, presses a body part of the
// preview and gives it a photo, a picture scale and its properties, then saves.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data_mod.h"
#include "ui/screen_base.h"

class PhotoManager;
class DataSetupModPrefabs;
class ChildDataPrefabs;
class InputField;
class Dropdown;
class RawImage;
class Slider;
class Toggle;
class Text;
class Texture;
class Template;

class ScreenCreator : public ScreenBase {
public:
    static inline Ref<ScreenCreator> Instance;

    Ref<PhotoManager> photoManager;
    Ref<SceneObject> MainUI, Custom;
    Ref<Transform> ContentMods;
    std::string ItemMods = "ItemMods";  // the library cell's template
    ::DataMod CurrentData;
    std::vector<Ref<SceneObject>> Tabs;  // 0: name, type and icon; 1: the selected body part
    Ref<InputField> inputFieldNameData;
    Ref<Dropdown> dropdownTypeData;
    Ref<RawImage> Icon;
    Ref<DataSetupModPrefabs> CurrentDataSetupPrefab;
    Ref<ChildDataPrefabs> currentChildDataPrefabs;
    Ref<Slider> sliderSizeTexture;
    Ref<Dropdown> dropdownTypeCollider;
    Ref<InputField> XInput, YInput, WidthInput, HeightInput;
    Ref<Toggle> IsWeakness, IsBurn, IsCorrosive;
    Ref<InputField> WeightInput, ResistanceInput;
    Ref<Dropdown> dropdownTypeMaterial;
    Ref<Text> SelectedPartLabel;
    Ref<SceneObject> LeavePrompt;  // asks before unsaved changes are dropped

    bool IsEditing() const { return bool(CurrentDataSetupPrefab); }
    // Changes since the last save (or since the editor opened).
    bool unsaved() const { return unsaved_; }
    ChildDataMod* currentChildDataMod();

    void OnActive() override;
    bool OnBackBtnClick() override;

    void CreateNew();
    // From the template popup: a new mod of the template. False (with a message) when the
    // template cannot be opened.
    bool StartCustom(const std::string& tabType, const std::string& Codename);
    bool EditUnit(const ::DataMod& dataMod);
    void SaveMod();
    // Leaves the editor; asks first when there are unsaved changes.
    void EndCustom();
    // Leaves the editor at once, dropping what was not saved.
    void DiscardAndEnd();
    void StayInEditor();
    void SelectedSettingTab(int index);
    void SelectedFirst();
    // Selects the body part of that code name in the preview.
    void SetCurrentBodypartsMod(const std::string& partCode);
    void LoadTextureIcon();
    void LoadTextureChild();
    // The selected part shows the picture and keeps it as its photo.
    void SetSprite(const std::shared_ptr<Texture>& texture);
    void SetSizeTexture();
    void SetName();
    void SetType();
    void SetIcon();
    void SetIsWeakness();
    void SetIsBurn();
    void SetIsCorrosive();
    void SetWeight();
    void SetResistanceInput();
    void SetTypeMaterial();
    void SetCollider();
    void ResetResourceMods();
    void DeleteMod(const std::string& modId);
    void BackToMenu();

    // The body-part key of the selected part ("" when none).
    std::string GetCodeNameChild() const;
    // A number typed by the player: finite, and within [min, max]; none otherwise.
    static std::optional<float> ParseInput(const std::string& text, float min, float max);
    // Smallest picture scale the size slider gives (pixels per world unit).
    static constexpr float MinScale = 10;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static std::shared_ptr<::Template> Template(const std::string& code);
    bool OpenEditor(const std::string& templateCode);
    void CloseEditor();
    void ShowPartSettings();
    void ApplyPicture(ChildDataPrefabs* part, const std::shared_ptr<Texture>& texture);
    void Message(const std::string& text);
    void ForgetPictures(const std::string& modId);
    bool unsaved_ = false;
    bool filling_ = false;  // controls being filled from the records: their events are not edits
};
