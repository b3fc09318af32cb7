// The hand (grab, throw, pan, select; held units go limp) and redo (what undo took comes back at
// the same place, in reverse order, until a new spawn).
#include "touch/touch_world.h"

#include "items/item_hooks.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "units/balance.h"
#include "units/unit.h"

namespace {
using R = TouchManager::SpawnResult;

class HandWorld : public TouchWorld {
protected:
    // A crate resting in the air (no gravity), where the hand can find it.
    RigidBody* Crate(Vector2 at) {
        SceneObject* o = Template::Load("Crate")->Instantiate({at.x, at.y, 0}, 0);
        auto* rb = o->GetComponent<RigidBody>();
        rb->SetGravityScale(0);
        Run(2);
        return rb;
    }
};

TEST_F(HandWorld, AGrabbedBodyFollowsTheFingerAndFliesOffWithItsSpeed) {
    Select("Gun", TabType::MILITARY);
    tm->SetHand(true);
    RigidBody* crate = Crate({-2, 0});
    Input::Script::Drag(Screen({-2, 0}), Screen({2, 1}), 0.2f);
    Run(6);
    EXPECT_EQ(tm->Hand().mode(), HandTool::Mode::Grab);
    EXPECT_EQ(tm->Hand().Held(), crate);
    EXPECT_TRUE(crate->GetComponent<TargetJoint>());
    Play();
    EXPECT_EQ(tm->Hand().mode(), HandTool::Mode::Idle);
    EXPECT_FALSE(crate->GetComponent<TargetJoint>()) << "let go";
    EXPECT_GT(crate->position().x, -1) << "it followed the finger";
    EXPECT_GT(crate->velocity().x, 5) << "thrown the way the finger went";
    EXPECT_LE(crate->velocity().Magnitude(), HandTool::MaxThrowSpeed + 1e-3f);
    EXPECT_EQ(Count("Gun"), 0) << "the hand spawns nothing";
}

TEST_F(HandWorld, EmptyGroundPansTheCameraWithTheFinger) {
    tm->SetHand(true);
    Vector3 before = cam->transform()->position();
    Input::Script::Drag({400, 300}, {200, 300}, 0.2f);
    Play();
    // The ground under the finger stays under it: a drag to the left shows more of the right.
    EXPECT_NEAR(cam->transform()->position().x - before.x, 200 / (600 / (2 * cam->orthographicSize)), 0.3);
    EXPECT_NEAR(cam->transform()->position().y, before.y, 1e-3);
}

TEST_F(HandWorld, ATapSelectsAndHighlightsAndATapOnNothingLetsGo) {
    tm->SetHand(true);
    RigidBody* crate = Crate({1, 1});
    auto* look = crate->gameObject()->AddComponent<SpriteRenderer>();
    std::vector<SceneObject*> heard;
    tm->Hand().OnSelectionChanged.AddListener([&](SceneObject* o) { heard.push_back(o); });
    TapWorld({1, 1});
    EXPECT_EQ(tm->Hand().Selected(), crate->gameObject());
    EXPECT_NE(look->color, Color::white()) << "highlighted";
    EXPECT_EQ(CallHook(ItemHooks::Get().TouchedBody), crate) << "the body the tap landed on is the one touched";
    TapWorld({-3, -3});
    EXPECT_EQ(tm->Hand().Selected(), nullptr);
    EXPECT_EQ(CallHook(ItemHooks::Get().TouchedBody), nullptr) << "nothing selected, nothing touched";
    EXPECT_EQ(look->color, Color::white()) << "its own colour again";
    EXPECT_EQ(heard, (std::vector<SceneObject*>{crate->gameObject(), nullptr}));
}

TEST_F(HandWorld, AUnitInTheHandGoesLimpAndStandsAgainWhenLetGo) {
    Select("Doll", TabType::UNIT);
    TapWorld({0, 0});
    ASSERT_EQ(bm->units.size(), 1u);
    Unit* doll = bm->units[0].Get();
    auto* balance = doll->GetComponentInChildren<Balance>();
    ASSERT_TRUE(balance);
    ASSERT_FALSE(balance->isDarg);
    tm->SetHand(true);
    Vector2 at = doll->PosMain();
    Input::Script::Drag(Screen(at), Screen(at + Vector2{1, 0}), 0.3f);
    Run(6);
    EXPECT_TRUE(balance->isDarg) << "limp while held";
    Play();
    EXPECT_FALSE(balance->isDarg) << "standing again";
}

TEST_F(TouchWorld, RedoBringsBackWhatUndoTookInReverseOrderUntilANewSpawn) {
    Select("Crate", TabType::BUILDING);
    TapWorld({-3, 2});
    TapWorld({3, 2});
    ASSERT_EQ(bm->ObjectSpawns.size(), 2u);
    // Undo twice, as the menu's button does: the journal hears first.
    for (int i = 0; i < 2; i++) {
        tm->NoteUndo(bm->ObjectSpawns.back().Get());
        bm->UndoObjectSpawn();
    }
    Run(2);
    EXPECT_EQ(Count("Crate"), 0);
    EXPECT_EQ(tm->RedoCount(), 2u);
    int usesBefore = uses;
    ASSERT_TRUE(tm->Redo());
    Run(1);
    // The first one back is the last one taken: the crate on the left.
    EXPECT_NEAR(bm->ObjectSpawns.back()->transform()->position().x, -3, 0.1);
    EXPECT_EQ(uses, usesBefore) << "a redo costs no use";
    // A new spawn forgets what is left to redo.
    TapWorld({0, 4});
    EXPECT_EQ(tm->RedoCount(), 0u);
    EXPECT_FALSE(tm->Redo());
}

TEST_F(TouchWorld, RedoHonoursTheUnitLimit) {
    Select("Soldier", TabType::MONSTER);
    bm->LimitUnit = 1;
    TapWorld({0, 2});
    tm->NoteUndo(bm->CacheSpawns.back().Get());
    bm->ClearLatestCache();
    EXPECT_FALSE(tm->Redo()) << "the undone unit still counts against the limit";
    EXPECT_EQ(tm->LastSpawnResult(), R::UnitLimit);
}
}  // namespace
