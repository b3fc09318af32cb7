/*
 * Contrasts two rules for who holds a manager class's single place: the first to wake, or the
 * last. Both sample managers claim the place in Awake and give it up in OnDestroy, and they write
 * each engine hook they hear to a shared log. The tests create managers by name, run frames or
 * destroy objects, and then compare the place and the log with what the rule promises. The place
 * itself is static and outlives each test, so the engine reset around a test has to leave it
 * reading as empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "util/manager_instance.h"

namespace {
// Entries have the form of object name, dot, hook name. The log is shared by the tests here, so
// SetUp clears it.
std::vector<std::string> g_heard;

// A manager of each rule that notes the hooks it hears.
template <typename Self> class NotingManager : public Component {
public:
    void OnEnable() override { g_heard.push_back(name() + ".OnEnable"); }
    void Start() override { g_heard.push_back(name() + ".Start"); }
    void Update() override { g_heard.push_back(name() + ".Update"); }
    // Self lets the base reach the static place of the derived class; the cast holds because each
    // manager passes its own type as Self. Release is called by a manager that does not hold the
    // place too, and must then leave the holder alone.
    void OnDestroy() override { Self::Instance.Release(static_cast<Self*>(this)); }
};

class KeepsFirst : public NotingManager<KeepsFirst> {
public:
    static inline FirstInstance<KeepsFirst> Instance;
    void Awake() override { Instance.Claim(this); }
};

class TakesLast : public NotingManager<TakesLast> {
public:
    static inline LastInstance<TakesLast> Instance;
    void Awake() override { Instance.Take(this); }
};

class ManagerRules : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        g_heard.clear();
    }
    void TearDown() override { Engine::Get().Reset(); }
    // The object is named before the component is added, because adding it already runs Awake and
    // OnEnable, and OnEnable logs that name.
    template <typename T> T* Make(const std::string& name) { return SceneObject::Create(name)->AddComponent<T>(); }
    static bool Heard(const std::string& what) {
        return std::find(g_heard.begin(), g_heard.end(), what) != g_heard.end();
    }
};

TEST_F(ManagerRules, TheFirstIsKeptAndALaterOneGoesWithItsWholeObjectHearingNothing) {
    KeepsFirst* first = Make<KeepsFirst>("First");
    SceneObject* laterObject = SceneObject::Create("Later");
    SceneObject* child = SceneObject::Create("Child", laterObject->transform());
    // These handles turn false once their object is destroyed, so they can still be asked after
    // the frame, when raw pointers would dangle.
    Ref<SceneObject> later(laterObject), laterChild(child);
    // The claim is made and lost inside AddComponent, so the duplicate is already disabled when
    // the call returns.
    Ref<KeepsFirst> duplicate(laterObject->AddComponent<KeepsFirst>());
    EXPECT_TRUE(KeepsFirst::Instance == first);
    EXPECT_FALSE(duplicate->enabled()) << "it stops at once, before the end of the frame";
    // Removal of the duplicate's object is only queued until now; the frame carries it out and
    // also gives the first manager its Start.
    Engine::Get().Frame(0.02f);
    EXPECT_FALSE(later) << "the duplicate's scene object is removed, not only the component";
    EXPECT_FALSE(laterChild);
    EXPECT_TRUE(Heard("First.Start"));
    EXPECT_FALSE(Heard("Later.OnEnable"));
    EXPECT_FALSE(Heard("Later.Start"));
    EXPECT_FALSE(Heard("Later.Update"));
    EXPECT_TRUE(KeepsFirst::Instance == first) << "the duplicate's going does not empty the place";

    // Once the first is gone the place is free for the next one to wake.
    DestroyImmediate(first->gameObject());
    EXPECT_TRUE(KeepsFirst::Instance == nullptr);
    KeepsFirst* next = Make<KeepsFirst>("Next");
    EXPECT_TRUE(KeepsFirst::Instance == next);
}

TEST_F(ManagerRules, TheLastTakesThePlaceAndOnlyItsGoingEmptiesIt) {
    TakesLast* older = Make<TakesLast>("Older");
    TakesLast* newer = Make<TakesLast>("Newer");
    EXPECT_TRUE(TakesLast::Instance == newer);
    Engine::Get().Frame(0.02f);
    EXPECT_TRUE(Heard("Older.Update")) << "the replaced manager keeps running";
    // The older manager's OnDestroy calls Release as well, but the place now belongs to the newer
    // one and must not be emptied.
    DestroyImmediate(older->gameObject());
    EXPECT_TRUE(TakesLast::Instance == newer);
    DestroyImmediate(newer->gameObject());
    EXPECT_TRUE(TakesLast::Instance == nullptr);
}

TEST_F(ManagerRules, LookingUpNeverMakesAManagerAndOnlyGetOrCreateDoes) {
    EXPECT_EQ(KeepsFirst::Instance.Get(), nullptr);
    EXPECT_TRUE(World::Get().AllRoots().empty());
    KeepsFirst* made = KeepsFirst::Instance.GetOrCreate("Made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Made");
    // The name matters just when a manager has to be made. Here one exists, so Again is ignored
    // and the world still has a single root.
    EXPECT_EQ(KeepsFirst::Instance.GetOrCreate("Again"), made);
    EXPECT_EQ(World::Get().AllRoots().size(), 1u);
}

TEST_F(ManagerRules, AManagerDeletedWithoutItsHooksReadsAsNone) {
    // A world reset tears objects down; the place is a weak handle, so it never dangles.
    Make<KeepsFirst>("First");
    Make<TakesLast>("Last");
    // This teardown skips OnDestroy, so Release does not run and the place empties solely because
    // its handle no longer finds an object.
    World::Reset();
    EXPECT_TRUE(KeepsFirst::Instance == nullptr);
    EXPECT_TRUE(TakesLast::Instance == nullptr);
}
}  // namespace
