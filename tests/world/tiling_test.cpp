// A tiled picture that scrolls: the band slides back by its offset, one tile at most.
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "world/tiling_material_3d.h"
#include "world_fixture.h"

namespace {

TEST_F(WorldTest, AScrollingBandSlidesByItsOffsetAndWrapsEveryTile) {
    SceneObject* holder = SceneObject::Create("Clouds");
    // Starts away from the origin, so the slide has to be measured from the band's own place.
    SceneObject* band = SceneObject::Create("Band", holder->transform());
    band->transform()->SetLocalPosition({1, 2, 0});
    auto* mesh = band->AddComponent<SpriteRenderer>();
    // 400 x 100 pixels at 100 per unit: tiles of 4 x 1.
    mesh->sprite = Sprite::Create(Texture::Create(400, 100), {0, 0, 400, 100});
    mesh->drawMode = SpriteDrawMode::Tiled;
    auto* scroll = holder->AddComponent<TilingMaterial3D>();
    scroll->Mesh = mesh;
    scroll->Direction = {2, -0.5f};
    struct Step {
        // Frames add up from row to row: 30, 90, 110 and 135, or 0.5 s to 2.25 s.
        int frames;
        // The offset is Direction times the time and keeps growing, while the band moves back by
        // its remainder within one tile. At 2.25 s the x offset 4.5 leaves 0.5 of a 4 wide tile,
        // so x is 1 - 0.5. The y offset -1.125 leaves 0.875 of a 1 high tile, so y is 2 - 0.875.
        Vector2 offset, local;
    } steps[] = {{30, {1, -0.25f}, {0, 2.25f - 1}}, {60, {3, -0.75f}, {-2, 2.75f - 1}}, {20, {11 / 3.f, -11 / 12.f}, {1 - 11 / 3.f, 2 - 1 / 12.f}},
                 {25, {4.5f, -1.125f}, {0.5f, 2.125f - 1}}};
    for (const Step& s : steps) {
        Frames(s.frames, 1.0f / 60);
        EXPECT_NEAR(scroll->offset().x, s.offset.x, 1e-3);
        EXPECT_NEAR(scroll->offset().y, s.offset.y, 1e-3);
        Vector3 p = band->transform()->localPosition();
        EXPECT_NEAR(p.x, s.local.x, 1e-3) << "after " << s.offset.x;
        EXPECT_NEAR(p.y, s.local.y, 1e-3) << "after " << s.offset.y;
    }
}
}  // namespace
