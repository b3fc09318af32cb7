#include <gtest/gtest.h>

#include "platform/render/sprite_mask.h"
#include "render_fixture.h"

namespace {
const Color32 Black{0, 0, 0, 255}, Red{255, 0, 0, 255};

class Masks : public RenderTest {
protected:
    SpriteMask* AddMask(Vector2 at, float turn = 0) {
        SceneObject* o = SceneObject::Create("Mask");
        o->transform()->SetPosition(at);
        o->transform()->SetLocalEulerAngles({0, 0, turn});
        auto* m = o->AddComponent<SpriteMask>();
        m->sprite = SolidSprite(Color::white());  // one unit square
        return m;
    }
    // A red square three units wide over the middle of the screen.
    SpriteRenderer* AddBig(SpriteMaskInteraction mode) {
        SpriteRenderer* r = AddSprite("Big", SolidSprite(Color::red(), 300, 300), {0, 0});
        r->maskInteraction = mode;
        return r;
    }
};
}  // namespace

TEST_F(Masks, InsideShowsOnlyUnderTheMaskAndOutsideOnlyAwayFromIt) {
    AddMask({0, 0}, 45);  // a diamond reaching 0.707 along the axes
    struct Case {
        SpriteMaskInteraction mode;
        Vector2 at;
        bool shown;
    } cases[] = {
        {SpriteMaskInteraction::None, {0, 0}, true},
        {SpriteMaskInteraction::None, {1.2f, 0}, true},
        {SpriteMaskInteraction::VisibleInsideMask, {0, 0}, true},
        {SpriteMaskInteraction::VisibleInsideMask, {0.6f, 0}, true},      // inside the diamond's tip
        {SpriteMaskInteraction::VisibleInsideMask, {0.45f, 0.45f}, false}, // an unturned square's corner
        {SpriteMaskInteraction::VisibleInsideMask, {1.2f, 0}, false},
        {SpriteMaskInteraction::VisibleOutsideMask, {0, 0}, false},
        {SpriteMaskInteraction::VisibleOutsideMask, {0.6f, 0}, false},
        {SpriteMaskInteraction::VisibleOutsideMask, {0.45f, 0.45f}, true},
        {SpriteMaskInteraction::VisibleOutsideMask, {1.2f, 0}, true},
    };
    for (auto& c : cases) {
        SpriteRenderer* r = AddBig(c.mode);
        EXPECT_EQ(At(Frame(), c.at) == Red, c.shown) << int(c.mode) << " at " << c.at.x << ", " << c.at.y;
        DestroyImmediate(r->gameObject());
    }
}

TEST_F(Masks, WithoutAnyMaskInsideShowsNothingAndOutsideEverything) {
    SpriteRenderer* r = AddBig(SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(At(Frame(), {0, 0}), Black);
    r->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    EXPECT_EQ(At(Frame(), {0, 0}), Red);
    SpriteMask* m = AddMask({0, 0});
    m->SetEnabled(false);  // a disabled mask does not cut
    EXPECT_EQ(At(Frame(), {0, 0}), Red);
}

TEST_F(Masks, ACustomRangeClipsOnlyItsBandOfDrawOrder) {
    SpriteMask* m = AddMask({0, 0});
    m->isCustomRangeActive = true;
    m->backSortingOrder = 0;   // after Default 0...
    m->frontSortingOrder = 2;  // ...up to and including Default 2
    struct Case {
        const char* layer;
        int order;
        bool clipped;
    } cases[] = {{"Default", 0, false}, {"Default", 1, true}, {"Default", 2, true},
                 {"Default", 3, false}, {"Front", 1, false}, {"Background", 1, false}};
    for (auto& c : cases) {
        SpriteRenderer* r = AddBig(SpriteMaskInteraction::VisibleInsideMask);
        r->sortingLayerName = c.layer;
        r->sortingOrder = c.order;
        // Outside the band the mask does not apply, and with no mask an inside renderer shows nothing.
        Image img = Frame();
        EXPECT_EQ(At(img, {0, 0}) == Red, c.clipped) << c.layer << " " << c.order;
        EXPECT_EQ(At(img, {1.2f, 0}), Black) << c.layer << " " << c.order;
        DestroyImmediate(r->gameObject());
    }
    m->SetBackSortingLayerID(0);
    EXPECT_EQ(m->backSortingLayerName, "Background");
}

TEST_F(Masks, OverlappingMasksShowTheUnionOnceWithoutDoubleBlending) {
    AddMask({-0.3f, 0});
    AddMask({0.3f, 0});
    SpriteRenderer* r = AddBig(SpriteMaskInteraction::VisibleInsideMask);
    r->color = {1, 1, 1, 0.5f};  // half see-through: drawn twice it would be brighter
    Image img = Frame();
    uint8_t single = At(img, {-0.7f, 0}).r, overlap = At(img, {0, 0}).r;
    EXPECT_NEAR(single, 128, 2);
    EXPECT_EQ(overlap, single);
    EXPECT_EQ(At(img, {0.7f, 0}).r, single);
    EXPECT_EQ(At(img, {1.0f, 0}), Black);

    r->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    img = Frame();
    EXPECT_EQ(At(img, {0, 0}), Black);
    EXPECT_EQ(At(img, {-0.7f, 0}), Black);
    EXPECT_NEAR(At(img, {1.0f, 0}).r, 128, 2);
    EXPECT_NEAR(At(img, {0, 0.7f}).r, 128, 2);
}

TEST_F(Masks, AMaskedPictureBeyondTheSoftwareRasterisersRangeDrawsWholeWithoutCracks) {
    Open(1280, 720);
    camera->orthographicSize = 3.6f;  // 100 pixels per unit
    // 1024 texels across over more than the whole screen: far past the fixed-point range of one
    // software triangle, and the mask's clipping cuts it into fans that share edges.
    auto tex = Texture::Create(1024, 1024);
    for (int y = 0; y < 1024; y++)
        for (int x = 0; x < 1024; x++) tex->SetPixel(x, y, x < 512 ? Color::green() : Color::blue());
    AddSprite("Huge", Sprite::Create(tex, {0, 0, 1024, 1024}, {0.5f, 0.5f}, 70), {0, 0})->maskInteraction =
        SpriteMaskInteraction::VisibleInsideMask;
    AddMask({0, 0})->sprite = SolidSprite(Color::white(), 1600, 1000);
    Image img = Frame();
    int wrong = 0;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            if (std::abs(x - 640) <= 2) continue;  // the seam between the halves
            Color32 p = PixelAt(img, x, y);
            bool ok = x < 640 ? (p.g == 255 && p.b == 0) : (p.b == 255 && p.g == 0);
            wrong += !ok;
        }
    EXPECT_EQ(wrong, 0);
}
