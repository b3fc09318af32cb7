/*
 * Checks an ordered list of weak references whose members can leave during a walk or be destroyed
 * without leaving. A removal leaves a hole that iteration passes over, and later joins squeeze the
 * holes out without disturbing the order of the rest. A destroyed member differs from one that
 * left: its entry still turns up in a walk, as an empty reference, until a squeeze takes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "util/registration_list.h"

namespace {
class RegistrationListTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }
    // A dash marks an entry whose object is gone. Code that walks the list needs the same test
    // before using a reference.
    static std::vector<std::string> Names(const RegistrationList<SceneObject>& list) {
        std::vector<std::string> out;
        for (const Ref<SceneObject>& r : list) out.push_back(r ? r->name() : "-");
        return out;
    }
};

TEST_F(RegistrationListTest, WhatStaysKeepsItsOrderThroughLeavesRejoinsAndSqueezes) {
    RegistrationList<SceneObject> list;
    std::vector<SceneObject*> o;
    for (const char* n : {"A", "B", "C", "D", "E"}) o.push_back(SceneObject::Create(n));
    for (SceneObject* x : o) EXPECT_TRUE(list.Add(x));
    EXPECT_FALSE(list.Add(o[1])) << "listed once";
    // The first removal reports true and the repeat false, so the result tells whether the thing
    // was listed.
    EXPECT_TRUE(list.Remove(o[1]));
    EXPECT_FALSE(list.Remove(o[1]));
    EXPECT_TRUE(list.Remove(o[3]));
    EXPECT_FALSE(list.Contains(o[3]));
    EXPECT_TRUE(list.Contains(o[4]));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "C", "E"}));
    EXPECT_TRUE(list.Add(o[1]));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "C", "E", "B"})) << "a thing that rejoins comes last";
    // Leaving while the list is walked leaves the walk intact.
    for (const Ref<SceneObject>& r : list.items())
        if (r) list.Remove(r.Get());
    // The loop above removes each member as it is visited. If Remove moved later entries forward,
    // the walk would step over some and the list would not end up empty.
    EXPECT_TRUE(list.empty());
}

TEST_F(RegistrationListTest, AThingDestroyedWithoutLeavingReadsAsAbsentAndIsNeverFound) {
    RegistrationList<SceneObject> list;
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    list.Add(a);
    list.Add(b);
    // The object is destroyed with no call to Remove, so its slot stays in the list and A's place
    // shows as a dash.
    DestroyImmediate(a);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"-", "B"}));
    // Many joins and leaves later the absent entry is squeezed out with the holes.
    for (int i = 0; i < 8; i++) {
        SceneObject* x = SceneObject::Create("X");
        list.Add(x);
        list.Remove(x);
    }
    // B leaves and rejoins as well, so the single name left shows that neither its old slot nor
    // the dead entry for A survived the churn.
    list.Remove(b);
    list.Add(b);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"B"}));
}
}  // namespace
