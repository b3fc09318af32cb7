// The interface manager: lookups through the seven collections, the picture caches of custom
// units, screens, the second manager and number formatting.
#include <optional>

#include "core/game_hooks.h"
#include "platform/base/log.h"
#include "support/temp_assets.h"
#include "platform/render/texture.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/gui_extensions.h"
#include "ui/screen_base.h"
#include "ui/screen_battle.h"
#include "ui_fixture.h"

namespace {
// A screen that counts what it heard.
class ProbeScreen : public ScreenBase {
public:
    int actives = 0, deactives = 0;
    // The counters show whether a repeated showing runs the hooks again, which the active state of
    // the object alone could not tell.
    void OnActive() override { actives++; }
    void OnDeactive() override { deactives++; }
};
}  // namespace
// Makes the type known by name, which the screen templates written in SetUp need to attach it as a
// component.
REFLECT(ProbeScreen, ScreenBase)

namespace {
// The sprites are told apart by name only, so one plain picture serves for all of them.
const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" viewBox="0 0 4 4">)"
                   R"(<rect width="4" height="4" fill="#3a6"/></svg>)";

Image Picture(int w, int h, uint8_t shade) {
    Image img;
    img.width = w;
    img.height = h;
    // Every byte gets the shade, alpha included: an 8 x 4 picture is 128 bytes of the same value.
    img.rgba.assign(size_t(w * h * 4), shade);
    return img;
}

class GuiManagerTest : public UiTest {
protected:
    // Writes a small asset tree before any manager exists. Each test calls MakeManagers itself,
    // after this, so the manager finds these collections and not others; the test about looking
    // the manager up relies on none having been made yet.
    void SetUp() override {
        UiTest::SetUp();
        assets.emplace();
        // Each template's name equals its file name, so a lookup can be checked by the name of
        // what it returns.
        for (const char* n : {"GeneralOnly", "ShotA", "ShotB", "Sword"})
            assets->Write(std::string("Prefabs/") + n + ".json", std::string(R"({"name": ")") + n + R"("})");
        for (const char* n : {"FlagGeneral", "HatIcon", "HatClothes"}) assets->Write(std::string("Sprites/") + n + ".svg", kSvg);
        // "Shot" stands here and in the projectile collection with different templates, so the
        // result tells which collection answered. The first entry has neither code name nor
        // source, and the last has only a source.
        Objects("GameObjectCollection", R"({"CodeName": "", "Source": null},
                                           {"CodeName": "Boom", "Source": "template:GeneralOnly"},
                                           {"CodeName": "Shot", "Source": "template:ShotA"},
                                           {"CodeName": "", "Source": "template:Sword"})");
        Objects("VFXCollection", "");
        Objects("ObjectProjectileCollection", R"({"CodeName": "Shot", "Source": "template:ShotB"})");
        Objects("ItemObjectCollection", R"({"CodeName": "Blade", "Source": "template:Sword"})");
        Sprites("SpritesCollection", R"({"CodeName": "Flag", "Source": "sprite:FlagGeneral"})");
        // "Hat" is in the icon and clothes collections but not in the general one, while "Flag" is
        // only in the general one. Together they show both the collection's own entry and the
        // fallback.
        Sprites("SpritesCollectionIcon", R"({"CodeName": "Hat", "Source": "sprite:HatIcon"})");
        Sprites("SpritesCollectionClothes", R"({"CodeName": "Hat", "Source": "sprite:HatClothes"})");
        for (const char* n : {"Alpha", "Beta"})
            assets->Write(std::string("Prefabs/UI/Screens/Screen") + n + ".json",
                          std::string(R"({"name": "Screen)") + n + R"(", "components": [{"type": "RectTransform"}, {"type": "ProbeScreen"}]})");
        // A template that loads but has no screen component, for the test of screens that cannot
        // be shown.
        assets->Write("Prefabs/UI/Screens/ScreenBare.json", R"({"name": "ScreenBare", "components": [{"type": "RectTransform"}]})");
    }
    void TearDown() override {
        // The scene is taken down while the temporary assets still exist; they go last, the
        // reverse of SetUp.
        UiTest::TearDown();
        assets.reset();
    }
    // The entries are pasted in as raw JSON, so the caller writes the commas between them.
    void Objects(const std::string& file, const std::string& entries) const {
        assets->Write("Objects/" + file + ".json", R"({"type": "GameObjectCollection", "gameObjects": [)" + entries + "]}");
    }
    void Sprites(const std::string& file, const std::string& entries) const {
        assets->Write("Sprites/" + file + ".json", R"({"type": "SpriteCollection", "sprites": [)" + entries + "]}");
    }
    ProbeScreen* Screen(const std::string& name) const {
        // Uses find, because indexing would add an empty entry to the manager's map. Keys are the
        // short names, "Alpha" for the template ScreenAlpha. Gives null when the screen was not
        // made or is of another type.
        auto it = gui->screens.find(name);
        return it == gui->screens.end() ? nullptr : dynamic_cast<ProbeScreen*>(it->second.Get());
    }
    // Optional so that its lifetime can follow SetUp and TearDown instead of the fixture's
    // constructor and destructor.
    std::optional<TempAssets> assets;
};

TEST_F(GuiManagerTest, LookupsReadTheSevenCollectionsAndFallBackToTheGeneralOnes) {
    MakeManagers();
    struct ObjCase {
        const char* code;
        TypeResourceObj type;
        const char* want;
    };
    // A kind's own collection comes first and the general one second: "Shot" as PROJECTILE gives
    // ShotB although ShotA is in the general collection, and "Boom" as VFX falls through to
    // GeneralOnly.
    const ObjCase objs[] = {
        {"Boom", TypeResourceObj::VFX, "GeneralOnly"},  // the kind's collection lacks it
        {"Shot", TypeResourceObj::PROJECTILE, "ShotB"},
        {"Shot", TypeResourceObj::NONE, "ShotA"},
        {"Blade", TypeResourceObj::ITEM, "Sword"},
        {"Blade", TypeResourceObj::NONE, ""},  // NONE looks in the general collection only
        {"Sword", TypeResourceObj::NONE, "Sword"},  // an entry without a code name goes by its template's name
        {"", TypeResourceObj::NONE, ""},             // and one without either names nothing
        {"Nobody", TypeResourceObj::ITEM, ""},
    };
    for (const ObjCase& c : objs) {
        auto t = gui->GetResourceObj(c.code, c.type);
        EXPECT_EQ(t ? t->name() : "", c.want) << c.code << " as " << int(c.type);
    }
    struct SpriteCase {
        const char* code;
        TypeResourceSprite type;
        const char* want;
    };
    // The fallback goes one way only: "Hat" as NONE finds nothing, since the general lookup does
    // not search the icon or clothes collections.
    const SpriteCase sprites[] = {
        {"Flag", TypeResourceSprite::ICON, "FlagGeneral"},  // an icon missing from its collection
        {"Flag", TypeResourceSprite::CLOTHES, "FlagGeneral"},
        {"Hat", TypeResourceSprite::ICON, "HatIcon"},
        {"Hat", TypeResourceSprite::CLOTHES, "HatClothes"},
        {"Hat", TypeResourceSprite::NONE, ""},
        {"Nobody", TypeResourceSprite::NONE, ""},
    };
    for (const SpriteCase& c : sprites) {
        SpritePtr s = gui->GetResourceSprite(c.code, c.type);
        EXPECT_EQ(s ? s->name : "", c.want) << c.code << " as " << int(c.type);
    }
}

TEST_F(GuiManagerTest, APictureSavedUnderANewKeyGetsItsSpriteOnFirstUse) {
    MakeManagers();
    gui->AddOrChangeTexture2DModCacheAfterSave("HeadMod1", TextureSave::FromImage(Picture(8, 4, 90)));
    ASSERT_TRUE(gui->GetTexture2D("HeadMod1"));
    EXPECT_EQ(gui->GetTexture2D("HeadMod1")->width(), 8);
    // Checked with count, since indexing the map would itself create the entry.
    EXPECT_EQ(gui->SpriteModCache.count("HeadMod1"), 0u) << "a new key gets no sprite at once";

    SpritePtr s = gui->GetOrCreateSpriteMod("HeadMod1");
    ASSERT_TRUE(s);
    // The sprite shares the cached texture instead of holding a copy, spans its full width and has
    // its pivot in the centre.
    EXPECT_EQ(s->texture, gui->GetTexture2D("HeadMod1"));
    EXPECT_EQ(s->rect.width, 8);
    EXPECT_EQ(s->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(gui->GetOrCreateSpriteMod("HeadMod1"), s) << "made once, then cached";

    // Saved again: texture and sprite are both replaced.
    gui->AddOrChangeTexture2DModCacheAfterSave("HeadMod1", TextureSave::FromImage(Picture(2, 6, 200)));
    // This time the key already has a sprite, so saving must renew it too; otherwise it would go
    // on showing the old 8 x 4 picture. The test still holds the old sprite in s, so the two can
    // be compared.
    EXPECT_EQ(gui->GetTexture2D("HeadMod1")->width(), 2);
    ASSERT_TRUE(gui->SpriteModCache["HeadMod1"]);
    EXPECT_NE(gui->SpriteModCache["HeadMod1"], s);
    EXPECT_EQ(gui->SpriteModCache["HeadMod1"]->texture, gui->GetTexture2D("HeadMod1"));

    EXPECT_FALSE(gui->GetOrCreateSpriteMod("NeverCached")) << "a sprite needs its texture cached first";
}

TEST_F(GuiManagerTest, TheCacheDecodesAKeyOnceAndSkipsRecordsWithoutAPicture) {
    MakeManagers();
    auto first = gui->GetOrCreateTexture2D("IconMod7", TextureSave::FromImage(Picture(4, 4, 10)));
    ASSERT_TRUE(first);
    EXPECT_TRUE(gui->SpriteModCache["IconMod7"]) << "a decoded picture comes with its sprite";
    // The key decides, not the picture: the 9 x 9 image is ignored and the 4 x 4 texture comes
    // back.
    EXPECT_EQ(gui->GetOrCreateTexture2D("IconMod7", TextureSave::FromImage(Picture(9, 9, 10))), first);
    EXPECT_FALSE(gui->GetOrCreateTexture2D("IconEmpty", TextureSave{}));
    // A record without a picture must not leave a null texture behind under its key.
    EXPECT_EQ(gui->Texture2DModCache.count("IconEmpty"), 0u);

    // The game shell prepares pictures through its hook.
    ASSERT_TRUE(GameHooks::Get().prepareTexture);
    GameHooks::Get().prepareTexture("IconMod8", TextureSave::FromImage(Picture(3, 5, 1)));
    ASSERT_TRUE(gui->GetTexture2D("IconMod8"));
    EXPECT_EQ(gui->GetTexture2D("IconMod8")->height(), 5);
}

TEST_F(GuiManagerTest, CustomUnitPicturesShareOneBudgetAndThoseBeyondItAreLeftOutByName) {
    MakeManagers();
    // The budget counts pixels. The first picture takes 8 x 8 = 64; a second would make 128 and is
    // refused; the 6 x 6 one adds 36 and lands on exactly 100, which still fits. A refused picture
    // uses up nothing.
    gui->modPictureBudget = 100;
    // Warnings are counted as a difference, because the counter may already hold some, and it goes
    // on counting while the log is quiet.
    int warnings = Log::WarningCount();
    Log::SetQuiet(true);
    EXPECT_TRUE(gui->GetOrCreateTexture2D("IconModA", TextureSave::FromImage(Picture(8, 8, 10))));
    EXPECT_FALSE(gui->GetOrCreateTexture2D("IconModB", TextureSave::FromImage(Picture(8, 8, 20))));
    EXPECT_TRUE(gui->GetOrCreateTexture2D("IconModC", TextureSave::FromImage(Picture(6, 6, 30))));
    Log::SetQuiet(false);
    EXPECT_EQ(Log::WarningCount(), warnings + 2);  // the decoder's reason and the picture left out
    EXPECT_EQ(gui->Texture2DModCache.count("IconModB"), 0u);
}

// A saved 2 x 2 checker, decoded by the cache and shown 240 pixels wide: with point filtering each
// quarter is one flat colour and the edges between them stay hard; a blurred copy next to it shows
// what the check catches.
TEST_F(GuiManagerTest, ASavedPictureScaledUpKeepsHardEdges) {
    MakeManagers();
    const Color32 red{220, 30, 30}, blue{30, 60, 220};
    Image checker;
    checker.width = checker.height = 2;
    // Appended row by row: red, blue on the first row, then blue, red on the second.
    for (Color32 c : {red, blue, blue, red}) checker.rgba.insert(checker.rgba.end(), {c.r, c.g, c.b, c.a});
    std::shared_ptr<Texture> saved = gui->GetOrCreateTexture2D("HeadMod3", TextureSave::FromImage(checker));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->filterMode, FilterMode::Point);
    // Made straight from the image, past the cache, so that the filter can be set to bilinear for
    // comparison.
    std::shared_ptr<Texture> blurred = Texture::FromImage(checker);
    blurred->filterMode = FilterMode::Bilinear;

    auto show = [&](const char* name, std::shared_ptr<Texture> t, float x) {
        SceneObject* o = SceneObject::Create(name, gui->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        // At offsets of -200 and 200 the two squares, 240 wide, span -320 to -80 and 80 to 320
        // around the centre, so they never overlap.
        r->anchoredPosition = {x, 0};
        r->sizeDelta = {240, 240};
        o->AddComponent<RawImage>()->texture = std::move(t);
        return r;
    };
    RectTransform* sharp = show("Sharp", saved, -200);
    RectTransform* soft = show("Soft", blurred, 200);
    Frames(2);
    // Read after the frames have run, as the pictures have to be drawn before their pixels can be
    // checked.
    Image frame = Renderer::Get().ReadPixels();

    // Pixels inside the picture (two pixels in from its border) that are neither checker colour.
    auto blends = [&](RectTransform* r) {
        Rect box = r->ScreenRect();
        int count = 0;
        for (int y = int(box.y) + 2; y < int(box.y + box.height) - 2; y++)
            for (int x = int(box.x) + 2; x < int(box.x + box.width) - 2; x++) {
                const uint8_t* p = &frame.rgba[size_t(y * frame.width + x) * 4];
                // Only red, green and blue are copied; alpha keeps its default, as it does in red
                // and blue, so the frame's own alpha cannot make a pixel count as blended.
                Color32 c{p[0], p[1], p[2]};
                if (c != red && c != blue) count++;
            }
        return count;
    };
    EXPECT_EQ(blends(sharp), 0) << "the saved picture is drawn without blending its pixels";
    // The texel centres lie at a quarter and three quarters of the width, so bilinear filtering
    // mixes colours over the whole middle half. That is far more than 1000 pixels, so the bound
    // leaves plenty of room.
    EXPECT_GT(blends(soft), 1000) << "bilinear filtering blends the quarters (the check sees it)";
    // And the quarters are where the picture has them: its first row (red, blue) on top.
    Rect box = sharp->ScreenRect();
    // Takes fractions of the picture's box, with y counted downwards from the top. At 0.25 and
    // 0.75 the samples fall in the middle of the quarters, well away from the edges.
    auto at = [&](float fx, float fy) {
        const uint8_t* p = &frame.rgba[size_t(int(box.y + box.height * fy) * frame.width + int(box.x + box.width * fx)) * 4];
        return Color32{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(0.25f, 0.25f), red);
    EXPECT_EQ(at(0.75f, 0.25f), blue);
    EXPECT_EQ(at(0.25f, 0.75f), blue);
    EXPECT_EQ(at(0.75f, 0.75f), red);
}

TEST_F(GuiManagerTest, ShowingTheCurrentScreenAgainRunsItsShowingAgainAndKeepsTheLastScreen) {
    MakeManagers();
    int callbacks = 0;
    ASSERT_TRUE(gui->SetScreen("Alpha", [&] { callbacks++; }));
    ProbeScreen* alpha = Screen("Alpha");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->transform()->parent(), gui->ScreenContainer.Get());
    EXPECT_EQ(gui->CurrentScreen(), "Alpha");
    EXPECT_EQ(gui->LastScreen(), "");

    gui->SetScreen("Alpha", [&] { callbacks++; });
    // Showing it again runs OnActive a second time without an OnDeactive in between, so a screen
    // must not count on the two coming in pairs.
    EXPECT_EQ(alpha->actives, 2);
    EXPECT_EQ(alpha->deactives, 0);
    EXPECT_EQ(gui->LastScreen(), "") << "showing the current screen again changes no history";
    EXPECT_EQ(callbacks, 2);

    gui->SetScreen("Beta");
    ProbeScreen* beta = Screen("Beta");
    ASSERT_TRUE(beta);
    EXPECT_EQ(alpha->deactives, 1);
    EXPECT_FALSE(alpha->gameObject()->activeSelf());
    EXPECT_EQ(gui->CurrentScreen(), "Beta");
    EXPECT_EQ(gui->LastScreen(), "Alpha");

    EXPECT_EQ(gui->SetScreen("Alpha"), alpha) << "a screen is made once, then shown again";
    EXPECT_TRUE(alpha->gameObject()->activeSelf());
    EXPECT_FALSE(beta->gameObject()->activeSelf());
    // Two showings at the start and one on the return from Beta.
    EXPECT_EQ(alpha->actives, 3);
    EXPECT_EQ(gui->LastScreen(), "Beta");
}

TEST_F(GuiManagerTest, AScreenThatCannotLoadLeavesTheShownOneInPlace) {
    MakeManagers();
    gui->SetScreen("Alpha");
    // "Missing" has no template at all, while "Bare" has one without a screen component. Both must
    // fail without the shown screen being hidden first.
    for (const char* name : {"Missing", "Bare"}) {
        EXPECT_EQ(gui->SetScreen(name), nullptr) << name;
        EXPECT_EQ(gui->CurrentScreen(), "Alpha") << name;
        EXPECT_TRUE(Screen("Alpha")->gameObject()->activeSelf()) << name;
    }
    EXPECT_EQ(gui->screens.count("Bare"), 0u) << "a template without a screen is not kept as one";
}

TEST_F(GuiManagerTest, ALaterManagerRemovesItselfAndTheFirstKeepsItsScreensAndCaches) {
    MakeManagers();
    gui->SetScreen("Alpha");
    gui->GetOrCreateTexture2D("IconMod1", TextureSave::FromImage(Picture(2, 2, 5)));

    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<SceneObject> later(SceneObject::Create("LaterScene"));
    later->AddComponent<GUIManager>();
    Frames(1);
    EXPECT_FALSE(later) << "the later manager's object is destroyed";
    EXPECT_EQ(GUIManager::Instance(), gui);
    EXPECT_TRUE(Screen("Alpha"));
    EXPECT_TRUE(gui->GetTexture2D("IconMod1"));
    ASSERT_TRUE(GameHooks::Get().prepareTexture);
    // Neither the waking nor the removal of the later manager may take over or clear the hook, or
    // pictures would no longer reach the cache in use.
    GameHooks::Get().prepareTexture("IconMod2", TextureSave::FromImage(Picture(2, 2, 5)));
    EXPECT_TRUE(gui->GetTexture2D("IconMod2")) << "the shell's hooks still reach the first manager";
}

TEST_F(GuiManagerTest, LookingTheManagerUpNeverMakesOneAndAnAuthoredOneServesOnceAwake) {
    // MakeManagers is not called in this test, so a manager here could only come from the lookup
    // itself.
    EXPECT_EQ(GUIManager::Instance(), nullptr);
    for (SceneObject* root : World::Get().AllRoots())
        EXPECT_TRUE(root->GetComponentsInChildren<GUIManager>(true).empty()) << "the lookup made nothing";
    // One authored inactive in a loaded scene registers when it wakes.
    SceneObject* o = SceneObject::Create("Managers");
    // Switched off before the component is added, so the manager does not wake on being added. It
    // registers only when the object is switched on below.
    o->SetActive(false);
    auto* authored = o->AddComponent<GUIManager>();
    EXPECT_EQ(GUIManager::Instance(), nullptr);
    o->SetActive(true);
    EXPECT_EQ(GUIManager::Instance(), authored);
}

TEST_F(GuiManagerTest, TheBattleScreenShowsEachResourceOnItsOwnCounter) {
    SceneObject* o = SceneObject::Create("ScreenBattle");
    auto* screen = o->AddComponent<ScreenBattle>();
    // The screen registers as soon as it is added; no frame has to run first.
    EXPECT_EQ(ScreenBattle::Instance, screen);
    screen->coinText = SceneObject::Create("Coin", o->transform())->AddComponent<Text>();
    screen->expText = SceneObject::Create("Exp", o->transform())->AddComponent<Text>();
    screen->gemText = SceneObject::Create("Gem", o->transform())->AddComponent<Text>();
    screen->UpdateShowResource("COIN", "12");
    screen->UpdateShowResource("GEM", "3");
    screen->UpdateShowResource("EXP", "450");
    // No counter belongs to this code. It must be passed over and leave the other three as they
    // are, which the checks below confirm.
    screen->UpdateShowResource("GOLD", "9");
    EXPECT_EQ(screen->coinText->text, "12");
    EXPECT_EQ(screen->gemText->text, "3");
    EXPECT_EQ(screen->expText->text, "450");
}

TEST_F(GuiManagerTest, ClearingAParentDetachesEveryChildAtOnceAndDestroysThemAtTheFrameEnd) {
    SceneObject* parent = SceneObject::Create("Parent");
    std::vector<Ref<SceneObject>> children;
    for (const char* n : {"A", "B", "C"}) children.emplace_back(SceneObject::Create(n, parent->transform()));
    GUIExtensions::DestroyChildren(parent->transform());
    // The parent counts as empty at once, so new children can be added in the same frame without
    // the old ones among them.
    EXPECT_EQ(parent->transform()->childCount(), 0);
    for (auto& c : children) EXPECT_TRUE(c) << "destroyed at the end of the frame, not at once";
    Frames(1);
    for (auto& c : children) EXPECT_FALSE(c);
    // A null parent is accepted and nothing happens.
    GUIExtensions::DestroyChildren(nullptr);
}

TEST(FormatNumber, FiveIntegerDigitsAndMoreAreShownInThousands) {
    struct Case {
        float n;
        const char* want;
    };
    // The limit is 10000 by magnitude, so -20000 is shortened as well. Thousands keep one rounded
    // decimal: 99999 / 1000 = 99.999 becomes 100.0K. There is no larger unit, so 1234567 stays in
    // thousands as 1234.6K. Smaller numbers are shown as they are, 12.5 with its fraction.
    const Case cases[] = {
        {9999, "9999"}, {10000, "10.0K"}, {12345, "12.3K"}, {99999, "100.0K"}, {1234567, "1234.6K"},
        {12.5f, "12.5"}, {0, "0"}, {-20000, "-20.0K"}, {-42, "-42"},
    };
    for (const Case& c : cases) EXPECT_EQ(GUIManager::FormatNumber(c.n), c.want) << c.n;
}
}  // namespace
