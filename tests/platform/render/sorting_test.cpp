/*
 * Checks which renderer ends up on top and how many batches a frame takes. The tests build objects
 * through the RenderTest fixture and then look at a pixel, a sort key or the batch count. Drawing
 * goes by layer, then by order within the layer, then by creation. The batch test leans on that
 * same order to place particles between lines and so break up their shared batch.
 */
#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "render_fixture.h"

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenCreation) {
    // Two overlapping squares; the one drawn last shows where they overlap.
    struct Side {
        const char* layer;
        int order;
    };
    struct Case {
        const char* what;
        Side first, second;  // in creation order
        bool firstOnTop;
    } cases[] = {
        {"same layer and order: the later one", {"Default", 0}, {"Default", 0}, false},
        {"higher order wins", {"Default", 3}, {"Default", -1}, true},
        {"later layer beats a higher order", {"Front", 0}, {"Default", 50}, true},
        {"earlier layer loses to a lower order", {"Background", 10}, {"Default", -10}, false},
        {"an unknown layer sorts as Default", {"Nope", 1}, {"Default", 0}, true},
        {"an unknown layer is below Front", {"Nope", 9}, {"Front", 0}, false},
    };
    for (auto& c : cases) {
        // The centres are half a unit apart, so both squares cover the origin, the one point read
        // below.
        SpriteRenderer* a = AddSprite("A", SolidSprite(Color::red()), {-0.25f, 0});
        SpriteRenderer* b = AddSprite("B", SolidSprite(Color::green()), {0.25f, 0});
        a->sortingLayerName = c.first.layer;
        a->sortingOrder = c.first.order;
        b->sortingLayerName = c.second.layer;
        b->sortingOrder = c.second.order;
        Color32 want = c.firstOnTop ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255};
        EXPECT_EQ(At(Frame(), {0, 0}), want) << c.what;
        // Both squares go before the next case, or they would still be drawn over the origin and
        // decide its colour.
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b->gameObject());
    }
}

TEST_F(RenderTest, SortingLayerIdFollowsTheProjectOrder) {
    SpriteRenderer* r = AddSprite("S", SolidSprite(Color::red()), {0, 0});
    EXPECT_EQ(r->sortingLayerID(), 1);  // Background, Default, Front
    r->SetSortingLayerID(2);
    EXPECT_EQ(r->sortingLayerName, "Front");
    EXPECT_EQ(r->sortingLayerID(), 2);
    // Keys order as drawing does: layer, then order, then creation.
    SpriteRenderer* later = AddSprite("T", SolidSprite(Color::red()), {0, 0});
    // With both in Front at order 0, only creation separates the keys; raising r to order 1 then
    // outweighs its earlier creation.
    later->sortingLayerName = "Front";
    EXPECT_LT(r->sortKey(), later->sortKey());
    r->sortingOrder = 1;
    EXPECT_LT(later->sortKey(), r->sortKey());
}

TEST_F(RenderTest, TrianglesOfOneTextureShareABatchAndPicturesBlitOnTheSoftwareTarget) {
    // Lines share "no texture": in draw order they go out together until something else comes
    // between them. Each particle is an upright picture, which the software target blits.
    auto batches = [&](bool interleave) {
        std::vector<SceneObject*> made;
        for (int i = 0; i < 10; i++) {
            SceneObject* o = SceneObject::Create("Thing");
            made.push_back(o);
            float x = -1.5f + 0.3f * float(i);
            if (interleave && i % 2) {
                auto* p = o->AddComponent<ParticleSystem>();
                p->sortingOrder = i;
                p->transform()->SetPosition({x, 0});
                p->Emit(3);
            } else {
                auto* l = o->AddComponent<LineRenderer>();
                l->sortingOrder = i;
                l->positions = {{x, -0.5f, 0}, {x, 0.5f, 0}};
            }
        }
        Frame();
        for (auto* o : made) DestroyImmediate(o);
        // The count is read after the objects are gone and still describes the frame drawn before
        // that.
        return Draw::BatchCount();
    };
    ASSERT_TRUE(Renderer::Get().software());
    EXPECT_EQ(batches(false), 1);
    // Odd i makes five particle systems and even i five lines. Particles part each line from the
    // next, so the lines make 5 batches, and the 3 pictures of each system count singly: 5 + 15 =
    // 20.
    EXPECT_EQ(batches(true), 5 + 5 * 3);
}
