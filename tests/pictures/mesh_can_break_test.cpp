/*
 * Drives the breakable picture surface with small pictures made in memory, then reads back its
 * pixels, its pixel registry, its sprite and the collider outline. Most tests build a surface
 * through the fixture, which hands the picture to InitMod; edits such as holes, tints and clearing
 * then act on the surface's own copy. World points are turned into pixels before painting, so the
 * mapping tests underlie the hole and blood tests. Edits show at once, while the automatic
 * collider and the removal of a second manager need engine frames. The engine is shared and is
 * reset around each test.
 */
#include <gtest/gtest.h>

#include "pictures/auto_update_polygon_collider.h"
#include "pictures/break_mesh_manager.h"
#include "pictures/mesh_can_break.h"
#include "platform/base/random.h"
#include "platform/physics/colliders.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"

namespace {
const Color32 Red{255, 0, 0, 255};
const Color32 ClearPx{0, 0, 0, 0};

// w x h pixels; the left `clearColumns` columns transparent, the rest red.
std::shared_ptr<Texture> Picture(int w, int h, int clearColumns = 0) {
    // Columns left of clearColumns are never written, so this relies on a new texture starting out
    // transparent. With 64, 64, 32 it leaves 32 * 64 = 2048 red pixels.
    auto t = Texture::Create(w, h);
    for (int y = 0; y < h; y++)
        for (int x = clearColumns; x < w; x++) t->SetPixel32(x, y, Red);
    return t;
}

class Pictures : public ::testing::Test {
protected:
    // Surfaces left from another test could otherwise be found by this one, for instance by the
    // break manager when it looks for its ground.
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }

    // A surface showing `picture` as a photo (whole, centred, 50 pixels per unit).
    MeshCanBreak* Surface(std::shared_ptr<Texture> picture, Vector3 pos = {}, SceneObject** out = nullptr) {
        SceneObject* o = SceneObject::Create("Part");
        o->transform()->SetPosition(pos);
        // The renderer and the mask go on before the surface, so that both are there when InitMod
        // gives them the new sprite.
        o->AddComponent<SpriteRenderer>();
        o->AddComponent<SpriteMask>();
        auto* m = o->AddComponent<MeshCanBreak>();
        // Only this pointer is moved from; a caller that keeps its own can still inspect the
        // source picture, as TheCopyIsPrivate does.
        m->InitMod(std::move(picture));
        if (out) *out = o;
        return m;
    }
};

TEST_F(Pictures, BeginRegistersOpaquePixelsAndBuildsTheSpriteAtItsScale) {
    MeshCanBreak* m = Surface(Picture(64, 64, 32));
    EXPECT_EQ(m->keysVer2.size(), 2048u);
    EXPECT_EQ(m->widthPixel, 64);
    EXPECT_EQ(m->heightPixel, 64);
    // 64 pixels at 50 per unit are 1.28 units.
    EXPECT_FLOAT_EQ(m->widthWorld, 1.28f);
    ASSERT_TRUE(m->sr->sprite);
    EXPECT_FLOAT_EQ(m->sr->sprite->size().x, 1.28f);
    EXPECT_EQ(m->mask->sprite, m->sr->sprite);
    EXPECT_FALSE(m->IsAllPixelClear());

    // A second picture of another size: sizes are read again, the registry starts over.
    m->pixelPerSize = 100;
    m->InitMod(Picture(20, 10));
    // 20 * 10 keys and none of the 2048 from before. Old keys left in place would lie outside the
    // smaller picture.
    EXPECT_EQ(m->keysVer2.size(), 200u);
    EXPECT_EQ(m->widthPixel, 20);
    EXPECT_EQ(m->heightPixel, 10);
    EXPECT_FLOAT_EQ(m->widthWorld, 0.2f);
}

TEST_F(Pictures, TheCopyIsPrivate) {
    auto shared = Picture(8, 8);
    MeshCanBreak* a = Surface(shared);
    MeshCanBreak* b = Surface(shared);
    // The clear must reach neither the other surface nor the source, though both surfaces were
    // made from the same texture.
    a->ClearSquare({4, 4}, 2);
    EXPECT_EQ(a->cloneTexture->GetPixel32(4, 4), ClearPx);
    EXPECT_EQ(b->cloneTexture->GetPixel32(4, 4), Red);
    EXPECT_EQ(shared->GetPixel32(4, 4), Red);
}

TEST_F(Pictures, TheTemplatePictureKeepsItsRectanglePivotAndScale) {
    // A 16 x 8 sheet whose right half is the part's picture.
    auto sheet = Picture(16, 8);
    // The blue column marks the sheet's right edge. It is column 15 of the sheet, and so column 15
    // - 8 = 7 of a copy that starts at the sprite's rectangle.
    for (int y = 0; y < 8; y++) sheet->SetPixel32(15, y, Color32{0, 0, 255, 255});
    SceneObject* o = SceneObject::Create("Part");
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(sheet, {8, 0, 8, 8}, {0, 0}, 32);
    auto* m = o->AddComponent<MeshCanBreak>();
    // Begin is called directly and no picture is passed in, so the surface has to take the one
    // already on the renderer.
    m->Begin();
    EXPECT_EQ(m->widthPixel, 8);
    EXPECT_EQ(m->cloneTexture->GetPixel32(7, 0), (Color32{0, 0, 255, 255}));
    EXPECT_FLOAT_EQ(sr->sprite->pixelsPerUnit, 32);
    EXPECT_EQ(sr->sprite->pivot, (Vector2{0, 0}));
    // 8 pixels at the sprite's own 32 per unit; the 50 used for photos would give 0.16.
    EXPECT_FLOAT_EQ(m->widthWorld, 0.25f);
    EXPECT_NE(sr->sprite->texture, sheet);
}

TEST_F(Pictures, World2PixelGoesThroughTheWholeTransform) {
    SceneObject* o = nullptr;
    MeshCanBreak* m = Surface(Picture(64, 64), {3, -2, 0}, &o);
    EXPECT_EQ(m->World2Pixel({3, -2}), (Vector2Int{32, 32}));
    // 0.2 * 50 = 10 pixels right and 0.1 * 50 = 5 up from the centre pixel (32, 32).
    EXPECT_EQ(m->World2Pixel({3 + 0.2f, -2 + 0.1f}), (Vector2Int{42, 37}));

    // Turned a quarter anticlockwise: world up is the picture's +x, world right its -y; scaled
    // twice: a world unit is 25 pixels.
    o->transform()->SetLocalEulerAngles({0, 0, 90});
    o->transform()->SetLocalScale({2, 2, 1});
    // 0.4 units at 25 pixels each are 10 pixels, here along the picture's x; the next line takes
    // them off its y.
    EXPECT_EQ(m->World2Pixel({3, -2 + 0.4f}), (Vector2Int{42, 32}));
    EXPECT_EQ(m->World2Pixel({3 + 0.4f, -2}), (Vector2Int{32, 22}));
    // Mirrored by the renderer: world right is the picture's left.
    o->transform()->SetLocalEulerAngles({0, 0, 0});
    o->transform()->SetLocalScale({1, 1, 1});
    // The flip belongs to the renderer and not to the transform, so the mapping has to apply it
    // separately: 32 - 10 = 22.
    m->sr->flipX = true;
    EXPECT_EQ(m->World2Pixel({3 + 0.2f, -2}), (Vector2Int{22, 32}));

    // Pixel2World is the inverse, whatever the pose.
    o->transform()->SetLocalEulerAngles({0, 180, 30});
    // A half turn about y mirrors the picture, and the uneven scale would expose a rotation and a
    // scale undone in the wrong order.
    o->transform()->SetLocalScale({1.5f, 0.5f, 1});
    for (Vector2Int p : {Vector2Int{0, 0}, Vector2Int{63, 0}, Vector2Int{10, 50}, Vector2Int{32, 32}})
        EXPECT_EQ(m->World2Pixel(m->Pixel2World(p)), p);
}

TEST_F(Pictures, World2PixelRoundsHalvesToEven) {
    MeshCanBreak* m = Surface(Picture(64, 64));
    // 0.01 units = half a pixel: 32.5 rounds to 32, 33.5 to 34.
    EXPECT_EQ(m->World2Pixel({0.01f, 0}).x, 32);
    // The pair is needed: rounding halves up would give 33 for the first point, and rounding them
    // down would give 33 for this one.
    EXPECT_EQ(m->World2Pixel({0.03f, 0}).x, 34);
}

TEST_F(Pictures, SquareClearAtTheCornerClearsOnlyTheCornerSquare) {
    MeshCanBreak* m = Surface(Picture(64, 64));
    // The square runs from centre - 3 up to but not including centre + 3. Around 0 that is -3 to
    // 2, of which 0 to 2 lie in the picture, so 3 * 3 = 9 pixels go.
    m->ClearSquare({0, 0}, 3);
    int cleared = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            if (m->cloneTexture->GetPixel32(x, y) == ClearPx) {
                cleared++;
                EXPECT_TRUE(x < 3 && y < 3) << x << "," << y;
                // A cleared pixel keeps its key and takes the clear colour, so registry and
                // texture have to change together.
                EXPECT_EQ((m->keysVer2.at({x, y})), ClearPx);
            }
    EXPECT_EQ(cleared, 9);
}

TEST_F(Pictures, TintingTwiceSwapsTheWoundColours) {
    MeshCanBreak* m = Surface(Picture(32, 32));
    // The wound colours are converted once, since pixels are stored and compared as Color32.
    const Color32 minor(m->Minor), major(m->Major);
    m->TintDisc({16, 16}, 4);
    std::vector<Color32> first = m->cloneTexture->GetPixels32();
    int tinted = 0;
    for (Color32 c : first) {
        // A pixel visited twice in one call would already have gone on from minor to major.
        EXPECT_TRUE(c == Red || c == minor) << "every pixel is tinted once";
        tinted += c == minor;
    }
    // A disc of radius 4 has an area of about 50 pixels; the looser bound leaves the exact shape
    // of the edge open.
    EXPECT_GT(tinted, 40);
    m->TintDisc({16, 16}, 4);
    std::vector<Color32> second = m->cloneTexture->GetPixels32();
    for (size_t i = 0; i < first.size(); i++) {
        if (first[i] == minor) EXPECT_EQ(second[i], major);
        else EXPECT_EQ(second[i], first[i]);
    }
    // A third tint turns major back into minor, so the colours alternate and the first picture
    // returns.
    m->TintDisc({16, 16}, 4);
    EXPECT_EQ(m->cloneTexture->GetPixels32(), first);
}

TEST_F(Pictures, TintsSkipPixelsOutsideThePicture) {
    // The wrap mode would fold an outside pixel onto the edge and tint it a second time.
    MeshCanBreak* m = Surface(Picture(16, 16));
    m->TintDisc({0, 8}, 3);
    // Pixels -3 to -1 of this row lie outside. Folded onto x = 0 they would add three tints to its
    // own, and the fourth tint ends on major.
    EXPECT_EQ(m->cloneTexture->GetPixel32(0, 8), Color32(m->Minor));
    // Exactly 3 pixels from the centre, so the rim belongs to the disc; the next check, 4 away, is
    // outside it.
    EXPECT_EQ(m->cloneTexture->GetPixel32(0, 11), Color32(m->Minor));
    EXPECT_EQ(m->cloneTexture->GetPixel32(4, 8), Red);
}

TEST_F(Pictures, HolesClearTheSquareAndTintItsRimUntilNothingIsLeft) {
    MeshCanBreak* m = Surface(Picture(20, 20));
    // Size 2 around 10 clears 8 to 11 on both axes, which makes 12 the first pixel of the tinted
    // rim.
    m->MakeAHole(m->Pixel2World({10, 10}), 2);
    EXPECT_EQ(m->cloneTexture->GetPixel32(10, 10), ClearPx);
    EXPECT_EQ(m->cloneTexture->GetPixel32(8, 8), ClearPx);
    EXPECT_EQ(m->cloneTexture->GetPixel32(12, 10), Color32(m->Minor));
    EXPECT_EQ(m->cloneTexture->GetPixel32(10, 15), Red);

    // Blood: 0.1 world units on a 20-pixel picture 0.4 units wide is a 5-pixel radius.
    m->MakeABlood(m->Pixel2World({3, 16}), 0.1f);
    EXPECT_EQ(m->cloneTexture->GetPixel32(3, 16), Color32(m->Minor));
    EXPECT_EQ(m->cloneTexture->GetPixel32(8, 16), Color32(m->Minor));
    EXPECT_EQ(m->cloneTexture->GetPixel32(9, 16), Red);

    // The square spans -10 to 29 and so covers the whole 20 x 20 picture.
    m->ClearSquare({10, 10}, 20);
    EXPECT_TRUE(m->IsAllPixelClear());
    auto before = m->cloneTexture->GetPixels32();
    // Painting a rim here would put colour back on a picture that counts as fully cleared.
    m->MakeAHole(m->Pixel2World({10, 10}), 3);
    EXPECT_EQ(m->cloneTexture->GetPixels32(), before);
}

TEST_F(Pictures, ACircleCutsAHoleOfItsOwnRadius) {
    MeshCanBreak* m = Surface(Picture(64, 64));
    SceneObject* o = SceneObject::Create("Shot");
    auto* c = o->AddComponent<CircleCollider>();
    c->SetRadius(0.1f);  // 5 pixels at 50 per unit
    o->transform()->SetPosition({0, 0, 0});
    m->MakeAHole(*c);
    EXPECT_EQ(m->cloneTexture->GetPixel32(27, 32), ClearPx);
    // The corner (36, 36) is about 5.7 pixels from the centre (32, 32), beyond the radius of 5,
    // yet it is cleared: the hole is the square 27 to 36.
    EXPECT_EQ(m->cloneTexture->GetPixel32(36, 36), ClearPx);
    EXPECT_EQ(m->cloneTexture->GetPixel32(26, 32), Red);
    // The hole made from a point and a radius tints the pixel in this position, but the one made
    // from a collider leaves it red.
    EXPECT_EQ(m->cloneTexture->GetPixel32(37, 32), Red);
}

TEST_F(Pictures, DissolveRepaintsWhatIsLeftThenFallsApart) {
    // A fixed seed makes the random holes, and with them the number of steps, the same on each
    // run.
    Random::InitState(7);
    MeshCanBreak* m = Surface(Picture(12, 12, 6));
    const Color32 ash{40, 40, 40, 255};
    // Clears pixels 8 and 9 on both axes, inside the red half, to give the loop a hole that
    // repainting must not fill.
    m->ClearSquare({9, 9}, 1);
    int steps = 0;
    // The step limit ends the test with a failure below if the picture never empties.
    while (!m->IsAllPixelClear() && steps < 500) {
        m->MakeRandomHole(Color(ash));
        steps++;
        for (int y = 0; y < 12; y++)
            for (int x = 0; x < 6; x++) ASSERT_EQ(m->cloneTexture->GetPixel32(x, y), ClearPx) << "outside the picture";
        ASSERT_EQ(m->cloneTexture->GetPixel32(9, 9), ClearPx) << "a cleared pixel came back";
    }
    EXPECT_TRUE(m->IsAllPixelClear());
    EXPECT_TRUE(m->isRandoming);
    // The call that empties the picture leaves isRandoming set. Only the next one, finding nothing
    // left, ends the dissolve and asks for a new collider, which the following frame deals with.
    m->MakeRandomHole(Color(ash));
    EXPECT_FALSE(m->isRandoming);
    EXPECT_TRUE(m->isUpdateCol);
    Engine::Get().Frame(0.02f);
    EXPECT_FALSE(m->isUpdateCol);
}

TEST_F(Pictures, MaterialsAndWoundColours) {
    MeshCanBreak* m = Surface(Picture(4, 4));
    m->meshMaterial = MeshMaterial::FLESH;
    EXPECT_FALSE(m->IsContainMeshMaterial(MeshMaterial::PLASTIC));
    EXPECT_TRUE(m->IsContainMeshMaterial(MeshMaterial::FLESH));
    EXPECT_TRUE(m->IsContainMeshMaterial(MeshMaterial::METAL));
    // An untinted colour becomes minor and minor becomes major, the step that TintDisc applies to
    // each pixel.
    EXPECT_EQ(m->GetColorMeterial(Color32(m->Minor)), Color32(m->Major));
    EXPECT_EQ(m->GetColorMeterial(Red), Color32(m->Minor));
}

TEST_F(Pictures, TheColliderFollowsTheOpaquePartOfThePicture) {
    SceneObject* o = nullptr;
    MeshCanBreak* m = Surface(Picture(64, 64, 32), {}, &o);
    auto* poly = o->AddComponent<PolygonCollider>();
    // The collider is added after the surface was set up, so the reference is filled in by hand
    // before the outline is asked for.
    m->polygonCollider.Reset(poly);
    m->UpdateColliderVertices();
    ASSERT_EQ(poly->pathCount(), 1);
    const auto& path = poly->GetPath(0);
    ASSERT_EQ(path.size(), 4u) << "a rectangle simplifies to its corners";
    float minX = 9, maxX = -9;
    for (Vector2 p : path) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    EXPECT_FLOAT_EQ(minX, 0);
    // The red columns start at the picture's centre, x = 0, and are 32 pixels wide: 32 / 50 =
    // 0.64.
    EXPECT_FLOAT_EQ(maxX, 0.64f);

    // A hole through the middle leaves two halves: the larger one is kept.
    m->ClearSquare({40, 32}, 40);
    for (int y = 0; y < 64; y++) m->cloneTexture->SetPixel32(40, y, ClearPx);
    m->UpdateColliderVertices();
    ASSERT_EQ(poly->pathCount(), 1);
}

TEST_F(Pictures, AutoColliderNeedsARendererAndACollider) {
    SceneObject* o = SceneObject::Create("Crate");
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::FromTexture(Picture(10, 20), 10);
    auto* poly = o->AddComponent<PolygonCollider>();
    o->AddComponent<AutoUpdatePolygonCollider>();
    // Nothing calls the update here, so the outline has to come from the component's own work
    // during the frame.
    Engine::Get().Frame(0.02f);
    ASSERT_EQ(poly->pathCount(), 1);
    EXPECT_EQ(poly->GetPath(0).size(), 4u);

    // Drawn by a child placed half a unit up: the outline moves with it into the collider's space.
    SceneObject* piece = SceneObject::Create("Roof");
    auto* roofCollider = piece->AddComponent<PolygonCollider>();
    SceneObject* visual = SceneObject::Create("Visual", piece->transform());
    visual->transform()->SetLocalPosition({0, 0.5f, 0});
    auto* roofPicture = visual->AddComponent<SpriteRenderer>();
    roofPicture->sprite = Sprite::FromTexture(Picture(10, 10), 10);
    auto* roofAuto = piece->AddComponent<AutoUpdatePolygonCollider>();
    // The renderer sits on a child and not beside the component, so it has to be assigned.
    roofAuto->spriteRenderer.Reset(roofPicture);
    Engine::Get().Frame(0.02f);
    ASSERT_EQ(roofCollider->pathCount(), 1);
    float top = -9;
    for (Vector2 p : roofCollider->GetPath(0)) top = std::max(top, p.y);
    // 10 pixels at 10 per unit, centred, reach 0.5 above the child, and the child sits 0.5 up.
    EXPECT_FLOAT_EQ(top, 1.0f);

    SceneObject* bare = SceneObject::Create("Bare");
    auto* a = bare->AddComponent<AutoUpdatePolygonCollider>();
    Engine::Get().Frame(0.02f);
    // With neither renderer nor collider the frame must pass quietly, and a direct call reports
    // that nothing was updated.
    EXPECT_FALSE(a->UpdateColliderVertices());
}

TEST_F(Pictures, OneBreakManagerRemembersTheFirstSurface) {
    MeshCanBreak* ground = Surface(Picture(4, 4));
    // A second surface is present so that taking the first one is a real choice.
    Surface(Picture(4, 4));
    SceneObject* a = SceneObject::Create("A");
    auto* first = a->AddComponent<BreakMeshManager>();
    // Read before a frame has run, so the manager must find its surface as it is added.
    EXPECT_EQ(first->groundScript.Get(), ground);
    // Held by a Ref, which turns false once the object is destroyed; a plain pointer would be left
    // dangling and could not be tested.
    Ref<SceneObject> b = SceneObject::Create("B");
    b->AddComponent<BreakMeshManager>();
    Engine::Get().Frame(0.02f);
    Engine::Get().Frame(0.02f);
    EXPECT_EQ(BreakMeshManager::singleton, first);
    EXPECT_FALSE(b) << "the second manager's object is removed";
}
}  // namespace
