/*
 * Checks the components that live on pooled objects: a timer that ends an object's use, a trail
 * cleared on return, and sprites and masks that take their sorting orders from each other or from
 * a shared counter. Most cases build a small template from JSON, spawn it through the pools and
 * step frames of 0.02 seconds, then read the component's state. Where it matters, the same
 * component is also tried on objects made without a pool. The mask tests share a static counter,
 * which has to be reset before each of them.
 */
#include <gtest/gtest.h>

#include "pools/destroy_self_timer.h"
#include "pools/match_sorting_parent.h"
#include "pools/trail_clear_with_pool.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "pools/sprite_mask_range_fixer.h"
#include "support/pool_probe.h"

namespace {
using PoolAwareTest = PoolWorld;

// At 0.02 seconds a frame, 0.05 runs down as 0.03, 0.01, -0.01, so the third frame ends the use.
// That is the 3 expected in the tests below.
const Json kPuff = Json::parse(R"({"name": "Puff", "components": [{"type": "DestroySelfTimer", "timer": 0.05}]})");

class TimerTest : public PoolAwareTest {
protected:
    // Frames (0.02 s each) until the object is switched off or gone, at most 20.
    int Run(const Ref<SceneObject>& o) {
        int n = 0;
        // The reference is tested first because an object outside the pools is destroyed, not
        // switched off. The cap makes a timer that never fires return 20 and fail the comparison,
        // where an open loop would hang.
        while (o && o->activeSelf() && n < 20) {
            Frames(1);
            n++;
        }
        return n;
    }
};

TEST_F(TimerTest, EveryUseOfAPooledInstanceEndsAfterTheTimer) {
    auto puff = Make(kPuff);
    Ref<SceneObject> o(pools->Spawn(puff, {}, nullptr));
    EXPECT_EQ(Run(o), 3);
    ASSERT_TRUE(o) << "taken back, not destroyed";
    EXPECT_EQ(pools->FindPool(puff.get())->pooledInstances.back().Get(), o.Get());
    // The same instance must come back, or the second run would only show that a new object's
    // timer works, not that a spawn restarts a used one.
    ASSERT_EQ(pools->Spawn(puff, {}, nullptr), o.Get());
    EXPECT_EQ(Run(o), 3) << "the second use counts again";
}

TEST_F(TimerTest, AnInstanceOutsideThePoolsIsDestroyedAfterTheTimer) {
    Ref<SceneObject> o(Make(kPuff)->Instantiate());
    EXPECT_EQ(Run(o), 3);
    EXPECT_FALSE(o);
}

TEST_F(TimerTest, SettingTheTimerRestartsTheCount) {
    auto puff = Make(kPuff);
    Ref<SceneObject> o(pools->Spawn(puff, {}, nullptr));
    // Two frames use up 0.04 of the 0.05, so without a restart a single further frame would end
    // it. Three more frames show that the full time was set again.
    Frames(2);
    o->GetComponent<DestroySelfTimer>()->SetTimer(0.05f);
    EXPECT_EQ(Run(o), 3);
}

TEST_F(TimerTest, ADespawnedTimerStopsCounting) {
    auto puff = Make(kPuff);
    SceneObject* o = pools->Spawn(puff, {}, nullptr);
    auto* t = o->GetComponent<DestroySelfTimer>();
    Frames(1);
    pools->Kill(o);
    EXPECT_FALSE(t->isEnable);
    // One frame took 0.02 from 0.05. The rest is left as it stood when the object was taken back.
    EXPECT_FLOAT_EQ(t->remaining, 0.03f);
}
}  // namespace

namespace {
using TrailTest = PoolWorld;

TEST_F(TrailTest, ATakenBackInstanceForgetsItsTrail) {
    struct Case {
        const char* what;
        const char* json;
        const char* trailAt;  // path of the object with the trail, "" for the root
    };
    const Case cases[] = {
        {"its own trail, found when made",
         R"({"name": "Shot", "components": [{"type": "TrailRenderer"}, {"type": "TrailClearWithPool"}]})", ""},
        {"an authored trail on a child",
         R"({"name": "Shot", "components": [{"type": "TrailClearWithPool", "trail": "@Tail"}],
             "children": [{"name": "Tail", "components": [{"type": "TrailRenderer"}]}]})", "Tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shot = Make(Json::parse(c.json));
        SceneObject* o = pools->Spawn(shot, {}, nullptr);
        // An empty path stands for the root, so its first character is the terminating zero and
        // the spawned object itself is used.
        SceneObject* holder = *c.trailAt ? o->transform()->Find(c.trailAt)->gameObject() : o;
        auto* trail = holder->GetComponent<TrailRenderer>();
        ASSERT_NE(trail, nullptr);
        // The first case names no trail, so the component has to find the one beside it; the
        // second must resolve the authored "@Tail" to the child's renderer.
        EXPECT_EQ(o->GetComponent<TrailClearWithPool>()->trail.Get(), trail);
        for (int i = 1; i <= 5; i++) {
            o->transform()->SetPosition({float(i), 0, 0});
            Frames(1);
        }
        // Without this the zero after Kill would prove nothing, as a trail that never gained
        // points also counts zero.
        ASSERT_GT(trail->positionCount(), 1);
        pools->Kill(o);
        EXPECT_EQ(trail->positionCount(), 0);
    }
}

class SortingTest : public PoolWorld {
protected:
    // A masked picture drawing at order 7 on "Units".
    Transform* MaskedPicture() {
        SceneObject* p = SceneObject::Create("Picture");
        auto* r = p->AddComponent<SpriteRenderer>();
        r->sortingLayerName = "Units";
        r->sortingOrder = 7;
        // No SpriteMask is added, and without one the fixer takes no band, so the picture keeps
        // order 7 even when a frame runs. The tests count on it: 7 + 1 = 8.
        p->AddComponent<SpriteMaskRangeFixer>()->renderer.Reset(r);
        return p->transform();
    }
    static SpriteRenderer* Sprite(SceneObject* o) { return o->transform()->Find("Badge")->gameObject()->GetComponent<SpriteRenderer>(); }
    // The template's root carries the matching component and points it at the SpriteRenderer on
    // the Badge child, which is authored at order 2. An unchanged 2 therefore means that no
    // matching took place.
    std::shared_ptr<Template> Badge(bool isAwake) {
        return Make(Json::parse(std::string(R"({"name": "Mark", "components": [{"type": "MatchSortingParent", "sprite": "@Badge:SpriteRenderer", "isAwake": )") +
                                (isAwake ? "true" : "false") +
                                R"(}], "children": [{"name": "Badge", "components": [{"type": "SpriteRenderer", "sortingOrder": 2}]}]})"));
    }
};

TEST_F(SortingTest, ASpawnedSpriteDrawsJustAboveTheMaskedPictureItSitsOn) {
    Transform* picture = MaskedPicture();
    SceneObject* o = pools->Spawn(Badge(false), {}, picture);
    EXPECT_EQ(Sprite(o)->sortingLayerName, "Units");
    EXPECT_EQ(Sprite(o)->sortingOrder, 8);
    SceneObject* loose = pools->Spawn(Badge(false), {}, nullptr);
    EXPECT_EQ(Sprite(loose)->sortingLayerName, "Default") << "no picture below: left as authored";
    EXPECT_EQ(Sprite(loose)->sortingOrder, 2);
}

TEST_F(SortingTest, APlacedSpriteMatchesWhenItStartsOnlyIfAskedTo) {
    Transform* picture = MaskedPicture();
    for (bool isAwake : {true, false}) {
        SCOPED_TRACE(isAwake);
        // Instantiate goes past the pools, so no spawn call arrives and only the component's own
        // start can match the order.
        SceneObject* o = Badge(isAwake)->Instantiate(picture);
        Frames(1);
        EXPECT_EQ(Sprite(o)->sortingOrder, isAwake ? 8 : 2);
    }
}
}  // namespace

namespace {
class MaskBandTest : public PoolWorld {
protected:
    void SetUp() override {
        PoolWorld::SetUp();
        // The counter is static and outlives the world, so bands taken by an earlier test would
        // shift every order expected here.
        SpriteMaskRangeFixer::index = 0;
    }
    // A masked body part with its clothes on "Units"; it takes its band at its first frame.
    struct Part {
        SpriteRenderer *body, *clothes;
        SpriteMask* mask;
    };
    Part MaskedPart(bool withMask = true) {
        SceneObject* p = SceneObject::Create("Part");
        Part part{p->AddComponent<SpriteRenderer>(), SceneObject::Create("Clothes", p->transform())->AddComponent<SpriteRenderer>(),
                  withMask ? p->AddComponent<SpriteMask>() : nullptr};
        part.body->sortingLayerName = "Units";
        part.body->sprite = Sprites::Load("UI/Game/Gift");
        // Only the clothes are handed over. The body's order changes all the same, so the fixer
        // finds the renderer on its own object.
        p->AddComponent<SpriteMaskRangeFixer>()->rendererClothes.Reset(part.clothes);
        return part;
    }
};

TEST_F(MaskBandTest, EachMaskedSpriteTakesTheNextBandOfThreeOrders) {
    Part a = MaskedPart(), b = MaskedPart();
    Frames(1);
    // The first part gets mask range 1 to 3 with the body at 2 and the clothes at 3; the second
    // gets 4 to 6 with 5 and 6. The ranges do not overlap, so one part's mask leaves the other's
    // sprites alone.
    for (auto [part, band] : {std::pair{a, 3}, std::pair{b, 6}}) {
        SCOPED_TRACE(band);
        EXPECT_EQ(part.body->sortingOrder, band - 1);
        EXPECT_EQ(part.clothes->sortingOrder, band);
        EXPECT_EQ(part.clothes->sortingLayerName, "Units");
        EXPECT_EQ(part.mask->sprite, part.body->sprite) << "the mask shows the sprite's shape";
        EXPECT_TRUE(part.mask->isCustomRangeActive);
        EXPECT_EQ(part.mask->backSortingLayerName, "Units");
        EXPECT_EQ(part.mask->frontSortingLayerName, "Units");
        EXPECT_EQ(part.mask->backSortingOrder, band - 2);
        EXPECT_EQ(part.mask->frontSortingOrder, band);
    }
    // Without a mask nothing is taken.
    Part bare = MaskedPart(false);
    Frames(1);
    EXPECT_EQ(bare.body->sortingOrder, 0);
    EXPECT_EQ(SpriteMaskRangeFixer::index, 6);
}

TEST_F(MaskBandTest, TheBandCounterStartsAgainAfter334MaskedSprites) {
    // All of them take their bands in the same frame: 333 * 3 = 999. The next one gets band 1002,
    // so its body draws at 1001, and the counter then returns to 0.
    for (int i = 0; i < 333; i++) MaskedPart();
    Frames(1);
    EXPECT_EQ(SpriteMaskRangeFixer::index, 999);
    Part last = MaskedPart();
    Frames(1);
    EXPECT_EQ(last.body->sortingOrder, 1001);
    EXPECT_EQ(SpriteMaskRangeFixer::index, 0);
    Part next = MaskedPart();
    Frames(1);
    EXPECT_EQ(next.body->sortingOrder, 2) << "the first band again";
}
}  // namespace
