#include <algorithm>

#include "physics_fixture.h"
#include "platform/time/frame_profile.h"

namespace {

// Index of the first entry equal to `entry`, or -1.
int First(const std::vector<std::string>& log, const std::string& entry) {
    auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : int(it - log.begin());
}
int Last(const std::vector<std::string>& log, const std::string& entry) {
    auto it = std::find(log.rbegin(), log.rend(), entry);
    return it == log.rend() ? -1 : int(log.rend() - it) - 1;
}

TEST_F(PhysicsTest, TriggerBeginStayEndComeInOrderToBothSides) {
    // A ball falls through a static trigger plate 1 unit thick.
    auto* plate = Make("Plate", {0, 0})->AddComponent<BoxCollider>();
    plate->SetSize({4, 1});
    plate->SetTrigger(true);
    RigidBody* ball = Ball("Ball", {0, 1.5f}, 0.25f);
    ball->SetVelocity({0, -5});
    ball->SetGravityScale(0);
    std::vector<std::string> log;
    Listen(plate, log);
    Listen(ball, log);
    Frames(40);  // 4 units in 0.8 s: in, through and out
    for (const char* side : {"Plate", "Ball"}) {
        std::string me = side, other = me == "Plate" ? "Ball" : "Plate";
        std::string begin = me + ".TriggerBegin(" + other + ")", stay = me + ".TriggerStay(" + other + ")",
                    end = me + ".TriggerEnd(" + other + ")";
        EXPECT_EQ(Count(log, begin), 1) << side;
        EXPECT_EQ(Count(log, end), 1) << side;
        // Inside for (1 + 0.5) / 5 = 0.3 s: a stay every step after the begin.
        EXPECT_NEAR(Count(log, stay), 14, 1) << side;
        EXPECT_LT(First(log, begin), First(log, stay)) << side;
        EXPECT_LT(Last(log, stay), First(log, end)) << side;
    }
    EXPECT_EQ(Count(log, "Ball.CollisionBegin(Plate)"), 0) << "a trigger never collides";
    EXPECT_NEAR(ball->velocity().y, -5, 1e-5f) << "and pushes nothing";
    // The trigger's side hears first in each step (it is the older collider).
    EXPECT_LT(First(log, "Plate.TriggerBegin(Ball)"), First(log, "Ball.TriggerBegin(Plate)"));
}

// A body that leaves its resting contacts out of the swept pass still lands on the surface (the
// approach is swept) and then rests on it without sinking in.
TEST_F(PhysicsTest, ABodyThatDoesNotSweepRestingContactsStillLandsAndRests) {
    Ground();
    RigidBody* crate = Crate("Crate", {0, 3});
    crate->SetSweepsResting(false);
    std::vector<std::string> log;
    ContactLog* crateLog = Listen(crate, log);
    for (int i = 0; i < 100 && log.empty(); i++) Frames(1);
    ASSERT_FALSE(crateLog->collisions.empty());
    for (const ContactPoint& cp : crateLog->collisions.front().contacts()) EXPECT_NEAR(cp.point.y, 0, 0.02f);
    Frames(60);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f) << "resting on the ground, not in it";
}

TEST_F(PhysicsTest, CollisionReportsPointsNormalAndImpactSpeed) {
    Ground();
    RigidBody* crate = Crate("Crate", {0, 3});
    std::vector<std::string> log;
    ContactLog* crateLog = Listen(crate, log);
    ContactLog* groundLog = Listen(Physics::OverlapCircle({0, -0.5f}, 0.1f), log);
    for (int i = 0; i < 100 && log.empty(); i++) Frames(1);
    ASSERT_EQ(Count(log, "Crate.CollisionBegin(Ground)"), 1);
    EXPECT_EQ(Count(log, "Ground.CollisionBegin(Crate)"), 1);
    const Collision& hit = crateLog->collisions.front();
    EXPECT_EQ(hit.collider, crate->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, crate);
    EXPECT_EQ(hit.otherRigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(hit.otherObject()->name(), "Ground");
    ASSERT_EQ(hit.contactCount(), 2) << "a box lands flat on two corners";
    for (const ContactPoint& cp : hit.contacts()) {
        EXPECT_NEAR(cp.point.y, 0, 0.02f);
        EXPECT_NEAR(std::fabs(cp.point.x), 0.5f, 0.02f);
        EXPECT_NEAR(cp.normal.y, 1, 1e-4f) << "from the ground toward the crate";
    }
    // Falling 2.5 units: it met the ground at about sqrt(2 g h).
    EXPECT_NEAR(hit.relativeVelocity().y, std::sqrt(2 * 9.81f * 2.5f), 0.3f) << "the ground rises toward it";
    const Collision& seenByGround = groundLog->collisions.front();
    EXPECT_NEAR(seenByGround.relativeVelocity().y, -hit.relativeVelocity().y, 1e-5f);
    EXPECT_NEAR(seenByGround.contacts()[0].normal.y, -1, 1e-4f);
    // Resting: a stay every step, no end.
    Frames(30);
    EXPECT_EQ(Count(log, "Crate.CollisionStay(Ground)"), 30);
    EXPECT_EQ(Count(log, "Ground.CollisionStay(Crate)"), 30);
    EXPECT_EQ(Count(log, "Crate.CollisionEnd(Ground)"), 0);
    crate->SetVelocity({0, 8});
    Frames(5);
    EXPECT_EQ(Count(log, "Crate.CollisionEnd(Ground)"), 1);
    EXPECT_EQ(crateLog->collisions.back().contactCount(), 0) << "an end has no points";
}

TEST_F(PhysicsTest, ChildColliderEventsReachTheBodysObjectToo) {
    Ground();
    SceneObject* body = Make("Body", {0, 2});
    SceneObject* foot = Make("Foot", {0, 1}, body->transform());
    foot->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
    body->AddComponent<RigidBody>();
    std::vector<std::string> log;
    Listen(foot->GetComponent<Collider>(), log);
    auto* bodyLog = body->AddComponent<ContactLog>();
    bodyLog->log = &log;
    Frames(40);
    EXPECT_EQ(Count(log, "Foot.CollisionBegin(Ground)"), 1);
    EXPECT_EQ(Count(log, "Body.CollisionBegin(Ground)"), 1);
    EXPECT_LT(First(log, "Foot.CollisionBegin(Ground)"), First(log, "Body.CollisionBegin(Ground)"))
        << "the collider's own object first";
}

TEST_F(PhysicsTest, KinematicTriggerNoticesStaticColliders) {
    // The simulation makes no contacts between two non-dynamic bodies; triggers still hear them.
    Ground();
    SceneObject* tool = Make("Tool", {-5, 1});
    auto* c = tool->AddComponent<CircleCollider>();
    c->SetTrigger(true);
    auto* rb = tool->AddComponent<RigidBody>();
    rb->SetBodyType(RigidBodyType::Kinematic);
    std::vector<std::string> log;
    Listen(c, log);
    Frames(2);
    EXPECT_TRUE(log.empty());
    for (int i = 0; i < 10; i++) {
        rb->MovePosition({-5, 1 - 0.1f * float(i + 1)});  // down into the ground
        Frames(1);
    }
    EXPECT_EQ(Count(log, "Tool.TriggerBegin(Ground)"), 1);
    EXPECT_GT(Count(log, "Tool.TriggerStay(Ground)"), 2);
    rb->SetPosition({-5, 3});
    Frames(2);
    EXPECT_EQ(Count(log, "Tool.TriggerEnd(Ground)"), 1);
}

TEST_F(PhysicsTest, DestroyingInsideAHandlerIsSafeAndSilencesTheDestroyed) {
    struct Case {
        const char* name;
        bool destroySelf;  // else the other object
        bool immediate;
    };
    for (Case cs : {Case{"self now", true, true}, Case{"other now", false, true}, Case{"self later", true, false},
                    Case{"other later", false, false}}) {
        SCOPED_TRACE(cs.name);
        Engine::Get().Reset();
        Ground();
        RigidBody* a = Ball("A", {0, 1});
        RigidBody* b = Ball("B", {0, 3});
        std::vector<std::string> log;
        ContactLog* la = Listen(a, log);
        Listen(b, log);
        Ref<SceneObject> victim(cs.destroySelf ? a->gameObject() : b->gameObject());
        int pointsAfter = -1;
        la->onCollisionBegin = [&](const Collision& c) {
            if (c.otherObject()->name() != "B" || !victim) return;
            // Destroying this listener's own object frees this closure: keep what is needed.
            int* points = &pointsAfter;
            SceneObject* v = victim.Get();
            if (cs.immediate) DestroyImmediate(v);
            else Destroy(v);
            // What the hook heard is still there to read.
            *points = c.contactCount();
        };
        // Several fixed steps in one frame, so a deferred destroy still has steps to sit through.
        Engine::Get().SetDeterministic(true, kStep * 4, 3);
        Frames(15);
        Engine::Get().SetDeterministic(true, kStep, 3);
        EXPECT_FALSE(victim) << "destroyed";
        EXPECT_EQ(pointsAfter, 1) << "two balls touch at one point";
        std::string dead = cs.destroySelf ? "A" : "B";
        int killedAt = First(log, "A.CollisionBegin(B)");
        ASSERT_GE(killedAt, 0);
        for (size_t i = size_t(killedAt) + 1; i < log.size(); i++) {
            EXPECT_NE(log[i].rfind(dead + ".", 0), 0u) << "the destroyed object heard " << log[i];
            EXPECT_EQ(log[i].find("(" + dead + ")"), std::string::npos) << "someone heard the destroyed: " << log[i];
        }
        std::string survivorStays = (cs.destroySelf ? "B" : "A") + std::string(".CollisionStay(Ground)");
        EXPECT_GT(std::count(log.begin() + killedAt, log.end(), survivorStays), 0)
            << "the survivor goes on hearing its own contacts";
    }
}

TEST_F(PhysicsTest, HandlersMayCreateDisableAndEnableColliders) {
    Ground();
    RigidBody* a = Crate("A", {0, 2});
    std::vector<std::string> log;
    ContactLog* la = Listen(a, log);
    int spawned = 0;
    la->onCollisionBegin = [&](const Collision& c) {
        if (c.otherObject()->name() != "Ground" || spawned++) return;
        // New things mid-dispatch: a crate right above, and the ground switched off and on.
        Crate("Spawn", {0, 3});
        c.otherCollider->SetEnabled(false);
        c.otherCollider->SetEnabled(true);
    };
    Frames(80);
    EXPECT_EQ(spawned, 1);
    auto* spawn = SceneObject::Find("Spawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_NEAR(spawn->transform()->position().y, 1.5f, 0.05f) << "the new crate landed on A";
    EXPECT_NEAR(a->position().y, 0.5f, 0.05f) << "A rests on the re-enabled ground";
}

TEST_F(PhysicsTest, TheSameSceneGivesTheSameHooksInTheSameOrder) {
    auto run = [] {
        Engine::Get().Reset();
        Physics::ResetSettings();
        std::vector<std::string> log;
        Listen(Ground(), log);
        for (int i = 0; i < 12; i++) {
            RigidBody* rb = (i % 2 ? Crate("C" + std::to_string(i), {float(i % 4) * 0.3f, 1.0f + float(i)}, {0.6f, 0.6f})
                                   : Ball("B" + std::to_string(i), {float(i % 3) * 0.4f, 1.0f + float(i)}, 0.3f));
            Listen(rb, log);
        }
        Frames(120);
        return log;
    };
    std::vector<std::string> first = run(), second = run();
    EXPECT_GT(first.size(), 500u);
    EXPECT_EQ(first, second);
}

// A component that hears only the begin, and one that hears only the stays.
class HearsBegins : public Component {
public:
    int begins = 0;
    void OnCollisionBegin(const Collision&) override { begins++; }
};
class HearsStays : public Component {
public:
    int stays = 0;
    void OnCollisionStay(const Collision&) override { stays++; }
};

// Components that do not listen to a hook stop being asked; one that does still hears every step,
// whether it was there from the start or came later.
TEST_F(PhysicsTest, ListenersHearEveryStepBesideComponentsThatDoNotListen) {
    Ground();
    RigidBody* crate = Crate("Crate", {0, 0.6f});
    SceneObject* o = crate->gameObject();
    auto* begins = o->AddComponent<HearsBegins>();
    Frames(20);
    ASSERT_EQ(begins->begins, 1) << "landed once";
    auto* late = o->AddComponent<HearsStays>();
    Frames(5);
    EXPECT_EQ(late->stays, 5) << "a listener that came after the others stopped being asked";
    SceneObject* other = Crate("Other", {3, 0.6f})->gameObject();
    auto* first = other->AddComponent<HearsStays>();
    other->AddComponent<HearsBegins>();
    Frames(20);
    int before = first->stays;
    Frames(5);
    EXPECT_EQ(first->stays - before, 5) << "a listener beside one that does not listen";
    EXPECT_EQ(begins->begins, 1);
}

TEST_F(PhysicsTest, TurningIntoATriggerEndsTheCollisionAndBeginsTheTrigger) {
    Ground();
    RigidBody* crate = Crate("Crate", {0, 0.6f});
    std::vector<std::string> log;
    Listen(crate, log);
    Frames(10);
    ASSERT_EQ(Count(log, "Crate.CollisionBegin(Ground)"), 1);
    crate->GetComponent<Collider>()->SetTrigger(true);
    Frames(3);
    EXPECT_EQ(Count(log, "Crate.CollisionEnd(Ground)"), 1);
    EXPECT_EQ(Count(log, "Crate.TriggerBegin(Ground)"), 1);
    EXPECT_LT(First(log, "Crate.CollisionEnd(Ground)"), First(log, "Crate.TriggerBegin(Ground)"));
}

// The frame profile's count of touching contacts follows every way a contact starts and ends: a
// landing, a destroyed or switched-off body, a layer rule or an ignored pair, a rebuilt shape, a
// trigger overlap, and a world that starts afresh.
TEST_F(PhysicsTest, TheProfilesTouchingCountAgreesWithTheWorldThroughEveryWayContactsEnd) {
    SceneObject* box = nullptr;
    RigidBody* a = nullptr;
    RigidBody* b = nullptr;
    RigidBody* c = nullptr;
    BoxCollider* ground = nullptr;
    auto build = [&] {
        ground = Ground();
        a = Crate("A", {0, 0.5f});
        b = Crate("B", {0, 1.6f});
        c = Crate("C", {2, 0.5f});
        box = c->gameObject();
        auto* zone = Make("Zone", {2, 1})->AddComponent<BoxCollider>();
        zone->SetSize({3, 3});
        zone->SetTrigger(true);
    };
    build();
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"landed", [] {}},
        {"a layer rule parts C from the ground",
         [&] {
             box->SetLayer(5);
             Physics::IgnoreLayerCollision(5, 0);
         }},
        {"the rule lifted", [&] { Physics::IgnoreLayerCollision(5, 0, false); }},
        {"A and B ignore each other", [&] { Physics::IgnoreCollision(a->attachedColliders()[0], b->attachedColliders()[0]); }},
        {"B's shape rebuilt", [&] { b->transform()->SetLocalScale({1.2f, 1.2f, 1}); }},
        {"B out of the simulation", [&] { b->SetSimulated(false); }},
        {"B back", [&] { b->SetSimulated(true); }},
        {"C's object switched off", [&] { box->SetActive(false); }},
        {"A destroyed", [&] { Destroy(a->gameObject()); }},
        {"the ground destroyed", [&] { Destroy(ground->gameObject()); }},
        {"a fresh world",
         [&] {
             Engine::Get().Reset();
             Engine::Get().SetDeterministic(true, kStep, 3);
             build();
         }},
    };
    int most = 0;
    for (const Step& s : steps) {
        s.act();
        Frames(2);  // what the first frame destroys is gone before the second counts
        int touching = Physics::CountContacts().touching;
        most = std::max(most, touching);
        EXPECT_EQ(FrameProfile::Get().last().contacts, touching) << s.what;
    }
    EXPECT_GE(most, 4) << "the crates rest on the ground and each other inside the zone";
}

}  // namespace
