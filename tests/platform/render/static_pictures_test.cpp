// Still renderers drawn from cached chunk pictures: the frame is the one direct drawing gives, and
// only the chunks where something changed are drawn anew.
#include "render_fixture.h"

namespace {

class StaticPicturesTest : public RenderTest {
protected:
    // 640 x 360 at 30 pixels per unit; a wall of 40 x 10 unit tiles from x = -20, y = 5 downward in
    // two colours (cached), a sprite over them (not cached) and one of their own band made after them.
    void SetUp() override {
        Open(640, 360);
        camera->orthographicSize = 6;
        SpritePtr art[3] = {SolidSprite(Color::red()), SolidSprite(Color::blue()), SolidSprite(Color::green())};
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 40; x++) {
                SpriteRenderer* r = AddSprite("Tile", art[(x * 7 + y * 3) % 3], {-19.5f + float(x), 4.5f - float(y)});
                r->cacheStatic = true;
                tiles.push_back(r);
            }
        AddSprite("Over", SolidSprite(Color::white(), 50, 50), {0.3f, 0.2f})->sortingLayerName = "Front";
        AddSprite("Late", SolidSprite(Color::black(), 50, 50), {2.25f, 1.25f});
    }
    void TearDown() override {
        RenderSystem::Get().cacheStatics = true;
        RenderTest::TearDown();
    }
    // The frame drawn from the pictures, and how many were drawn anew for it; then checks it
    // against the same frame drawn directly (which drops the pictures: call it last).
    void ExpectSameAsDirect(const std::string& what) {
        Image cached = Frame();
        RenderSystem::Get().cacheStatics = false;
        Image direct = Frame();
        RenderSystem::Get().cacheStatics = true;
        EXPECT_EQ(cached.rgba, direct.rgba) << what;
    }
    int Redrawn() {
        Frame();
        return RenderSystem::Get().picturesRedrawnLastFrame();
    }
    std::vector<SpriteRenderer*> tiles;
};

TEST_F(StaticPicturesTest, OnlyChunksWhereSomethingChangedAreDrawnAgain) {
    // The view (x -10.7 .. 10.7) reaches into chunks x -16..0 and 0..16 of both rows of chunks.
    int first = Redrawn();
    EXPECT_EQ(first, 4);
    EXPECT_EQ(Redrawn(), 0) << "nothing changed";
    struct Step {
        const char* what;
        std::function<void()> change;
        int redrawn;
    } steps[] = {
        {"a tile hidden", [&] { tiles[45]->gameObject()->SetActive(false); }, 1},
        {"a tile recoloured", [&] { tiles[50]->color = Color{0.5f, 0.5f, 0.5f, 1}; }, 1},
        {"a tile moved within its chunk", [&] { tiles[52]->transform()->SetPosition({-7.2f, 3.3f}); }, 1},
        {"a tile shown again", [&] { tiles[45]->gameObject()->SetActive(true); }, 1},
        {"a tile far off the view changed", [&] { tiles[0]->color = Color::black(); }, 0},
        {"the camera panned by whole pixels", [&] { camera->transform()->SetPosition({1, 2.0f / 30, -10}); }, 0},
        {"the camera panned by half a pixel", [&] { camera->transform()->SetPosition({1 + 0.5f / 30, 0, -10}); }, 4},
        {"the camera zoomed", [&] { camera->orthographicSize = 5; }, 4},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(Redrawn(), s.redrawn) << s.what;
        EXPECT_EQ(Redrawn(), 0) << s.what << ", a frame later";
    }
}

TEST_F(StaticPicturesTest, CachedFramesShowWhatDirectDrawingShows) {
    ExpectSameAsDirect("the wall as made");
    tiles[45]->gameObject()->SetActive(false);
    tiles[50]->color = Color{0.5f, 0.5f, 0.5f, 1};
    tiles[52]->transform()->SetPosition({-7.2f, 3.3f});
    Frame();
    ExpectSameAsDirect("a tile hidden, one recoloured, one moved");
    camera->transform()->SetPosition({1.37f, -0.61f, -10});
    camera->orthographicSize = 5.3f;
    ExpectSameAsDirect("panned and zoomed");
    // A turned camera draws directly, and the cache picks up again after it.
    camera->transform()->SetLocalEulerAngles({0, 0, 20});
    ExpectSameAsDirect("turned");
    camera->transform()->SetLocalEulerAngles({0, 0, 0});
    ExpectSameAsDirect("upright again");
}
}  // namespace
