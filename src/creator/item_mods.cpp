/*
 * Shows one saved mod as a library cell and passes its buttons on to GameManager or ScreenCreator.
 * The cell works on its own copy of the mod, taken in Init, so Init must come before any click.
 */
#include "creator/item_mods.h"

#include "core/game_manager.h"
#include "creator/photo_manager.h"
#include "creator/screen_creator.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/gui_manager.h"

void ItemMods::Init(const ::DataMod& dataMod) {
    DataMod = dataMod;
    GameManager* gm = GameManager::Instance.Get();
    // An unset owner is ruled out before the comparison, so it cannot match the player's id.
    if (ShareMods) ShareMods->SetActive(gm && DataMod.OwnerID && DataMod.OwnerID == gm->gamerData.UserID());
    if (CodeName) CodeName->SetText(DataMod.CodeName);
    GUIManager* gui = GUIManager::Instance();
    std::shared_ptr<Texture> picture = gui ? gui->GetTexture2D(DataMod.IconName()) : nullptr;
    // The saved picture is decoded only when the cache has none, then cached for the next lookup.
    if (!picture) {
        picture = PhotoManager::LoadPhotoSave(DataMod.IconRes);
        if (picture && gui) gui->AddOrChangeTexture2DModCache(DataMod.IconName(), picture);
    }
    if (icon) icon->texture = picture;
    Recolour();
    if (Tooltips) Tooltips->SetActive(false);
}

void ItemMods::Recolour() {
    if (EnableButton) EnableButton->color = DataMod.IsEnableInGame ? ColorEnableButton : ColorDisableButton;
}

void ItemMods::ClickEnable() {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    gm->SetEnableInGame(DataMod.ModID, !DataMod.IsEnableInGame);
    // The flag is read back from the record, so the button colour shows what the manager really
    // holds.
    if (auto it = gm->gamerData.AllMods.find(DataMod.ModID); it != gm->gamerData.AllMods.end())
        DataMod.IsEnableInGame = it->second.IsEnableInGame;
    Recolour();
}

void ItemMods::ClickEdit() {
    if (ScreenCreator::Instance) ScreenCreator::Instance->EditUnit(DataMod);
}

void ItemMods::ClickDeleted() {
    if (Tooltips) Tooltips->SetActive(true);
}

void ItemMods::CloseDeleteTooltip() {
    if (Tooltips) Tooltips->SetActive(false);
}

void ItemMods::OnDeleted() {
    // The library is rebuilt inside this call and this cell is destroyed with it, so keep it the
    // last step.
    if (ScreenCreator::Instance) ScreenCreator::Instance->DeleteMod(DataMod.ModID);
}

REFLECT(ItemMods, Component, FIELD(icon), FIELD(CodeName), FIELD(EnableButton), FIELD(ColorDisableButton),
        FIELD(ColorEnableButton), FIELD(ShareMods), FIELD(Tooltips), METHOD(ClickEnable), METHOD(ClickEdit),
        METHOD(ClickDeleted), METHOD(CloseDeleteTooltip), METHOD(OnDeleted))
