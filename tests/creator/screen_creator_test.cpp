#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "creator/child_data_prefabs.h"
#include "creator/data_setup_mod_prefabs.h"
#include "creator/item_mods.h"
#include "creator/photo_manager.h"
#include "creator/screen_creator.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/service_settings.h"
#include "platform/services/services.h"
#include "platform/services/stand_in_services.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/toggle.h"
#include "pools/pool_manager.h"
#include "registry/battle_manager.h"
#include "support/temp_dir.h"
#include "ui/ui_fixture.h"
#include "units/apply_data_setup_mod.h"
#include "units/body_parts.h"
#include "units/unit.h"
#include "pictures/mesh_can_break.h"

namespace {

class CreatorTest : public UiTest {
protected:
    // The managers and the GameManager exist and have run a frame before the screen is opened. The
    // cast is unchecked, so "Creator" must name a ScreenCreator. A failed ASSERT_TRUE here makes
    // gtest skip the test body.
    void SetUp() override {
        UiTest::SetUp();
        Services::Reset();
        MakeManagers();
        gm = SceneObject::Create("Game")->AddComponent<GameManager>();
        Frames(1);
        screen = static_cast<ScreenCreator*>(gui->SetScreen("Creator"));
        ASSERT_TRUE(screen);
        StandInServices::Get().SetPhotosFolder(photos.Path().string());
    }
    void TearDown() override {
        Services::Reset();
        UiTest::TearDown();
    }
    // A photo file of w x h pixels, all one colour, the gallery's next answer.
    void NextPhoto(const std::string& name, int w, int h, uint8_t shade, float delay = 0) {
        // All bytes start at 255 and only red is replaced, so a shade of 200 gives the opaque
        // colour (200, 255, 255).
        Image img{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255)};
        for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = shade;
        ASSERT_TRUE(SavePng(img, photos.File(name)));
        StandInServices::Get().Configure(
            ServiceSettings::Parse("gallery=" + photos.File(name) + ",delay=" + std::to_string(delay)));
    }
    // Looks at the live preview, so it is valid only while a mod is being edited.
    ChildDataPrefabs* Part(const std::string& code) { return screen->CurrentDataSetupPrefab->GetChildPrefabs(code); }
    // The lookup result is dereferenced without a check: the id must already be in AllMods.
    const DataMod& Saved(const std::string& id) { return gm->gamerData.AllMods.find(id)->second; }

    TempDir photos;
    GameManager* gm = nullptr;
    ScreenCreator* screen = nullptr;
};

TEST_F(CreatorTest, ANewModIsSavedOnceAndARenamedModStillFindsItsTemplate) {
    ASSERT_TRUE(screen->StartCustom("UNIT", "Human"));
    EXPECT_TRUE(screen->unsaved()) << "a new mod exists only once saved";
    // Copied, because the id is still needed after EndCustom has closed the session.
    const std::string id = screen->CurrentData.ModID;
    screen->inputFieldNameData->SetText("Uncle Bob");
    screen->SetName();
    screen->SaveMod();
    // The second save must replace the entry under the same ModID, not add another.
    screen->SaveMod();
    EXPECT_EQ(gm->gamerData.AllMods.size(), 1u);
    EXPECT_EQ(Saved(id).CodeName, "Uncle Bob");
    // Renaming changes CodeName alone; the template code stays, and both editing and spawning
    // depend on it.
    EXPECT_EQ(Saved(id).TemplateCode(), "Human");
    EXPECT_FALSE(screen->unsaved());
    screen->EndCustom();
    EXPECT_FALSE(screen->IsEditing());

    // Edited again by its new name, and spawned in the battle as its template.
    ASSERT_TRUE(screen->EditUnit(Saved(id)));
    EXPECT_EQ(screen->inputFieldNameData->text, "Uncle Bob");
    screen->EndCustom();
    SceneObject::Create("Pools")->AddComponent<PoolManager>();
    auto* bm = SceneObject::Create("Battle")->AddComponent<BattleManager>();
    auto spawned = bm->SpamMod(id, {0, 0, 0});
    ASSERT_TRUE(spawned);
    // The spawned unit carries the template's code name; its link to the mod is the modId on
    // ApplyDataSetupMod.
    EXPECT_EQ(spawned->MainScript->CodeName(), "Human");
    EXPECT_EQ(spawned->MainScript->GetComponent<ApplyDataSetupMod>()->modId, id);
    EXPECT_FALSE(bm->SpamMod("no such mod", {0, 0, 0}));
}

TEST_F(CreatorTest, TheEditorShowsTheModsOwnTypeAndRefusesWhatItCannotOpen) {
    ASSERT_TRUE(screen->StartCustom("UNIT", "Human"));
    screen->dropdownTypeData->SetValue(0);  // MONSTER
    screen->SaveMod();
    // A copy, so the mod can be opened again after the session that made it has ended.
    DataMod mod = screen->CurrentData;
    EXPECT_EQ(mod.TypeString, "MONSTER");
    screen->EndCustom();
    // Opens the mod twice, so that neither opening nor closing the editor may change the stored
    // type.
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(screen->EditUnit(mod));
        EXPECT_EQ(screen->dropdownTypeData->selectedText(), "MONSTER");
        EXPECT_EQ(screen->CurrentData.TypeString, "MONSTER");
        screen->EndCustom();
    }

    EXPECT_FALSE(screen->StartCustom("UNIT", "NoSuchTemplate"));
    EXPECT_FALSE(screen->IsEditing());
    EXPECT_TRUE(screen->MainUI->activeSelf());
    // A setup that names a part the template lacks.
    DataMod broken = mod;
    broken.ModID = "broken";
    // Works on a copy of the setup stored under the new id, leaving the original mod's setup
    // whole. Indexing bodyparts with "Tail" creates the entry that has no match in the template.
    gm->SetupDataCache["broken"] = *mod.GetDataSetUpMod();
    gm->SetupDataCache["broken"].bodyparts["Tail"].CodeName = "Tail";
    EXPECT_FALSE(screen->EditUnit(broken));
    EXPECT_FALSE(screen->IsEditing());
}

TEST_F(CreatorTest, NumbersThePlayerTypesAreCheckedAndTheSizeStaysAboveZero) {
    ASSERT_TRUE(screen->StartCustom("UNIT", "Human"));
    screen->SetCurrentBodypartsMod("Head");
    // Points into the data being edited, so the checks below read what the setters wrote without
    // fetching it again.
    ChildDataMod* head = screen->currentChildDataMod();
    ASSERT_TRUE(head);
    EXPECT_TRUE(screen->Tabs[1]->activeSelf());
    EXPECT_FALSE(screen->Tabs[0]->activeSelf());
    const float weight = head->Weight;
    // What the field lets through: letters go, a lone minus or point is no number.
    for (const char* bad : {"abc", "", "-", ".", "-3"}) {
        // Sets the text without firing the field's callback, so SetWeight alone decides whether
        // the value is taken. Refused input leaves the old weight in place.
        screen->WeightInput->SetTextWithoutNotify(bad);
        screen->SetWeight();
        EXPECT_EQ(head->Weight, weight) << bad;
    }
    // The accepted range is 0.01 to 1000, so 0 and 1001 fall outside it. A comma works as a
    // decimal point, while trailing letters, non-finite values and numbers too large for a float,
    // such as 1e40, are refused.
    const std::pair<const char*, bool> parsed[] = {{"2.5", true}, {"2,5", true}, {"0", false}, {"1e40", false},
                                                   {"nan", false}, {"inf", false}, {"2.5kg", false}, {"1001", false}};
    for (auto [text, ok] : parsed) EXPECT_EQ(ScreenCreator::ParseInput(text, 0.01f, 1000).has_value(), ok) << text;
    screen->WeightInput->SetTextWithoutNotify("2,5");
    screen->SetWeight();
    EXPECT_FLOAT_EQ(head->Weight, 2.5f);
    screen->ResistanceInput->SetTextWithoutNotify("x");
    screen->SetResistanceInput();
    EXPECT_EQ(head->Resistance, 0);

    // Lowers the slider's own minimum so that 0 gets past it, which leaves the screen's MinScale
    // as the limit being tested.
    screen->sliderSizeTexture->minValue = 0;
    screen->sliderSizeTexture->SetValue(0);
    EXPECT_GE(head->ScaleTexture, ScreenCreator::MinScale);
}

TEST_F(CreatorTest, APhotoGoesToThePartItWasAskedForAndOnlyTheLatestLands) {
    ASSERT_TRUE(screen->StartCustom("UNIT", "Human"));
    // Kept from before any photo is picked, to compare with the body's sprite later.
    SpritePtr bodyLook = Part("Body")->Sprite->sprite;

    // Asked for the head, answered after the player moved on to the body.
    NextPhoto("red.png", 640, 480, 200, 0.1f);
    screen->SetCurrentBodypartsMod("Head");
    screen->LoadTextureChild();
    screen->SetCurrentBodypartsMod("Body");
    // Waits 0.3 s, well past the 0.1 s delay, so the answer has landed by the time the checks run.
    Seconds(0.3f);
    ASSERT_TRUE(Part("Head")->HasPhoto());
    // The 640x480 photo was shrunk on its way in: the longer side becomes 64 and the other 480 *
    // 64 / 640 = 48.
    EXPECT_EQ(Part("Head")->childData.TextureRes.SizeTexture, (Vector2Json{64, 48}));
    EXPECT_FALSE(Part("Body")->HasPhoto());
    EXPECT_EQ(Part("Body")->Sprite->sprite, bodyLook) << "a part without a photo keeps the template look";

    // Two picks in a row: the first answer is stale.
    NextPhoto("a.png", 10, 10, 10, 0.1f);
    screen->SetCurrentBodypartsMod("Hip");
    screen->LoadTextureChild();
    // The two picks are for different parts, yet the later one still cancels the earlier: only one
    // part photo can be pending at a time.
    NextPhoto("b.png", 20, 10, 20, 0.1f);
    screen->SetCurrentBodypartsMod("UpperLegL");
    screen->LoadTextureChild();
    Seconds(0.3f);
    EXPECT_FALSE(Part("Hip")->HasPhoto());
    EXPECT_TRUE(Part("UpperLegL")->HasPhoto());

    // The icon's pick never touches a part; an answer after leaving the editor is dropped.
    NextPhoto("icon.png", 30, 30, 30, 0.1f);
    screen->LoadTextureIcon();
    Seconds(0.3f);
    ASSERT_TRUE(screen->Icon->texture);
    EXPECT_EQ(screen->Icon->texture->width(), 30);
    // Still the 20x10 of b.png, so the 30x30 icon went to the icon alone.
    EXPECT_EQ(Part("UpperLegL")->childData.TextureRes.SizeTexture, (Vector2Json{20, 10}));
    screen->SaveMod();
    const std::string id = screen->CurrentData.ModID;
    EXPECT_EQ(Saved(id).IconRes.SizeTexture, (Vector2Json{30, 30}));
    // The mod was saved just before, and the only thing outstanding is this photo, whose 0.2 s
    // delay runs out after EndCustom.
    NextPhoto("late.png", 40, 40, 40, 0.2f);
    screen->SetCurrentBodypartsMod("Head");
    screen->LoadTextureChild();
    screen->EndCustom();
    Seconds(0.4f);
    auto setup = DataSetupMod::Parse(Saved(id).DataSetupMod);
    ASSERT_TRUE(setup);
    // The head keeps the 64x48 of the first photo; 40x40 here would mean that the late answer had
    // reached the saved mod.
    EXPECT_EQ(setup->bodyparts.find("Head")->second.TextureRes.SizeTexture, (Vector2Json{64, 48}));
}

TEST_F(CreatorTest, SizeChangesThePicturesWorldSizeAndSavedPhotosDressSpawnedUnits) {
    ASSERT_TRUE(screen->StartCustom("UNIT", "Human"));
    NextPhoto("face.png", 64, 64, 90);
    screen->SetCurrentBodypartsMod("Head");
    screen->LoadTextureChild();
    Seconds(0.1f);
    ASSERT_TRUE(Part("Head")->HasPhoto());
    screen->sliderSizeTexture->SetValue(100);
    float at100 = Part("Head")->Sprite->sprite->size().x;
    screen->sliderSizeTexture->SetValue(200);
    // The slider value is the number of picture pixels per world unit, so doubling it halves the
    // size: 64 pixels are 0.64 wide at 100 and 0.32 at 200.
    EXPECT_FLOAT_EQ(Part("Head")->Sprite->sprite->size().x, at100 / 2);
    screen->SaveMod();
    const std::string id = screen->CurrentData.ModID;
    screen->EndCustom();

    SceneObject::Create("Pools")->AddComponent<PoolManager>();
    auto* bm = SceneObject::Create("Battle")->AddComponent<BattleManager>();
    auto spawned = bm->SpamMod(id, {0, 0, 0});
    ASSERT_TRUE(spawned);
    MeshCanBreak* head = nullptr;
    // Passing true includes inactive children, so the head is found even if its object is switched
    // off.
    for (BodyParts* bp : spawned->MainScript->GetComponentsInChildren<BodyParts>(true))
        if (bp->Codename == "Head") head = bp->meshBreak.Get();
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->ShowsPhoto());
    EXPECT_EQ(head->widthPixel, 64);
    // The size chosen in the editor travels with the mod, so the spawned head uses the slider's
    // last value.
    EXPECT_FLOAT_EQ(head->pixelPerSize, 200);
    EXPECT_EQ(ApplyDataSetupMod::CachedPictures(), 1u) << "one decoded picture per mod and part";
    // A second unit of the same mod reuses the decoded head picture, so the count stays at 1.
    bm->SpamMod(id, {2, 0, 0});
    EXPECT_EQ(ApplyDataSetupMod::CachedPictures(), 1u);
}

TEST_F(CreatorTest, ThePreviewIsInertAndLeavingUnsavedChangesAsksFirst) {
    ASSERT_TRUE(screen->StartCustom("UNIT", "Human"));
    // A Ref turns false once its object is destroyed, which the last check relies on; a plain
    // pointer would dangle.
    Ref<SceneObject> preview = screen->CurrentDataSetupPrefab->gameObject();
    Vector3 before = preview->transform()->Find("Head")->position();
    Seconds(1);
    EXPECT_EQ(preview->transform()->Find("Head")->position(), before) << "it neither falls nor walks";
    // Kinematic bodies ignore gravity and forces, which keeps the preview's parts in place.
    for (RigidBody* rb : preview->GetComponentsInChildren<RigidBody>(true)) EXPECT_TRUE(rb->isKinematic());

    screen->EndCustom();
    EXPECT_TRUE(screen->IsEditing()) << "unsaved: asked first";
    EXPECT_TRUE(screen->LeavePrompt->activeSelf());
    screen->StayInEditor();
    screen->SaveMod();
    screen->SetCurrentBodypartsMod("Head");
    // Flips whatever value the template gave, so the toggle really changes and marks the mod as
    // unsaved.
    screen->IsWeakness->SetIsOn(!screen->IsWeakness->isOn);
    EXPECT_TRUE(screen->unsaved());
    screen->EndCustom();
    EXPECT_TRUE(screen->LeavePrompt->activeSelf());
    screen->DiscardAndEnd();
    EXPECT_FALSE(screen->IsEditing());
    // Destruction takes effect with the next frame, so the Ref is checked only after it.
    Frames(1);
    EXPECT_FALSE(preview) << "the preview goes with the editor";
}

TEST_F(CreatorTest, LibraryCellsEnableEditAndDeleteAfterConfirming) {
    ASSERT_TRUE(screen->StartCustom("UNIT", "Human"));
    screen->SaveMod();
    const std::string id = screen->CurrentData.ModID;
    // Everything is saved, so nothing is lost here; it closes the editor without a prompt and
    // returns to the library.
    screen->DiscardAndEnd();
    Frames(2);
    auto cells = screen->ContentMods->gameObject()->GetComponentsInChildren<ItemMods>();
    ASSERT_EQ(cells.size(), 1u);
    ItemMods* cell = cells[0];
    EXPECT_TRUE(cell->ShareMods->activeSelf()) << "made by this player";
    EXPECT_TRUE(cell->icon->texture);
    // A new mod starts enabled, so the first click switches it off.
    cell->ClickEnable();
    EXPECT_FALSE(Saved(id).IsEnableInGame);
    // Only opens the confirmation; the mod is removed by OnDeleted, and CloseDeleteTooltip leaves
    // it untouched.
    cell->ClickDeleted();
    EXPECT_TRUE(cell->Tooltips->activeSelf());
    cell->CloseDeleteTooltip();
    EXPECT_EQ(gm->gamerData.AllMods.size(), 1u) << "cancelling keeps it";
    gui->GetTexture2D("Icon" + id);
    cell->OnDeleted();
    Frames(1);
    EXPECT_TRUE(gm->gamerData.AllMods.empty());
    EXPECT_FALSE(gui->GetTexture2D("Icon" + id)) << "its pictures leave the caches";
    EXPECT_TRUE(screen->ContentMods->gameObject()->GetComponentsInChildren<ItemMods>().empty());
}

}  // namespace
