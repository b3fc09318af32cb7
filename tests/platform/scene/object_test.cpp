/*
 * Checks the object tree as a game uses it: the order of component hooks, handles to destroyed
 * objects, parenting, poses, lookups, scene loads and fixed steps. A Probe component writes a line
 * to one shared log from each of its hooks, and several tests compare that log with the expected
 * order after running engine frames. Some work waits for a frame, such as Start and a plain
 * Destroy, while DestroyImmediate and reparenting act at once, so where a frame falls between two
 * checks matters. The fixture empties the engine and the log before each test and gives frames a
 * fixed length.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"

namespace {
// Probes share this log, so it shows the order between components as well as within one. Tests
// clear it to drop the entries made while setting up.
std::vector<std::string> g_log;

// The tag is read when a hook runs, so changing it renames later entries and leaves earlier ones
// as they were.
class Probe : public Component {
public:
    std::string tag = "p";
    std::function<void(Probe*)> onUpdate;
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
    void Update() override {
        g_log.push_back(tag + ".Update");
        // Runs after the entry is written, so the log shows the Update even when the callback
        // destroys or adds something.
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        // A frame lasts 0.02 s here, the same as a fixed step, which is why the hook order below
        // has one FixedUpdate per frame.
        Engine::Get().SetDeterministic(true, 0.02f, 1);
        g_log.clear();
    }
    void TearDown() override { Engine::Get().Reset(); }
    // The tag is set after AddComponent returns. On an active object Awake and OnEnable have run
    // by then and are logged as "p"; on an inactive one they come later, under the new tag.
    Probe* AddProbe(SceneObject* o, const std::string& tag) {
        auto* p = o->AddComponent<Probe>();
        p->tag = tag;
        return p;
    }
};

TEST_F(SceneTest, HooksRunInTheDocumentedOrder) {
    SceneObject* o = SceneObject::Create("A");
    // Awake/OnEnable come at once, before the tag is set: note them under the default tag.
    AddProbe(o, "a");
    Engine::Get().Frame(0.02f);
    // A queued destroy does not cut the next frame short: the probe gets its full round of
    // updates, then OnDisable and OnDestroy. Start is not repeated.
    Destroy(o);
    Engine::Get().Frame(0.02f);
    std::vector<std::string> want = {"p.Awake", "p.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                     "a.LateUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                     "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(g_log, want);
}

TEST_F(SceneTest, InactiveObjectsWaitForAwakeAndDisableStopsUpdates) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent->transform());
    // Switched off before the probe is added, so Awake and OnEnable are held back until the parent
    // is switched on again.
    parent->SetActive(false);
    Probe* p = AddProbe(child, "c");
    EXPECT_TRUE(g_log.empty()) << "no hooks while the parent is inactive";
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Engine::Get().Frame(0.02f);
    // Cleared before disabling, so the expected single OnDisable also proves that no update hook
    // ran in the frame after it.
    g_log.clear();
    p->SetEnabled(false);
    Engine::Get().Frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
    // P and C are both still active, so the zero shows that active objects alone do not add to
    // this count.
    EXPECT_EQ(World::Get().activeCount(), 0u);
}

TEST_F(SceneTest, RefTestsFalseOnceTheTargetIsDestroyedAtFrameEnd) {
    SceneObject* o = SceneObject::Create("A");
    Probe* p = AddProbe(o, "a");
    Ref<SceneObject> ro(o);
    Ref<Probe> rp(p);
    // A handle to a derived type converts to one of its base, and the copy must turn null together
    // with the first.
    Ref<Component> rc = rp;
    Destroy(o);
    EXPECT_TRUE(ro) << "Destroy waits for the end of the frame";
    EXPECT_TRUE(o->IsDestroyQueued());
    Engine::Get().Frame(0.02f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rp.Get(), nullptr);
}

TEST_F(SceneTest, RefComparesWithHandlesPointersAndNullAsItsTargetLives) {
    SceneObject* o = SceneObject::Create("A");
    SceneObject* other = SceneObject::Create("B");
    Probe* p = AddProbe(o, "a");
    Ref<Probe> rp(p);
    Ref<Component> rc(p);
    Ref<SceneObject> ro(o);
    EXPECT_TRUE(rp == rc);
    EXPECT_TRUE(rp == p);
    EXPECT_TRUE(p == rp);
    EXPECT_TRUE(rc == static_cast<Component*>(p));
    EXPECT_TRUE(ro != other);
    EXPECT_TRUE(ro != Ref<SceneObject>(other));
    EXPECT_TRUE(rp != nullptr);
    EXPECT_TRUE(Ref<Probe>() == nullptr);
    // No frame is needed for this to take effect. From here o and p must not be followed, so the
    // checks below use the handles and the other object, which still lives.
    DestroyImmediate(o);
    // A handle to a destroyed object is null, whatever pointer it once held.
    EXPECT_TRUE(rp == nullptr);
    // A handle whose target is gone equals one that never had a target.
    EXPECT_TRUE(ro == Ref<SceneObject>());
    EXPECT_TRUE(ro != other);
}

TEST_F(SceneTest, ChildrenAreOwnedByTheirParentThroughReparentingAndDestruction) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = SceneObject::Create("A", root->transform());
    SceneObject* b = SceneObject::Create("B", root->transform());
    SceneObject* grandchild = SceneObject::Create("G", a->transform());
    // Handles are taken while the objects live, because the raw pointers cannot be tested after
    // the destruction below.
    Ref<SceneObject> ra(a), rb(b), rg(grandchild);
    // B moves ahead of A, so A's index goes from 0 to 1.
    b->transform()->SetAsFirstSibling();
    ASSERT_EQ(root->transform()->childCount(), 2);
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // A child moved to the scene root becomes a root; moved back, a child again.
    b->transform()->SetParent(nullptr);
    EXPECT_EQ(root->transform()->childCount(), 1);
    EXPECT_EQ(b->transform()->parent(), nullptr);
    // The chain is now Root, A, G, B. Destroying A must therefore take B too, though B began as a
    // child of Root.
    b->transform()->SetParent(grandchild->transform());
    EXPECT_EQ(grandchild->transform()->Find("B"), b->transform());
    DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rb) << "a destroyed object takes its whole subtree with it";
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(SceneTest, ChildrenAndRootsLeaveInAnyOrderAndTheRestKeepTheirOrder) {
    SceneObject* parent = SceneObject::Create("P");
    std::vector<SceneObject*> kids;
    for (int i = 0; i < 10; i++) kids.push_back(SceneObject::Create("C" + std::to_string(i), parent->transform()));
    // Out from the front, the middle and the end; the ones that go become roots.
    for (int i : {0, 4, 9, 2, 6}) kids[size_t(i)]->transform()->SetParent(nullptr);
    // Taking out 0, 4, 9, 2 and 6 leaves C1, C3, C5, C7 and C8. C7 goes by destruction instead of
    // by moving, so it must not turn up among the roots.
    DestroyImmediate(kids[7]);
    std::vector<std::string> names;
    for (Transform* t : parent->transform()->children()) names.push_back(t->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"C1", "C3", "C5", "C8"}));
    ASSERT_EQ(parent->transform()->childCount(), 4);
    // The list of children, access by index and a child's own idea of its index must agree after
    // the removals.
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(parent->transform()->GetChild(i)->gameObject()->name(), names[size_t(i)]);
        EXPECT_EQ(parent->transform()->GetChild(i)->GetSiblingIndex(), i);
    }
    // The order becomes C8, C1, C3, C5, which puts C5 at index 3.
    kids[8]->transform()->SetAsFirstSibling();
    EXPECT_EQ(parent->transform()->GetChild(0), kids[8]->transform());
    EXPECT_EQ(kids[5]->transform()->GetSiblingIndex(), 3);
    // The roots that came out are in the order they came, after the parent.
    std::vector<std::string> roots;
    for (SceneObject* r : World::Get().activeScene()->GetRootObjects()) roots.push_back(r->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"P", "C0", "C4", "C9", "C2", "C6"}));
    // C4 leaves the roots by moving and C0 by being destroyed. P, C9, C2 and C6 remain, so C9 is
    // at index 1 and there are 4 roots.
    kids[4]->transform()->SetParent(parent->transform());
    DestroyImmediate(kids[0]);
    EXPECT_EQ(kids[9]->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(World::Get().activeScene()->roots().size(), 4u);
}

TEST_F(SceneTest, DelayedDestroyAndDestroyInsideUpdateAreSafe) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    AddProbe(b, "b");
    Probe* pa = AddProbe(a, "a");
    Ref<SceneObject> rb(b);
    // a destroys b immediately while the update pass is walking the list.
    pa->onUpdate = [&](Probe*) {
        // The probe on a updates for several frames, so the handle is tested first: after the
        // first call it is null and b is not destroyed again.
        if (rb) DestroyImmediate(rb.Get());
    };
    // Frames are 0.02 s long, so after four of them the time is 0.08 and a lives. Two more bring
    // it to 0.12, past the 0.1 delay without resting on an exact comparison at 0.10.
    Destroy(a, 0.1f);
    Engine::Get().Frame(0.02f);
    EXPECT_FALSE(rb);
    Ref<SceneObject> ra(a);
    for (int i = 0; i < 3; i++) Engine::Get().Frame(0.02f);
    EXPECT_TRUE(ra) << "still alive at t=0.08";
    Engine::Get().Frame(0.02f);
    Engine::Get().Frame(0.02f);
    EXPECT_FALSE(ra);
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    SceneObject* a = SceneObject::Create("A");
    Probe* pa = AddProbe(a, "a");
    bool added = false;
    pa->onUpdate = [&](Probe* self) {
        // The callback comes back in the second frame, and this keeps it from adding another probe
        // then.
        if (added) return;
        added = true;
        auto* q = self->gameObject()->AddComponent<Probe>();
        q->tag = "q";
    };
    Engine::Get().Frame(0.02f);
    // Entries of the frame that added the probe are dropped, so finding q.Start afterwards proves
    // that it ran in the second frame.
    g_log.clear();
    Engine::Get().Frame(0.02f);
    auto startAt = std::find(g_log.begin(), g_log.end(), "q.Start");
    auto updateAt = std::find(g_log.begin(), g_log.end(), "q.Update");
    // Both must be found before their places are compared, since a missing entry would give the
    // end of the log. No frame may run in between, because a growing log makes these iterators
    // invalid.
    ASSERT_NE(startAt, g_log.end());
    ASSERT_NE(updateAt, g_log.end());
    EXPECT_LT(startAt, updateAt);
}

TEST_F(SceneTest, ParentingKeepsWorldPoseWhenAsked) {
    SceneObject* p = SceneObject::Create("P");
    // The parent turns by 90 degrees and doubles sizes, so a pose kept in the world needs quite
    // different local values. C lies (2, 0) from it, which becomes (0, -1) in local terms: turned
    // back by 90 degrees, then halved.
    p->transform()->SetLocalPosition({10, 5});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale({2, 2, 1});
    SceneObject* c = SceneObject::Create("C");
    c->transform()->SetLocalPosition({12, 5});
    c->transform()->SetParent(p->transform(), true);
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.y, 5, 1e-4);
    EXPECT_NEAR(c->transform()->rotation(), 0, 1e-4);
    EXPECT_NEAR(c->transform()->lossyScale().x, 1, 1e-4);
    // Local pose kept: the child rides with the parent.
    SceneObject* d = SceneObject::Create("D");
    // Local (1, 0) doubles to (2, 0), turns to (0, 2) and is added to (10, 5), giving (10, 7).
    d->transform()->SetLocalPosition({1, 0});
    d->transform()->SetParent(p->transform(), false);
    EXPECT_NEAR(d->transform()->position().x, 10, 1e-4);
    EXPECT_NEAR(d->transform()->position().y, 7, 1e-4);
    EXPECT_EQ(p->transform()->childCount(), 2);
    // A new child joins at the end, after C.
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);
    d->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), d->transform());
}

TEST_F(SceneTest, ReparentingTellsComponentsOnlyWhenTheirActivityChanges) {
    SceneObject* on = SceneObject::Create("On");
    SceneObject* off = SceneObject::Create("Off");
    off->SetActive(false);
    SceneObject* moved = SceneObject::Create("Moved");
    // The probe sits one level below the object that is moved, so the change of activity has to
    // travel down the tree.
    AddProbe(SceneObject::Create("Child", moved->transform()), "c");
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->SetActive(false);
    AddProbe(hidden, "h");
    g_log.clear();
    struct Step {
        SceneObject* obj;
        SceneObject* parent;  // null: the scene root
        std::vector<std::string> want;
    };
    // The steps run in order on the same objects, each starting where the last one left them. The
    // third gives OnEnable only because the second had put the object under an inactive parent.
    const Step steps[] = {
        {moved, on, {}},                      // active to active: nothing to tell
        {moved, off, {"c.OnDisable"}},
        {moved, nullptr, {"c.OnEnable"}},
        {hidden, on, {}},                     // switched off itself: stays off anywhere
        {hidden, off, {}},
    };
    for (const Step& s : steps) {
        // Drops the entries of the step before, so each expected list holds one move only.
        g_log.clear();
        s.obj->transform()->SetParent(s.parent ? s.parent->transform() : nullptr, false);
        EXPECT_EQ(g_log, s.want) << s.obj->name() << " under " << (s.parent ? s.parent->name() : "the root");
    }
}

TEST_F(SceneTest, EveryReadAfterAMoveSeesItHoweverTheTreeWasReadBefore) {
    // top > mid > leaf; whichever of them was read before the top moves (a version kept, or a pose
    // read and cached too), every one reads the new pose and a moved-on version after it.
    for (int read = 0; read < 16; read++) {
        SceneObject* top = SceneObject::Create("Top");
        SceneObject* mid = SceneObject::Create("Mid", top->transform());
        SceneObject* leaf = SceneObject::Create("Leaf", mid->transform());
        mid->transform()->SetLocalPosition({1, 0, 0});
        leaf->transform()->SetLocalPosition({0, 1, 0});
        SceneObject* tree[] = {top, mid, leaf};
        uint64_t before[3] = {};
        for (int i = 0; i < 3; i++)
            if (read & (1 << i)) {
                before[i] = tree[i]->transform()->poseVersion();
                if (read & 8) (void)tree[i]->transform()->position();
            }
        for (int move = 1; move <= 2; move++) {
            // Only the top is moved. With move 1 it stands at 10, so Mid is at (11, 0) and Leaf at
            // (11, 1); with move 2 they are at x 21.
            top->transform()->SetPosition({10.0f * float(move), 0, 0});
            // The leaf is read before Mid, so it cannot rely on someone having refreshed its
            // parent first.
            EXPECT_EQ(leaf->transform()->position(), Vector3(10.0f * float(move) + 1, 1, 0)) << "read " << read;
            EXPECT_EQ(mid->transform()->position(), Vector3(10.0f * float(move) + 1, 0, 0)) << "read " << read;
            for (int i = 0; i < 3; i++) {
                // On the first move an object that was not read beforehand has no earlier version
                // to compare with. By the second move all three have been noted.
                if ((read & (1 << i)) || move == 2)
                    EXPECT_NE(tree[i]->transform()->poseVersion(), before[i]) << "read " << read << ", " << i;
                before[i] = tree[i]->transform()->poseVersion();
            }
        }
        // A change of scale must reach the leaf as well: from the top at x 20 the offsets double,
        // so Mid is at 22 and Leaf at (22, 2).
        top->transform()->SetLocalScale({2, 2, 1});
        EXPECT_EQ(leaf->transform()->position(), Vector3(22, 2, 0)) << "read " << read;
    }
}

TEST_F(SceneTest, AVersionNeverComesBackAcrossReparentingAndPosesFollowTheNewParent) {
    // Parents moved different numbers of times, so a version made of the new parents' changes
    // could land on one read under the old parent; a child and a grandchild ride along.
    SceneObject* parents[] = {SceneObject::Create("A"), SceneObject::Create("B"), SceneObject::Create("C")};
    // The three parents are moved 1, 4 and 7 times and end at (0, 0), (10, 3) and (20, 6).
    for (int i = 0; i < 3; i++)
        for (int k = 0; k <= 3 * i; k++) parents[i]->transform()->SetPosition({10.0f * float(i), float(k), 0});
    SceneObject* child = SceneObject::Create("Child", parents[2]->transform());
    SceneObject* leaf = SceneObject::Create("Leaf", child->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    leaf->transform()->SetLocalPosition({0, 1, 0});
    struct Move {
        int parent;  // -1: the scene's root
        bool keepWorldPose;
    };
    // The list mixes moves that keep the world pose with moves that keep the local one, and goes
    // both to and from the scene root.
    const Move moves[] = {{1, false}, {0, false}, {2, true}, {-1, false}, {0, true}, {1, false}, {-1, true}, {2, false}};
    // One set for the child and one for the leaf, kept through all the moves. Inserting a version
    // that was seen before reports false, which catches a return to any earlier value, not just
    // the last.
    std::set<uint64_t> seen[2];
    auto read = [&](const char* when) {
        SceneObject* tree[] = {child, leaf};
        for (int i = 0; i < 2; i++)
            EXPECT_TRUE(seen[i].insert(tree[i]->transform()->poseVersion()).second) << tree[i]->name() << " " << when;
    };
    read("at first");
    for (const Move& m : moves) {
        Transform* to = m.parent < 0 ? nullptr : parents[m.parent]->transform();
        // Both poses are read before the move, since SetParent changes one or the other.
        Vector3 was = child->transform()->position();
        Vector3 local = child->transform()->localPosition();
        child->transform()->SetParent(to, m.keepWorldPose);
        std::string when = "under " + (to ? to->gameObject()->name() : std::string("the root"));
        Vector3 base = to ? to->position() : Vector3{};
        // Adding is enough because the parents are neither turned nor scaled. The first move keeps
        // the local (1, 0) under B at (10, 3), so the child belongs at (11, 3) and its leaf at
        // (11, 4).
        Vector3 want = m.keepWorldPose ? was : base + local;
        EXPECT_EQ(child->transform()->position(), want) << when;
        EXPECT_EQ(leaf->transform()->position(), want + Vector3(0, 1, 0)) << when;
        read(when.c_str());
        Transform* above = to ? to : child->transform();  // one more change, above it where it can
        // Gives one more version to check under the same parent. The leaf must still lie exactly 1
        // above the child, wherever the change was made.
        above->SetPosition(above->position() + Vector3(0, 1, 0));
        EXPECT_EQ(leaf->transform()->position(), child->transform()->position() + Vector3(0, 1, 0)) << when;
        read((when + ", moved").c_str());
    }
}

TEST_F(SceneTest, MirroredParentReversesChildRotation) {
    SceneObject* p = SceneObject::Create("P");
    // Half a turn about y flips x, so the child's local x of 1 lands at -1 and its 30 degrees read
    // as -30 in the world.
    p->transform()->SetLocalEulerAngles({0, 180, 0});
    SceneObject* c = SceneObject::Create("C", p->transform());
    c->transform()->SetLocalPosition({1, 0});
    c->transform()->SetLocalEulerAngles({0, 0, 30});
    EXPECT_NEAR(c->transform()->position().x, -1, 1e-4);
    EXPECT_NEAR(c->transform()->rotation(), -30, 1e-4);
    // A world angle set through the mirrored parent must read back as the same 45, not as -45.
    c->transform()->SetRotation(45);
    EXPECT_NEAR(c->transform()->rotation(), 45, 1e-4);
    Vector2 right = c->transform()->right();
    // A mirrored object's local +x points the other way.
    EXPECT_NEAR(right.x, -std::cos(45 * Mathf::Deg2Rad), 1e-4);
}

TEST_F(SceneTest, FindAndComponentLookups) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* arm = SceneObject::Create("Arm", root->transform());
    SceneObject* hand = SceneObject::Create("Hand", arm->transform());
    AddProbe(hand, "h");
    // A path starts at a root, while a bare name is found at any depth. Find on a transform starts
    // from that transform, and ".." climbs one level.
    EXPECT_EQ(SceneObject::Find("Root/Arm/Hand"), hand);
    EXPECT_EQ(SceneObject::Find("Hand"), hand);
    EXPECT_EQ(root->transform()->Find("Arm/Hand"), hand->transform());
    EXPECT_EQ(hand->transform()->Find("../.."), root->transform());
    EXPECT_NE(root->GetComponentInChildren<Probe>(), nullptr);
    // The search upward begins with the object itself, so the hand finds its own probe.
    EXPECT_EQ(hand->GetComponentInParent<Probe>(), hand->GetComponent<Probe>());
    // Switching off the arm hides the hand below it too, though the hand's own switch is
    // untouched. Passing true makes the component search include inactive objects.
    arm->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(SceneObject::Find("Hand"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(hand->Path(), "Root/Arm/Hand");
}

TEST_F(SceneTest, SceneLoadKeepsSurvivorsOnly) {
    std::vector<std::string> built;
    // The loader fills a scene when it is loaded. The object it makes carries the scene's name,
    // which tells the contents of one load from those of another.
    World::Get().SetSceneLoader([&](const std::string& name, Scene&) {
        built.push_back(name);
        SceneObject::Create("From" + name);
    });
    SceneObject* keep = SceneObject::Create("Keep");
    SceneObject* lose = SceneObject::Create("Lose");
    DontDestroyOnLoad(keep);
    Ref<SceneObject> rk(keep), rl(lose);
    // This load is complete on return: Lose is gone and the new object can be found without
    // running a frame.
    World::Get().LoadScene("Battle");
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rl);
    EXPECT_NE(SceneObject::Find("FromBattle"), nullptr);
    // Not finished at the call, nor after one frame, but after the second. Only then are the old
    // scene's objects gone, while Keep outlives this load as well.
    auto op = World::Get().LoadSceneAsync("Menu");
    EXPECT_FALSE(op->isDone);
    Engine::Get().Frame(0.02f);
    EXPECT_FALSE(op->isDone) << "an asynchronous load completes a frame later";
    Engine::Get().Frame(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(World::Get().activeScene()->name(), "Menu");
    EXPECT_EQ(SceneObject::Find("FromBattle"), nullptr);
    EXPECT_TRUE(rk);
    // The loader refers to a local list of this test, so it is taken away before that list goes.
    World::Get().SetSceneLoader(nullptr);
}

TEST_F(SceneTest, FixedStepsFollowScaledTime) {
    SceneObject* o = SceneObject::Create("A");
    AddProbe(o, "a");
    // Frames are now longer than a fixed step, so one frame can hold several. Frame is called with
    // 0 below, and the time moved is the 0.05 s given here.
    Engine::Get().SetDeterministic(true, 0.05f, 1);
    Engine::Get().Frame(0);
    g_log.clear();
    // With game time stopped no fixed step falls due, but Update still runs once a frame.
    Time::timeScale = 0;
    Engine::Get().Frame(0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Update"), 1);
    Time::timeScale = 1;
    g_log.clear();
    for (int i = 0; i < 4; i++) Engine::Get().Frame(0);
    // 4 frames of 0.05 s = 0.2 s = 10 fixed steps of 0.02 s.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.FixedUpdate"), 10);
}
}  // namespace

namespace {
TEST_F(SceneTest, ATreesHierarchyVersionMovesWithEveryJoinLeaveAndReorderBelowItAndOnlyThen) {
    // The change is a plain function pointer, so the lambdas below can capture nothing and get the
    // tree through their arguments.
    struct Case {
        const char* what;
        bool bumps;
        void (*change)(SceneObject* root, SceneObject* mid, SceneObject* leaf);
    };
    // The version must move when an object or component joins or leaves the tree, or when siblings
    // change places. Pose, name and activity leave the structure alone, and moving the whole tree
    // changes only what is above its root.
    const Case cases[] = {
        {"a component added deep down", true, [](SceneObject*, SceneObject*, SceneObject* leaf) { leaf->AddComponent<Probe>(); }},
        {"a component destroyed", true,
         [](SceneObject*, SceneObject* mid, SceneObject*) { DestroyImmediate(mid->components()[0].get()); }},
        {"an object made under a leaf", true,
         [](SceneObject*, SceneObject*, SceneObject* leaf) { SceneObject::Create("New", leaf->transform()); }},
        {"an object moved in", true,
         [](SceneObject*, SceneObject* mid, SceneObject*) { SceneObject::Create("Loose")->transform()->SetParent(mid->transform()); }},
        {"a leaf moved out", true, [](SceneObject*, SceneObject*, SceneObject* leaf) { leaf->transform()->SetParent(nullptr); }},
        {"a leaf destroyed", true, [](SceneObject*, SceneObject*, SceneObject* leaf) { DestroyImmediate(leaf); }},
        {"siblings reordered", true, [](SceneObject*, SceneObject*, SceneObject* leaf) { leaf->transform()->SetAsFirstSibling(); }},
        {"poses, names and activity", false,
         [](SceneObject* root, SceneObject* mid, SceneObject* leaf) {
             mid->transform()->SetLocalPosition({3, 1, 0});
             root->transform()->SetLocalEulerAngles({0, 0, 40});
             leaf->SetName("Renamed");
             leaf->SetActive(false);
             mid->SetActive(false);
             mid->SetActive(true);
         }},
        {"the whole tree moved under another", false,
         [](SceneObject* root, SceneObject*, SceneObject*) { root->transform()->SetParent(SceneObject::Create("Shelf")->transform()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* root = SceneObject::Create("Root");
        SceneObject* mid = SceneObject::Create("Mid", root->transform());
        AddProbe(mid, "mid");
        // A sibling ahead of Leaf, so that making Leaf the first one is a real change of order.
        SceneObject::Create("First", mid->transform());
        SceneObject* leaf = SceneObject::Create("Leaf", mid->transform());
        // Read once the tree is built, so the joins made while building it do not count as the
        // change.
        const uint64_t rootWas = root->hierarchyVersion(), midWas = mid->hierarchyVersion();
        c.change(root, mid, leaf);
        EXPECT_EQ(root->hierarchyVersion() != rootWas, c.bumps);
        EXPECT_EQ(mid->hierarchyVersion() != midWas, c.bumps) << "every object above the change sees it";
        // Goes up to the topmost object first, because the last case hangs the tree under a shelf
        // that has to go as well.
        DestroyImmediate(root->transform()->root()->gameObject());
    }
}
}  // namespace
