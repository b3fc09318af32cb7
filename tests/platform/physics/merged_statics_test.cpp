// Static blocks that ask to be merged share chunk bodies, yet every block answers queries, hears
// contacts and leaves or comes back on its own, exactly as unmerged blocks do. Each case runs both
// ways (merged and not) and must see the same.
#include "collider_names.h"
#include "physics_fixture.h"

namespace {

class MergedStatics : public PhysicsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics::SetMergeStatics(GetParam());
    }
    // A wall of unit blocks, columns x = 0 .. w - 1, rows y = 0 .. h - 1 downward from the top,
    // block (x, y) centred at (x + 0.5, -y - 0.5), so the top surface is y = 0.
    std::vector<std::vector<BoxCollider*>> blocks;
    void MakeWall(int w, int h) {
        blocks.assign(size_t(w), std::vector<BoxCollider*>(size_t(h)));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                SceneObject* o = Make(std::to_string(x) + "|" + std::to_string(y), {float(x) + 0.5f, -float(y) - 0.5f});
                auto* c = o->AddComponent<BoxCollider>();
                c->SetMergeStatic(true);
                blocks[size_t(x)][size_t(y)] = c;
            }
        Frames(1);
    }
    bool merged() const { return GetParam(); }
};

TEST_P(MergedStatics, QueriesFindEveryBlockOnItsOwn) {
    MakeWall(20, 3);
    blocks[5][0]->SetEnabled(false);  // a hole in the top row
    Frames(1);
    if (merged()) {
        // Chunks are 16 units wide: in the first, the top row left and right of the hole and the
        // two rows below; the second is one piece.
        EXPECT_EQ(Physics::MergedPieceCount(), 4);
        for (auto& column : blocks)
            for (BoxCollider* c : column) EXPECT_EQ(c->merged(), c->enabled());
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(Physics::OverlapCircleAll({5.5f, -0.5f}, 0.6f)), (V{"4|0", "6|0", "5|1"}));
    EXPECT_EQ(Names(Physics::OverlapCircleAll({2.5f, -1.5f}, 0.2f)), V{"2|1"});
    // A ray from inside one block along the row meets each block after it.
    EXPECT_EQ(Names(Physics::RaycastAll({0.5f, -2.5f}, {1, 0}, 3.2f)), (V{"0|2", "1|2", "2|2", "3|2"}));
    RaycastHit down = Physics::Raycast({5.5f, 3}, {0, -1});
    ASSERT_TRUE(down);
    EXPECT_EQ(down.collider, blocks[5][1]) << "through the hole onto the row below";
    EXPECT_NEAR(down.distance, 4, 1e-4f);
    EXPECT_EQ(Names(Physics::CircleCastAll({8.5f, 2}, 0.3f, {0, -1}, 2.5f)), V{"8|0"});
    EXPECT_TRUE(blocks[7][2]->OverlapPoint({7.5f, -2.5f}));
    EXPECT_NEAR(blocks[7][2]->bounds().center.x, 7.5f, 1e-5f);
}

TEST_P(MergedStatics, AContactIsHeardOnTheBlockItTouches) {
    MakeWall(20, 2);
    std::vector<std::string> log;
    RigidBody* crate = Crate("Crate", {10.5f, 0.3f}, {2.5f, 0.6f});
    Listen(crate, log);
    for (int x = 7; x <= 13; x++) Listen(blocks[size_t(x)][0], log);
    Frames(30);
    EXPECT_NEAR(crate->position().y, 0.3f, 0.02f) << "it rests on the top row";
    Physics::ContactCounts n = Physics::CountContacts();
    // It lies across blocks 9, 10 and 11: one merged row, or three blocks of their own.
    EXPECT_EQ(n.withStatic, merged() ? 1 : 3);
    int heard = 0;
    for (int x = 7; x <= 13; x++) {
        std::string b = std::to_string(x) + "|0";
        int begins = Count(log, "Crate.CollisionBegin(" + b + ")");
        EXPECT_EQ(begins, Count(log, b + ".CollisionBegin(Crate)")) << b << " hears what the crate hears";
        EXPECT_EQ(Count(log, "Crate.CollisionEnd(" + b + ")"), 0) << b;
        if (x < 9 || x > 11) {
            EXPECT_EQ(begins, 0) << b << " is not under the crate";
        }
        heard += begins;
    }
    EXPECT_EQ(heard, merged() ? 1 : 3);
}

TEST_P(MergedStatics, ABlockThatGoesLetsWhatRestedOnItFallAndComesBackWhole) {
    MakeWall(20, 3);
    std::vector<std::string> log;
    RigidBody* crate = Crate("Crate", {6.5f, 0.25f}, {0.8f, 0.5f});
    Listen(crate, log);
    Frames(80);  // settled and asleep
    ASSERT_TRUE(crate->IsSleeping());
    blocks[6][0]->SetEnabled(false);
    EXPECT_EQ(Count(log, "Crate.CollisionEnd(6|0)"), 0) << "heard after the next step, as any contact's end";
    Frames(1);
    EXPECT_EQ(Count(log, "Crate.CollisionEnd(6|0)"), 1);
    Frames(60);
    EXPECT_NEAR(crate->position().y, -0.75f, 0.02f) << "it fell into the hole and rests on the row below";
    EXPECT_EQ(Count(log, "Crate.CollisionBegin(6|1)"), 1);
    // Back again: the crate is lifted out, and a ball dropped there lands on the block.
    crate->gameObject()->SetActive(false);
    blocks[6][0]->SetEnabled(true);
    RigidBody* ball = Ball("Ball", {6.5f, 3}, 0.3f);
    Frames(120);
    EXPECT_NEAR(ball->position().y, 0.3f, 0.02f);
    if (merged()) {
        EXPECT_EQ(Physics::MergedPieceCount(), 2) << "one piece for each chunk the wall is in again";
    }
}

TEST_P(MergedStatics, IgnoredPairsAndLayersHoldForOneBlock) {
    MakeWall(20, 3);
    RigidBody* left = Ball("Left", {3.5f, 2}, 0.3f);
    RigidBody* right = Ball("Right", {12.5f, 2}, 0.3f);
    // The left ball passes through the top block under it only; the right one through the top
    // block under it, moved to a layer that does not meet the balls'.
    Physics::IgnoreCollision(left->GetComponent<Collider>(), blocks[3][0]);
    Physics::IgnoreLayerCollision(0, 5);
    blocks[12][0]->gameObject()->SetLayer(5);
    Frames(150);
    EXPECT_NEAR(left->position().y, -1 + 0.3f, 0.02f) << "on the second row";
    EXPECT_NEAR(right->position().y, -1 + 0.3f, 0.02f) << "on the second row";
    // And back: the pair meets again, so a fresh ball on that block stays on top.
    Physics::IgnoreCollision(left->GetComponent<Collider>(), blocks[3][0], false);
    left->gameObject()->SetActive(false);
    RigidBody* again = Ball("Again", {3.5f, 2}, 0.3f);
    Frames(150);
    EXPECT_NEAR(again->position().y, 0.3f, 0.02f);
}

// A block switched off keeps its shapes out of the world (as a pooled one waits); switched on again
// it stands where its object is now, with the size it has now.
TEST_P(MergedStatics, ABlockSwitchedOffMovedAndBackStandsOnlyWhereItIsNow) {
    using V = std::vector<std::string>;
    MakeWall(20, 1);
    SceneObject* block = blocks[3][0]->gameObject();
    block->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Names(Physics::OverlapCircleAll({3.5f, -0.5f}, 0.2f)).empty()) << "out of every query while off";

    block->transform()->SetPosition({30.5f, -0.5f, 0});
    block->SetActive(true);
    Frames(1);
    EXPECT_TRUE(Names(Physics::OverlapCircleAll({3.5f, -0.5f}, 0.2f)).empty());
    EXPECT_EQ(Names(Physics::OverlapCircleAll({30.5f, -0.5f}, 0.2f)), V{"3|0"});
    RigidBody* ball = Ball("Ball", {30.5f, 3}, 0.3f);
    Frames(120);
    EXPECT_NEAR(ball->position().y, 0.3f, 0.02f) << "it lands on the block at its new place";

    // Grown while off: it comes back with its new size, not the shapes it kept.
    block->SetActive(false);
    blocks[3][0]->SetSize({3, 1});
    block->SetActive(true);
    Frames(1);
    EXPECT_EQ(Names(Physics::OverlapCircleAll({31.7f, -0.5f}, 0.1f)), V{"3|0"});
}

// A block rebuilt, a pooled one spawned or a fresh one made where something has fallen asleep in
// its hole wakes it and touches it, instead of leaving it asleep inside the block.
TEST_P(MergedStatics, ABlockBackWhereSomethingSleepsWakesAndTouchesIt) {
    struct Way {
        const char* name;
        std::function<std::string(BoxCollider*)> bringBack;  // gives the name of the block back
    };
    const Way ways[] = {
        {"rebuilt", [](BoxCollider* c) { c->SetEnabled(true); return c->gameObject()->name(); }},
        {"spawned", [](BoxCollider* c) { c->gameObject()->SetActive(true); return c->gameObject()->name(); }},
        {"made afresh",
         [this](BoxCollider* c) {
             Vector3 at = c->transform()->position();
             auto* fresh = Make("Fresh", {at.x, at.y})->AddComponent<BoxCollider>();
             fresh->SetMergeStatic(true);
             return std::string("Fresh");
         }},
    };
    MakeWall(20, 3);
    // The top row shorter than the rows below: their merged piece stays as it is whatever the top
    // row does, so nothing but the block coming back can wake what rests on them.
    blocks[0][0]->SetEnabled(false);
    for (size_t i = 0; i < std::size(ways); i++) {
        SCOPED_TRACE(ways[i].name);
        BoxCollider* block = blocks[3 + 5 * i][0];
        if (i == 1) block->gameObject()->SetActive(false);
        else block->SetEnabled(false);
        RigidBody* crate = Crate("Crate", {block->transform()->position().x, 0.25f}, {0.8f, 0.5f});
        std::vector<std::string> log;
        Listen(crate, log);
        Frames(150);
        ASSERT_TRUE(crate->IsSleeping()) << "asleep in the hole";
        std::string back = ways[i].bringBack(block);
        Frames(1);
        EXPECT_FALSE(crate->IsSleeping());
        Frames(1);
        EXPECT_EQ(Count(log, "Crate.CollisionBegin(" + back + ")"), 1);
        crate->gameObject()->SetActive(false);
    }
}

// Off the pooled way (its object) or the broken way (its collider), a block is out of every query
// and every trigger's reach where it stood, and heard again once back.
TEST_P(MergedStatics, ABlockSwitchedOffIsOutOfEveryQueryAndTriggerWhereItStood) {
    MakeWall(20, 1);
    SceneObject* tool = Make("Tool", {3.5f, 1});
    auto* sensor = tool->AddComponent<CircleCollider>();
    sensor->SetRadius(0.3f);
    sensor->SetTrigger(true);
    auto* rb = tool->AddComponent<RigidBody>();
    rb->SetBodyType(RigidBodyType::Kinematic);
    std::vector<std::string> log;
    Listen(sensor, log);
    std::function<void(bool)> offWays[] = {[&](bool on) { blocks[3][0]->gameObject()->SetActive(on); },
                                          [&](bool on) { blocks[3][0]->SetEnabled(on); }};
    for (auto& setOn : offWays) {
        log.clear();
        rb->SetPosition({3.5f, 1});
        Frames(1);
        setOn(false);
        Frames(1);
        for (int i = 0; i < 8; i++) {
            rb->MovePosition({3.5f, 1 - 0.15f * float(i + 1)});  // down into where the block stood
            Frames(1);
        }
        EXPECT_EQ(Count(log, "Tool.TriggerBegin(3|0)"), 0);
        rb->SetPosition({3.5f, 5});  // out of the way of the queries
        Frames(1);
        EXPECT_FALSE(blocks[3][0]->InWorld());
        EXPECT_TRUE(Physics::OverlapPointAll({3.5f, -0.5f}).empty());
        EXPECT_TRUE(Physics::OverlapCircleAll({3.5f, -0.5f}, 0.3f).empty());
        EXPECT_FALSE(Physics::Raycast({3.5f, 3}, {0, -1}));
        EXPECT_TRUE(Physics::CircleCastAll({3.5f, 3}, 0.3f, {0, -1}, 5).empty());
        setOn(true);
        Frames(1);
        EXPECT_TRUE(blocks[3][0]->InWorld());
        ASSERT_TRUE(Physics::Raycast({3.5f, 3}, {0, -1}));
        EXPECT_EQ(Physics::Raycast({3.5f, 3}, {0, -1}).collider, blocks[3][0]);
        rb->SetPosition({3.5f, -0.2f});
        Frames(2);
        EXPECT_EQ(Count(log, "Tool.TriggerBegin(3|0)"), 1) << "back where the trigger is";
    }
}

// Turned or stretched while off (a pooled block spawned turned, or put back to unit scale), a block
// comes back with the shape its object has now; each step also checks the last one's is gone.
TEST_P(MergedStatics, ABlockBackTurnedOrStretchedTakesTheShapeItHasNow) {
    struct Case {
        const char* name;
        Vector3 scale;
        float turn;
        Vector2 inside, outside;  // from the block's centre
    };
    const Case cases[] = {
        {"stretched", {3, 1, 1}, 0, {1.3f, 0}, {0, 1.3f}},
        {"stretched and turned upright", {3, 1, 1}, 90, {0, 1.3f}, {1.3f, 0}},
        {"unit scale again, still upright", {1, 1, 1}, 90, {0, 0.4f}, {0, 1.3f}},
        {"turned back", {1, 1, 1}, 0, {0.4f, 0}, {1.3f, 0}},
    };
    MakeWall(1, 1);
    SceneObject* block = blocks[0][0]->gameObject();
    const Vector2 at(0.5f, -0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block->SetActive(false);
        Frames(1);
        block->transform()->SetLocalScale(c.scale);
        block->transform()->SetRotation(c.turn);
        block->SetActive(true);
        Frames(1);
        EXPECT_EQ(Physics::OverlapPointAll(at + c.inside).size(), 1u);
        EXPECT_TRUE(Physics::OverlapPointAll(at + c.outside).empty());
    }
}

// Moved while on (as a script moves a block), or switched off and on again twice between two
// steps, moved each time: a block answers queries and holds bodies only where it ends.
TEST_P(MergedStatics, ABlockMovedStandsOnlyWhereItEnds) {
    struct Case {
        const char* name;
        size_t column;
        std::vector<float> places;  // where it goes in turn, the last between two steps
        bool switchedOff;
    };
    const Case cases[] = {
        {"moved while on", 3, {30.5f}, false},
        {"off and on twice between steps", 7, {40.5f, 50.5f}, true},
    };
    MakeWall(20, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* block = blocks[c.column][0]->gameObject();
        for (float x : c.places) {
            if (c.switchedOff) block->SetActive(false);
            block->transform()->SetPosition({x, -0.5f, 0});
            if (c.switchedOff) block->SetActive(true);
        }
        Frames(1);
        float was = float(c.column) + 0.5f, at = c.places.back();
        EXPECT_TRUE(Physics::OverlapCircleAll({was, -0.5f}, 0.2f).empty());
        EXPECT_EQ(Names(Physics::RaycastAll({at, 3}, {0, -1}, 5)), std::vector<std::string>{block->name()});
        RigidBody* there = Ball("There", {at, 3}, 0.3f);
        RigidBody* before = c.places.size() > 1 ? Ball("Before", {c.places.front(), 3}, 0.3f) : nullptr;
        Frames(120);
        EXPECT_NEAR(there->position().y, 0.3f, 0.02f) << "it lands on the block where it ended";
        if (before) {
            EXPECT_LT(before->position().y, -1) << "nothing stands where it was on the way";
        }
    }
    if (merged()) {
        EXPECT_EQ(Physics::MergedPieceCount(), 6) << "three pieces of the wall's first chunk, one of its second, "
                                                     "and one for each block moved away";
    }
}

INSTANTIATE_TEST_SUITE_P(Both, MergedStatics, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "merged" : "apart"; });
}  // namespace
