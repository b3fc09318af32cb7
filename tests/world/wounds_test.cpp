// Wounds on body parts: hits and blasts mark the part's breakable picture where they land.
#include "pictures/mesh_can_break.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "units/body_parts.h"
#include "world/blast.h"
#include "world_fixture.h"

namespace {

// Builds a small skin-coloured part with a collider, a sprite and a breakable picture, wounds it,
// then reads single pixels back to see where the damage landed. Direct hits go through TakeDmg and
// the blast through Blast::Apply, yet both are judged on the part's own cloned texture. The source
// texture is kept aside to show that wounds stay off it.
const Color32 Skin{230, 180, 140, 255};
const Color32 ClearPx{0, 0, 0, 0};

class WoundTest : public WorldTest {
protected:
    // A 40 x 40 pixel part at 100 pixels per unit (0.4 units wide) at `at`, with its picture.
    BodyParts* Part(Vector2 at, MeshMaterial surface = MeshMaterial::FLESH) {
        auto tex = Texture::Create(40, 40);
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 40; x++) tex->SetPixel32(x, y, Skin);
        template_ = tex;
        SceneObject* o = SceneObject::Create("Head");
        o->transform()->SetPosition({at.x, at.y, 0});
        // Half of the 0.4 unit width, so the circle just touches the middle of each picture edge.
        o->AddComponent<CircleCollider>()->SetRadius(0.2f);
        o->AddComponent<SpriteRenderer>()->sprite = Sprite::FromTexture(tex, 100);
        auto* m = o->AddComponent<MeshCanBreak>();
        m->meshMaterial = surface;
        auto* part = o->AddComponent<BodyParts>();
        return part;
    }
    // Needs a wound first: cloneTexture is null until then.
    static Color32 At(BodyParts* p, int x, int y) { return p->meshBreak->cloneTexture->GetPixel32(x, y); }
    std::shared_ptr<Texture> template_;
};

TEST_F(WoundTest, ACuttingHitMakesAHoleAndABluntOneBleeds) {
    BodyParts* part = Part({2, 3});
    ASSERT_TRUE(part->meshBreak);
    part->currentBodyPartsHP = 100;
    EXPECT_FALSE(part->meshBreak->cloneTexture) << "no copy before the first wound";

    // The hit is 0.05 units right of the centre, 5 pixels at 100 per unit, so column 20 + 5 = 25
    // on row 20.
    part->TakeDmg(5, {{2.05f, 3}}, nullptr, MeshMaterial::METAL, 3);
    EXPECT_EQ(At(part, 25, 20), ClearPx) << "a hole at the hit point";
    EXPECT_EQ(At(part, 10, 20), Skin);
    EXPECT_EQ(template_->GetPixel32(25, 20), Skin) << "the template's picture is untouched";

    // Offsets of -0.1 and +0.1 units move 10 pixels each way from (20, 20), giving (10, 30).
    part->TakeDmg(5, {{1.9f, 3.1f}}, nullptr, MeshMaterial::PLASTIC, 3);
    EXPECT_EQ(At(part, 10, 30), Color32(part->meshBreak->Minor)) << "plastic does not cut flesh: blood";
    EXPECT_NE(At(part, 10, 30), ClearPx);
    EXPECT_FLOAT_EQ(part->currentBodyPartsHP, 90);

    // Back from the pool: the template's picture again.
    part->meshBreak->OnSpawn();
    EXPECT_EQ(part->GetComponent<SpriteRenderer>()->sprite->texture, template_);
}

TEST_F(WoundTest, ABlastTearsTheSideFacingIt) {
    // Without gravity the part stays at the origin through the frame below, which the pixel
    // columns checked later rely on.
    Physics::SetGravity({0, 0});
    BodyParts* part = Part({0, 0});
    part->currentBodyPartsHP = 1000;
    Engine::Get().Frame(kFrame);
    Blast::Apply({.center = {1, 0, 0}, .range = 2, .falloffRange = 2, .damage = 10, .power = 0});
    ASSERT_TRUE(part->meshBreak->cloneTexture);
    EXPECT_EQ(At(part, 39, 20), ClearPx) << "the right edge, nearest the blast";
    EXPECT_EQ(At(part, 5, 20), Skin);
}

}  // namespace
