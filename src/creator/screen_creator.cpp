/*
 * Runs the Creator's library of saved mods and the editor for one mod at a time. Opening a mod
 * puts its record in CurrentData, instantiates its template as an inert preview and gives each
 * preview part its record. The setters change CurrentData or the selected part's record, and
 * SaveMod gathers the parts into the setup and stores the mod. The flag filling_ keeps setters
 * quiet while code fills the widgets, and unsaved_ decides whether leaving asks first.
 */
#include "creator/screen_creator.h"

#include <charconv>
#include <cmath>

#include "core/game_manager.h"
#include "creator/camera_creator.h"
#include "creator/child_data_prefabs.h"
#include "creator/data_setup_mod_prefabs.h"
#include "creator/item_mods.h"
#include "creator/photo_manager.h"
#include "creator/popup_choose_the_template.h"
#include "creator/popup_gallery.h"
#include "platform/assets/template.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "services/tracking_manager.h"
#include "ui/gui_manager.h"
#include "ui/popup_message.h"
#include "units/apply_data_setup_mod.h"
#include "units/body_parts.h"
#include "util/enum_text.h"

namespace {
const Color kWarning{1, 0.45f, 0.35f, 1};

std::string ShownNumber(float v) {
    char buf[32];
    // Without a format, to_chars writes the shortest text that reads back as the same float, so
    // 0.1f shows as 0.1, with a dot in any locale. ParseInput can read it again.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// Case is ignored: with the options Red and Blue, "blue" gives 1. Text that matches no option
// gives 0, the first one.
int OptionIndex(const Dropdown& d, const std::string& text) {
    for (size_t i = 0; i < d.options.size(); i++)
        if (EqualsIgnoreCase(d.options[i], text)) return int(i);
    return 0;
}

// The preview only shows the template: no motors, no walking, no falling.
void MakeInert(SceneObject* root) {
    for (RigidBody* rb : root->GetComponentsInChildren<RigidBody>(true)) {
        rb->SetBodyType(RigidBodyType::Kinematic);
        rb->SetGravityScale(0);
    }
    for (Component* c : root->GetComponentsInChildren<Component>(true)) {
        // An allow list: a component type not named here is switched off, so a new one that the
        // preview must show has to be added.
        bool shows = dynamic_cast<ChildDataPrefabs*>(c) || dynamic_cast<DataSetupModPrefabs*>(c) ||
                     dynamic_cast<RenderComponent*>(c) || dynamic_cast<SpriteMask*>(c) || dynamic_cast<Collider*>(c) ||
                     dynamic_cast<RigidBody*>(c) || dynamic_cast<Joint*>(c);
        if (!shows) c->SetEnabled(false);
    }
}
// The Creator's handles on a unit template: one per body part, named by the part's code name,
// unless the template authors its own.
DataSetupModPrefabs* PreviewParts(SceneObject* preview) {
    if (auto* own = preview->GetComponent<DataSetupModPrefabs>()) return own;
    bool any = false;
    // The handles are added before the DataSetupModPrefabs, whose Awake collects the ones present
    // by then. When no handle was added the result is null, and OpenEditor reports that the
    // template cannot be a custom unit.
    for (BodyParts* part : preview->GetComponentsInChildren<BodyParts>(true))
        if (!part->GetComponent<ChildDataPrefabs>()) {
            part->gameObject()->AddComponent<ChildDataPrefabs>();
            any = true;
        }
    return any ? preview->AddComponent<DataSetupModPrefabs>() : nullptr;
}
}  // namespace

// The unit template of a code name in the item collection; null when there is none.
std::shared_ptr<::Template> ScreenCreator::Template(const std::string& code) {
    GUIManager* gui = GUIManager::Instance();
    return gui ? gui->GetResourceObj(code, TypeResourceObj::ITEM) : nullptr;
}

void ScreenCreator::Awake() {
    Instance.Reset(this);
    PopupGallery::Install();
}

void ScreenCreator::OnDestroy() {
    // The preview is instantiated without a parent, so it does not go away with this screen and
    // has to be destroyed here.
    CloseEditor();
    // Another screen may have taken over Instance in the meantime; its entry is left alone.
    if (Instance.Get() == this) Instance.Reset();
}

ChildDataMod* ScreenCreator::currentChildDataMod() {
    return currentChildDataPrefabs ? &currentChildDataPrefabs->childData : nullptr;
}

void ScreenCreator::OnActive() {
    // An assigned manager is kept, then one on this object is used, and only then is a new one
    // added. The photo methods do nothing without it.
    if (!photoManager) photoManager.Reset(GetComponent<PhotoManager>());
    if (!photoManager) photoManager.Reset(gameObject()->AddComponent<PhotoManager>());
    if (MainUI) MainUI->SetActive(true);
    if (Custom) Custom->SetActive(false);
    if (LeavePrompt) LeavePrompt->SetActive(false);
    ResetResourceMods();
}

bool ScreenCreator::OnBackBtnClick() {
    // While editing the result is true even when EndCustom only puts up the leave prompt and the
    // editor stays open.
    if (!IsEditing()) return false;
    EndCustom();
    return true;
}

void ScreenCreator::Message(const std::string& text) {
    Log::Warning("Creator: " + text);
    PopupMessage::Create(text, kWarning);
}

// ---- library ----

void ScreenCreator::ResetResourceMods() {
    if (!ContentMods) return;
    auto children = ContentMods->children();
    // The child list is copied first, so destroying cells cannot disturb the list being walked.
    for (Transform* child : std::vector<Transform*>(children.begin(), children.end())) Destroy(child->gameObject());
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    // A name before :: is looked up among types and namespaces only, so this is the asset class
    // and not this screen's Template method. ItemMods is the field holding the cell's template
    // name; the component below needs ::ItemMods.
    auto cell = Template::Load(ItemMods);
    if (!cell) {
        Log::Error("Creator: no library cell template '" + ItemMods + "'");
        return;
    }
    for (const auto& [id, mod] : gm->gamerData.AllMods)
        if (auto* item = cell->Instantiate(ContentMods.Get())->GetComponent<::ItemMods>()) item->Init(mod);
}

void ScreenCreator::ForgetPictures(const std::string& modId) {
    ApplyDataSetupMod::ForgetMod(modId);
    GUIManager* gui = GUIManager::Instance();
    if (!gui) return;
    auto prune = [&](auto& cache) {
        // Matches by the end of the key: for the id "m1", a key "x_m1" is removed and "m1_x"
        // stays. Picture keys must therefore end with the mod's id to be forgotten here.
        std::erase_if(cache, [&](const auto& e) { return e.first.size() >= modId.size() && e.first.ends_with(modId); });
    };
    prune(gui->Texture2DModCache);
    prune(gui->SpriteModCache);
}

void ScreenCreator::DeleteMod(const std::string& modId) {
    // The record goes first, because ResetResourceMods rebuilds the cells from AllMods and would
    // show the mod again.
    if (GameManager* gm = GameManager::Instance.Get()) gm->DeletedMod(modId);
    ForgetPictures(modId);
    ResetResourceMods();
}

void ScreenCreator::CreateNew() { PopupChooseTheTemplate::Create(); }

// ---- entering and leaving the editor ----

bool ScreenCreator::StartCustom(const std::string& tabType, const std::string& Codename) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return false;
    // Checked before CreateNewMod, so an unknown template does not create a mod.
    if (!Template(Codename)) {
        Message("No template named " + Codename);
        return false;
    }
    CurrentData = gm->CreateNewMod(ParseEnum(tabType, TabType::UNIT), Codename);
    if (!OpenEditor(Codename)) return false;
    // Has to follow OpenEditor, which clears the flag through CloseEditor.
    unsaved_ = true;  // a new mod exists only once saved
    return true;
}

bool ScreenCreator::EditUnit(const ::DataMod& dataMod) {
    // OpenEditor reads the setup out of CurrentData, so the record is put there first.
    CurrentData = dataMod;
    if (!OpenEditor(dataMod.TemplateCode())) return false;
    // SetType, run by OpenEditor, raises the flag when the stored type differs from the option
    // only in case. Opening a mod is no edit, so it is lowered again.
    unsaved_ = false;
    return true;
}

bool ScreenCreator::OpenEditor(const std::string& templateCode) {
    // The previous preview goes before the new one is tried. Each step that can fail comes before
    // the widgets and pages are touched, so after a failure the page that was showing stays.
    CloseEditor();
    GameManager* gm = GameManager::Instance.Get();
    auto tmpl = Template(templateCode);
    const ::DataSetupMod* setup = CurrentData.GetDataSetUpMod();
    if (!tmpl || !gm) {
        Message("No template named " + templateCode);
        return false;
    }
    if (!setup) {
        Message(CurrentData.CodeName + " has no readable setup");
        return false;
    }
    SceneObject* preview = tmpl->Instantiate({0, 0, 0}, 0);
    MakeInert(preview);
    auto* prefab = PreviewParts(preview);
    std::string missing;
    if (!prefab || !prefab->Init(*setup, CurrentData.ModID, &missing)) {
        Message(prefab ? templateCode + " has no body part " + missing : templateCode + " cannot be a custom unit");
        // The preview is not in CurrentDataSetupPrefab yet, so CloseEditor would not find it; it
        // is destroyed here.
        DestroyImmediate(preview);
        return false;
    }
    CurrentDataSetupPrefab.Reset(prefab);
    // While this is set, the setters bound to the widgets return early, so filling a widget does
    // not count as an edit.
    filling_ = true;
    if (inputFieldNameData) inputFieldNameData->SetTextWithoutNotify(CurrentData.CodeName);
    // The mod's own type, not the first option.
    if (dropdownTypeData)
        dropdownTypeData->SetValueWithoutNotify(
            OptionIndex(*dropdownTypeData, CurrentData.TypeString.value_or(CurrentData.TypeSetupModString)));
    filling_ = false;
    // Runs only after filling_ is lowered, otherwise it would return at once. It writes the shown
    // option into CurrentData, so a mod without a TypeString gets one.
    SetType();
    SetIcon();
    if (MainUI) MainUI->SetActive(false);
    if (Custom) Custom->SetActive(true);
    SelectedSettingTab(0);
    return true;
}

void ScreenCreator::CloseEditor() {
    if (CurrentDataSetupPrefab) Destroy(CurrentDataSetupPrefab->gameObject());
    CurrentDataSetupPrefab.Reset();
    currentChildDataPrefabs.Reset();
    // SetIcon leaves the image alone when a mod has no picture. Without this the next mod would
    // show, and on saving take over, the icon of the last one.
    if (Icon) Icon->texture = nullptr;
    unsaved_ = false;
}

void ScreenCreator::EndCustom() {
    // The prompt's answers are DiscardAndEnd and StayInEditor. Without a prompt the editor closes
    // straight away.
    if (unsaved_ && LeavePrompt) {
        LeavePrompt->SetActive(true);
        return;
    }
    DiscardAndEnd();
}

void ScreenCreator::DiscardAndEnd() {
    CloseEditor();
    // A photo still pending was asked for under the old ModID. With the record emptied that id no
    // longer matches, so the photo is ignored when it arrives.
    CurrentData = {};
    if (LeavePrompt) LeavePrompt->SetActive(false);
    ResetResourceMods();
    if (MainUI) MainUI->SetActive(true);
    if (Custom) Custom->SetActive(false);
}

void ScreenCreator::StayInEditor() {
    if (LeavePrompt) LeavePrompt->SetActive(false);
}

void ScreenCreator::BackToMenu() {
    // Goes back one level at a time: from the editor to the library, and from the library to the
    // loading screen.
    if (IsEditing()) {
        EndCustom();
        return;
    }
    if (GUIManager* gui = GUIManager::Instance()) gui->GoToLoading();
}

// ---- saving ----

void ScreenCreator::SaveMod() {
    GameManager* gm = GameManager::Instance.Get();
    if (!IsEditing() || !gm) return;
    // With no icon on show, the record keeps the IconRes it had.
    if (Icon && Icon->texture) CurrentData.IconRes = PhotoManager::MakeSavePhoto(*Icon->texture);
    // The parts as edited go into the setup before it is written.
    CurrentDataSetupPrefab->CollectParts();
    const ::DataSetupMod& setup = CurrentDataSetupPrefab->dataSetupMod;
    CurrentData.DataSetupMod = setup.ToJson();
    // The parsed copy is renewed along with the JSON, so readers of the cache do not get the setup
    // from before the edit.
    gm->SetupDataCache[CurrentData.ModID] = setup;
    // Old pictures are dropped before the new ones are cached; the other way round the pruning
    // could remove what was just added.
    ForgetPictures(CurrentData.ModID);
    if (GUIManager* gui = GUIManager::Instance()) {
        gui->AddOrChangeTexture2DModCacheAfterSave(CurrentData.IconName(), CurrentData.IconRes);
        for (const auto& [key, part] : setup.bodyparts)
            if (part.TextureRes.HasPicture())
                gui->AddOrChangeTexture2DModCacheAfterSave(BodyPartKey(part.CodeName, CurrentData.ModID), part.TextureRes);
    }
    // Comes after the icon and the setup are in CurrentData, since that record is what gets
    // stored.
    gm->SaveDataMod(CurrentData);
    unsaved_ = false;
    TrackingManager::TrackingSaveMod();
}

// ---- pages and selection ----

void ScreenCreator::SelectedSettingTab(int index) {
    // An index without a page hides them all. OpenEditor asks for page 0, selecting a body part
    // for page 1.
    for (size_t i = 0; i < Tabs.size(); i++)
        if (Tabs[i]) Tabs[i]->SetActive(int(i) == index);
}

void ScreenCreator::SelectedFirst() {
    // An existing selection is kept; a part is chosen here only when there is none.
    if (currentChildDataPrefabs || !IsEditing()) return;
    const auto& parts = CurrentDataSetupPrefab->dataSetupMod.bodyparts;
    if (!parts.empty()) SetCurrentBodypartsMod(parts.begin()->first);
}

void ScreenCreator::SetCurrentBodypartsMod(const std::string& partCode) {
    if (!IsEditing()) return;
    ChildDataPrefabs* part = CurrentDataSetupPrefab->GetChildPrefabs(partCode);
    if (!part) return;
    // Set before ShowPartSettings, which reads the part's record through the selection.
    currentChildDataPrefabs.Reset(part);
    ShowPartSettings();
    SelectedSettingTab(1);
    if (CameraCreator::Instance) {
        Vector3 p = part->transform()->position();
        CameraCreator::Instance->SetTarget(p.x, p.y);
    }
}

void ScreenCreator::ShowPartSettings() {
    ChildDataMod* c = currentChildDataMod();
    if (!c) return;
    filling_ = true;
    if (SelectedPartLabel) SelectedPartLabel->SetText(c->CodeName);
    if (sliderSizeTexture) sliderSizeTexture->SetValueWithoutNotify(c->ScaleTexture);
    if (IsWeakness) IsWeakness->SetIsOnWithoutNotify(c->isWeakness);
    if (IsBurn) IsBurn->SetIsOnWithoutNotify(c->isBurn);
    if (IsCorrosive) IsCorrosive->SetIsOnWithoutNotify(c->isCorrosive);
    if (WeightInput) WeightInput->SetTextWithoutNotify(ShownNumber(c->Weight));
    if (ResistanceInput) ResistanceInput->SetTextWithoutNotify(ShownNumber(c->Resistance));
    // The enum's number is used as the option's index, so the dropdown must list the materials in
    // the enum's order. The mod's type is matched by text instead.
    if (dropdownTypeMaterial) dropdownTypeMaterial->SetValueWithoutNotify(int(c->TypeMaterial()));
    filling_ = false;
    SetCollider();
}

void ScreenCreator::Update() {
    // Pressing a body part of the preview selects it.
    GUIManager* gui = GUIManager::Instance();
    // Presses on the interface are left to it, so using a widget that lies over the preview does
    // not change the selection.
    if (!IsEditing() || !Input::GetMouseButtonDown(0) || !gui || gui->IsPointerOverUIObject()) return;
    Camera* cam = CameraCreator::Instance && CameraCreator::Instance->camera ? CameraCreator::Instance->camera.Get()
                                                                             : Camera::main();
    if (!cam) return;
    Vector2 mouse = Input::mousePosition();
    Vector3 w = cam->ScreenToWorldPoint({mouse.x, mouse.y, 10});
    // The search is limited to the preview, and a press beside every part keeps the current
    // selection.
    if (ChildDataPrefabs* part = ChildDataPrefabs::UnderPoint({w.x, w.y}, CurrentDataSetupPrefab->transform()))
        SetCurrentBodypartsMod(part->childData.CodeName);
}

std::string ScreenCreator::GetCodeNameChild() const {
    // Builds the same key that SaveMod uses for the part's picture, so a freshly picked photo and
    // the saved one share a cache entry.
    return currentChildDataPrefabs ? BodyPartKey(currentChildDataPrefabs->childData.CodeName, CurrentData.ModID) : "";
}

// ---- pictures ----

void ScreenCreator::LoadTextureIcon() {
    if (!IsEditing() || !photoManager) return;
    // Copied, because CurrentData may hold another mod by the time the gallery answers.
    const std::string modId = CurrentData.ModID;
    Ref<ScreenCreator> self(this);
    photoManager->PickPhotoGallery(CurrentData.IconName(), [self, modId](const std::shared_ptr<Texture>& t) {
        // The icon of the mod the pick was made for, never a body part.
        if (!self || !self->IsEditing() || self->CurrentData.ModID != modId || !self->Icon) return;
        self->Icon->texture = t;
        self->unsaved_ = true;
    });
}

void ScreenCreator::LoadTextureChild() {
    if (!currentChildDataPrefabs || !photoManager) return;
    const std::string modId = CurrentData.ModID;
    // The selection can move on while the gallery is open, so the callback keeps this part and
    // does not ask for the current one.
    Ref<ChildDataPrefabs> part = currentChildDataPrefabs;
    Ref<ScreenCreator> self(this);
    photoManager->PickPhotoGallery(GetCodeNameChild(), [self, modId, part](const std::shared_ptr<Texture>& t) {
        // The part selected when the photo was asked for, of the same mod, if still open.
        if (!self || !part || self->CurrentData.ModID != modId) return;
        self->ApplyPicture(part.Get(), t);
    });
}

void ScreenCreator::SetSprite(const std::shared_ptr<Texture>& texture) { ApplyPicture(currentChildDataPrefabs.Get(), texture); }

void ScreenCreator::ApplyPicture(ChildDataPrefabs* part, const std::shared_ptr<Texture>& texture) {
    if (!part || !texture) return;
    // The record is what CollectParts later puts into the setup, and ShowPicture changes the
    // preview; both are needed for the saved mod to match what is seen.
    part->childData.TextureRes = PhotoManager::MakeSavePhoto(*texture);
    part->ShowPicture(texture);
    unsaved_ = true;
}

void ScreenCreator::SetSizeTexture() {
    ChildDataMod* c = currentChildDataMod();
    if (filling_ || !c || !sliderSizeTexture) return;
    float v = sliderSizeTexture->value;
    // NaN has to be stopped here: std::max would return it, as its comparison with MinScale is
    // false. Smaller values than MinScale are raised to it.
    if (!std::isfinite(v)) return;
    c->ScaleTexture = std::max(v, MinScale);
    currentChildDataPrefabs->RescalePicture();
    unsaved_ = true;
}

void ScreenCreator::SetIcon() {
    if (!Icon) return;
    if (auto t = PhotoManager::LoadPhotoSave(CurrentData.IconRes)) Icon->texture = t;
}

// ---- the mod's and the part's settings ----

std::optional<float> ScreenCreator::ParseInput(const std::string& text, float min, float max) {
    // Works on a copy so a decimal comma can become the dot from_chars expects: "2,5" gives 2.5.
    // The whole text must be a number, so "2.5kg", " 5" and "+5" give nothing.
    std::string t = text;
    for (char& ch : t)
        if (ch == ',') ch = '.';
    float v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also accepts "nan" and "inf", and NaN would pass both range comparisons, hence
    // the isfinite test. The limits themselves are allowed.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v) || v < min || v > max)
        return std::nullopt;
    return v;
}

void ScreenCreator::SetName() {
    if (filling_ || !inputFieldNameData || !IsEditing()) return;
    CurrentData.CodeName = inputFieldNameData->text;
    unsaved_ = true;
}

void ScreenCreator::SetType() {
    if (filling_ || !dropdownTypeData || !IsEditing()) return;
    std::string t = dropdownTypeData->selectedText();
    if (t.empty()) return;
    // Filling in a type where there was none is not an edit: an unset TypeString that becomes Unit
    // leaves unsaved_ as it was, and a later change to another option raises it.
    if (CurrentData.TypeString != t) unsaved_ = unsaved_ || CurrentData.TypeString.has_value();
    CurrentData.TypeString = t;
}

void ScreenCreator::SetIsWeakness() {
    // The comma keeps both assignments under the one condition, so unsaved_ is raised only when
    // the record was written.
    if (ChildDataMod* c = currentChildDataMod(); c && IsWeakness && !filling_) c->isWeakness = IsWeakness->isOn, unsaved_ = true;
}

void ScreenCreator::SetIsBurn() {
    if (ChildDataMod* c = currentChildDataMod(); c && IsBurn && !filling_) c->isBurn = IsBurn->isOn, unsaved_ = true;
}

void ScreenCreator::SetIsCorrosive() {
    if (ChildDataMod* c = currentChildDataMod(); c && IsCorrosive && !filling_)
        c->isCorrosive = IsCorrosive->isOn, unsaved_ = true;
}

void ScreenCreator::SetWeight() {
    ChildDataMod* c = currentChildDataMod();
    if (filling_ || !c || !WeightInput) return;
    // Text that is refused, such as "0" or "abc", leaves the record's weight unchanged. Resistance
    // below differs in that it accepts 0.
    if (auto v = ParseInput(WeightInput->text, 0.01f, 1000)) c->Weight = *v, unsaved_ = true;
}

void ScreenCreator::SetResistanceInput() {
    ChildDataMod* c = currentChildDataMod();
    if (filling_ || !c || !ResistanceInput) return;
    if (auto v = ParseInput(ResistanceInput->text, 0, 1000)) c->Resistance = *v, unsaved_ = true;
}

void ScreenCreator::SetTypeMaterial() {
    ChildDataMod* c = currentChildDataMod();
    if (filling_ || !c || !dropdownTypeMaterial) return;
    std::string t = dropdownTypeMaterial->selectedText();
    // The option's text is stored, not its index; ShowPartSettings gets the index back through
    // TypeMaterial().
    if (!t.empty()) c->TypeMaterialString = t, unsaved_ = true;
}

void ScreenCreator::SetCollider() {
    ChildDataMod* c = currentChildDataMod();
    if (!c) return;
    // Goes from the record to the widgets only, as the last step of ShowPartSettings; nothing is
    // written to the part and unsaved_ stays as it is.
    if (dropdownTypeCollider) dropdownTypeCollider->SetValueWithoutNotify(int(c->ColliderType()));
    if (XInput) XInput->SetTextWithoutNotify(ShownNumber(c->ColliderPos.X));
    if (YInput) YInput->SetTextWithoutNotify(ShownNumber(c->ColliderPos.Y));
    if (WidthInput) WidthInput->SetTextWithoutNotify(ShownNumber(c->ColliderSize.X));
    if (HeightInput) HeightInput->SetTextWithoutNotify(ShownNumber(c->ColliderSize.Y));
}

REFLECT(ScreenCreator, ScreenBase, FIELD(photoManager), FIELD(MainUI), FIELD(Custom), FIELD(ContentMods),
        FIELD(ItemMods), FIELD(Tabs), FIELD(inputFieldNameData), FIELD(dropdownTypeData), FIELD(Icon),
        FIELD(sliderSizeTexture), FIELD(dropdownTypeCollider), FIELD(XInput), FIELD(YInput), FIELD(WidthInput),
        FIELD(HeightInput), FIELD(IsWeakness), FIELD(IsBurn), FIELD(IsCorrosive), FIELD(WeightInput),
        FIELD(ResistanceInput), FIELD(dropdownTypeMaterial), FIELD(SelectedPartLabel), FIELD(LeavePrompt),
        METHOD(CreateNew), METHOD(SaveMod), METHOD(EndCustom), METHOD(DiscardAndEnd), METHOD(StayInEditor),
        METHOD(SelectedSettingTab), METHOD(SelectedFirst), METHOD(SetCurrentBodypartsMod), METHOD(LoadTextureIcon),
        METHOD(LoadTextureChild), METHOD(SetSizeTexture), METHOD(SetName), METHOD(SetType), METHOD(SetIcon),
        METHOD(SetIsWeakness), METHOD(SetIsBurn), METHOD(SetIsCorrosive), METHOD(SetWeight),
        METHOD(SetResistanceInput), METHOD(SetTypeMaterial), METHOD(SetCollider), METHOD(ResetResourceMods),
        METHOD(BackToMenu))
