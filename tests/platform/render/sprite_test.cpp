/*
 * Checks how sprites are found by name, loaded from SVG or PNG art with an optional JSON sidecar,
 * and shared through a cache. Most tests write art into temporary assets, load it with
 * Sprites::Load and look at the world size, the raster size or the reason given for a refusal. For
 * SVGs the world size comes from the drawing's units and pixelsPerUnit, while svgScale decides how
 * many pixels are drawn. Templates that name sprites are tested both ways, and the last test
 * builds sprites straight from a texture.
 */
#include <gtest/gtest.h>

#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/base/log.h"
#include "render_fixture.h"
#include "support/temp_assets.h"

namespace {
// The sprite cache outlives a single test, so it is emptied first; otherwise a name used by an
// earlier test could bring back that test's picture. The engine reset afterwards also removes
// scene objects a test leaves behind, such as the one made from a template.
class SpriteFiles : public ::testing::Test {
protected:
    void SetUp() override { Sprites::ClearCache(); }
    void TearDown() override {
        Engine::Get().Reset();
    }
};

// A drawing of 50 x 20 units, black at the top and white at the bottom. The gradient's ends are
// percentages of the rectangle it fills, so it has to stretch with the picture at any raster
// scale.
const char* GradientSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 20">
  <defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">
    <stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#ffffff"/>
  </linearGradient></defs>
  <rect width="50" height="20" fill="url(#g)"/>
</svg>)svg";
}  // namespace

TEST_F(SpriteFiles, DemoArtHasItsWorldSize) {
    Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
    // The sizes tie together through the scales. For Sky, 640 pixels at 4 per unit are 160 units,
    // and 160 at 10 per world unit are 16 wide; for Crate, 200 / 2 / 100 gives 1.
    struct Case {
        const char* name;
        Vector2 worldSize;
        int texW, texH;
    } cases[] = {
        // 100 SVG units per world unit, drawn at two pixels per unit.
        {"Crate", {1, 1}, 200, 200},
        {"Ball", {1, 1}, 200, 200},
        {"Ground", {1, 1}, 200, 200},
        // Its sidecar: 10 units per world unit, four pixels per unit.
        {"Sky", {16, 9}, 640, 360},
    };
    for (auto& c : cases) {
        std::string why;
        SpritePtr s = Sprites::Load(c.name, &why);
        ASSERT_TRUE(s) << c.name << ": " << why;
        EXPECT_NEAR(s->size().x, c.worldSize.x, 1e-4) << c.name;
        EXPECT_NEAR(s->size().y, c.worldSize.y, 1e-4) << c.name;
        EXPECT_EQ(s->texture->width(), c.texW) << c.name;
        EXPECT_EQ(s->texture->height(), c.texH) << c.name;
        EXPECT_EQ(s->pivot, (Vector2{0.5f, 0.5f})) << c.name;
        EXPECT_EQ(Sprites::Load(c.name), s) << "cached by name";
    }
}

TEST_F(SpriteFiles, SidecarSetsScalePivotBorderAndSampling) {
    TempAssets assets;
    assets.Write("Sprites/Ui/Panel.svg", GradientSvg);
    assets.Write("Sprites/Ui/Panel.sprite.json",
                 R"({"pixelsPerUnit": 25, "svgScale": 3, "pivot": [0, 1], "border": [5, 0, 5, 2],
                     "filter": "point", "wrap": "repeat"})");
    std::string why;
    SpritePtr s = Sprites::Load("Panel", &why);
    ASSERT_TRUE(s) << why;
    // The raster follows svgScale alone: 50 x 3 = 150 by 20 x 3 = 60 pixels. For an SVG,
    // pixelsPerUnit counts drawing units and not these pixels, so the height below is 20 / 25 =
    // 0.8.
    EXPECT_EQ(s->texture->width(), 150);
    EXPECT_EQ(s->texture->height(), 60);
    EXPECT_NEAR(s->size().x, 2.0f, 1e-5);   // 50 units at 25 per world unit
    EXPECT_NEAR(s->size().y, 0.8f, 1e-5);
    Rect local = s->localRect();            // pivot at the top-left corner
    // With the pivot at the left and top edges, the sprite reaches right from x = 0 and down from
    // y = 0.
    EXPECT_NEAR(local.x, 0, 1e-5);
    EXPECT_NEAR(local.yMax(), 0, 1e-5);
    EXPECT_EQ(s->border, (SpriteBorder{15, 0, 15, 6}));  // SVG units become texture pixels
    EXPECT_EQ(s->texture->filterMode, FilterMode::Point);
    EXPECT_EQ(s->texture->wrapMode, WrapMode::Repeat);
    // A path below Sprites/ finds the same picture.
    SpritePtr byPath = Sprites::Load("Ui/Panel");
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->texture->width(), 150);
}

TEST_F(SpriteFiles, SvgGradientsSpanTheWholeScaledPicture) {
    TempAssets assets;
    assets.Write("Sprites/Fade.svg", GradientSvg);
    assets.Write("Sprites/Fade.sprite.json", R"({"svgScale": 4})");
    SpritePtr s = Sprites::Load("Fade");
    ASSERT_TRUE(s);
    const Texture& t = *s->texture;
    // 20 units at scale 4 make 80 rows. Texture rows count up from the bottom, so row 79 is the
    // top of the drawing.
    ASSERT_EQ(t.height(), 80);
    // Black at the top of the drawing, white at the bottom, grey half way, at any raster scale.
    EXPECT_LT(t.GetPixel32(100, t.height() - 1).r, 20);
    EXPECT_NEAR(t.GetPixel32(100, t.height() / 2).r, 128, 12);
    EXPECT_GT(t.GetPixel32(100, 0).r, 235);
}

TEST_F(SpriteFiles, PngSpritesAndSvgsWithoutViewBox) {
    TempAssets assets;
    // An opaque white picture, with four bytes for each of its 40 x 20 pixels.
    Image img{40, 20, std::vector<uint8_t>(40 * 20 * 4, 255)};
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(img, png));
    assets.Write("Sprites/Icons/Dot.png", std::string(png.begin(), png.end()));
    assets.Write("Sprites/Box.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10"><rect width="30" height="10"/></svg>)");
    // The bare file name is enough: neither the Icons folder nor the extension is part of it.
    SpritePtr dot = Sprites::Load("Dot");
    ASSERT_TRUE(dot);
    EXPECT_NEAR(dot->size().x, 0.4f, 1e-5);  // 100 pixels per unit
    EXPECT_EQ(dot->name, "Dot");
    SpritePtr box = Sprites::Load("Box");
    ASSERT_TRUE(box);
    // Without a viewBox, width and height give the size: 30 units at the default two pixels each
    // make 60, and 10 units at 100 per world unit make 0.1.
    EXPECT_EQ(box->texture->width(), 60);
    EXPECT_NEAR(box->size().y, 0.1f, 1e-5);
}

TEST_F(SpriteFiles, MissingOrBrokenArtSaysWhy) {
    TempAssets assets;
    assets.Write("Sprites/Broken.svg", "<svg><rect");
    assets.Write("Sprites/Sizeless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)");
    assets.Write("Sprites/Bad.png", "not a png");
    // This picture is well formed, so the refusal has to come from the zero scale in its sidecar.
    assets.Write("Sprites/Side.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>)");
    assets.Write("Sprites/Side.sprite.json", R"({"pixelsPerUnit": 0})");
    struct Case {
        const char* name;
        const char* says;
    } cases[] = {
        {"Nothing", "no sprite named Nothing"}, {"Broken", "not an SVG"}, {"Sizeless", "no size"},
        {"Bad", "Bad.png"}, {"Side", "scales must be above 0"},
    };
    for (auto& c : cases) {
        std::string why;
        EXPECT_FALSE(Sprites::Load(c.name, &why)) << c.name;
        // The text must point at the cause, since a null sprite alone would not tell a missing
        // file from a broken one.
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
}

TEST_F(SpriteFiles, HugeSvgsAreDrawnAtTheLargestSizeWithAWarningAndNonFiniteOnesRefused) {
    TempAssets assets;
    assets.Write("Sprites/Wall.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40000 10000"><rect width="40000" height="10000"/></svg>)");
    assets.Write("Sprites/Tiny.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>)");
    // 10 units at this scale ask for 1e9 pixels across, a finite number far over the limit, so the
    // picture is still drawn, but smaller and with a warning.
    assets.Write("Sprites/Tiny.sprite.json", R"({"svgScale": 1e8})");
    assets.Write("Sprites/Blown.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>)");
    assets.Write("Sprites/Blown.sprite.json", R"({"svgScale": 1e30})");
    // 1e39 is a valid double but lies beyond the largest float, about 3.4e38, and so does the
    // 1e300 given to Wild below.
    assets.Write("Sprites/Endless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e39 10"/>)");
    assets.Write("Sprites/Wild.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>)");
    assets.Write("Sprites/Wild.sprite.json", R"({"pixelsPerUnit": 1e300})");
    // The counter is not reset here, so the checks below compare against its value at the start.
    int warnings = Log::WarningCount();
    // Quiet mode keeps the two expected warnings out of the test output, yet they are still
    // counted.
    Log::SetQuiet(true);
    SpritePtr wall = Sprites::Load("Wall");
    ASSERT_TRUE(wall);
    // At two pixels per unit the wall would need 80000 x 20000. The longer side is cut to the
    // limit and the other shrinks by the same factor, which keeps the shape at 4 to 1.
    EXPECT_EQ(wall->texture->width(), Sprites::MaxSvgPixels);
    EXPECT_EQ(wall->texture->height(), Sprites::MaxSvgPixels / 4);
    // The world size is the one the SVG asks for, however few pixels it got.
    EXPECT_NEAR(wall->size().x / wall->size().y, 4.0f, 1e-3);
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    SpritePtr tiny = Sprites::Load("Tiny");
    ASSERT_TRUE(tiny);
    EXPECT_LE(tiny->texture->width(), Sprites::MaxSvgPixels);
    EXPECT_EQ(Log::WarningCount(), warnings + 2);
    Log::SetQuiet(false);
    for (const char* name : {"Endless", "Wild", "Blown"}) {
        std::string why;
        EXPECT_FALSE(Sprites::Load(name, &why)) << name;
        EXPECT_NE(why.find(name), std::string::npos) << why;
    }
}

TEST_F(SpriteFiles, TemplatesNameSpritesAndDumpThemBack) {
    TempAssets assets;
    assets.Write("Sprites/Props/Barrel.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 150"><rect width="100" height="150"/></svg>)");
    Json node = Json::parse(R"({"name": "Thing", "components": [
        {"type": "SpriteRenderer", "sprite": "sprite:Barrel", "sortingOrder": 4, "flipX": true}]})");
    auto tpl = Template::FromJson(node, "test.json");
    SceneObject* o = tpl->Instantiate();
    auto* r = o->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite);
    // The same pointer is expected, as the template and a direct load share one cached sprite.
    EXPECT_EQ(r->sprite, Sprites::Load("Barrel"));
    EXPECT_NEAR(r->sprite->size().y, 1.5f, 1e-5);
    EXPECT_EQ(r->sortingOrder, 4);
    EXPECT_TRUE(r->flipX);
    EXPECT_EQ(reflect::Codec<SpritePtr>::Dump(r->sprite), Json("sprite:Barrel"));
    // A sprite made in memory from a bare texture has no art to refer to, so it is dumped as null.
    EXPECT_TRUE(reflect::Codec<SpritePtr>::Dump(Sprite::FromTexture(Texture::Create(2, 2))).is_null());

    // Three kinds of bad value: a string without the "sprite:" prefix, a name with no art behind
    // it, and a number. Each must raise a LoadError carrying the file name passed in and a JSON
    // pointer to the field.
    for (const char* bad : {R"("Barrel")", R"("sprite:NoSuch")", "3"}) {
        Json n = Json::parse(std::string(R"({"name": "T", "components": [{"type": "SpriteRenderer", "sprite": )") +
                             bad + "}]}");
        try {
            Template::FromJson(n, "bad.json");
            ADD_FAILURE() << bad << " was accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "bad.json");
            EXPECT_EQ(e.pointer(), "/components/0/sprite") << bad;
        }
    }
}

TEST(Sprite, FromTextureCoversItWithThePivotInTheMiddle) {
    auto tex = Texture::Create(64, 32);
    SpritePtr s = Sprite::FromTexture(tex, 50);
    EXPECT_EQ(s->rect, (Rect{0, 0, 64, 32}));
    // 64 / 50 = 1.28 wide and 32 / 50 = 0.64 high; the middle pivot puts the lower left corner at
    // minus half of each.
    EXPECT_NEAR(s->size().x, 1.28f, 1e-5);
    EXPECT_NEAR(s->localRect().x, -0.64f, 1e-5);
    EXPECT_NEAR(s->localRect().y, -0.32f, 1e-5);
    SpritePtr part = Sprite::Create(tex, {16, 8, 32, 16}, {0, 0});
    // The rectangle as fractions of the 64 x 32 texture: 16 / 64, 8 / 32, 32 / 64 and 16 / 32.
    Rect uv = part->uvRect();
    EXPECT_EQ(uv, (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
}
