/*
 * Checks animation controllers read from JSON, whose parameters choose states and whose clips
 * write curve values into component fields found by name. The fixture writes the controller and
 * clip files into temporary assets and builds a small object from a template. A test then sets
 * parameters or layer weights, advances time with Run and reads the Limb's fields. The remaining
 * tests check that bad content is refused with a pointer to the offending place, and that numeric
 * field access converts as expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/template.h"
#include "platform/base/log.h"
#include "platform/time/animator.h"
#include "support/temp_assets.h"
#include "time_fixture.h"

namespace {
// The component the curves drive. Its initial values are the rest values the tests count on: 3 for
// the angle and 750 for the force, wherever no clip animates the field. The int, bool and text
// fields are there for the checks on which kinds a number can be written to.
class Limb : public Component {
public:
    float restingAngle = 3;
    float force = 750;
    int steps = 0;
    bool flag = false;
    std::string label;
};
}  // namespace
// The JSON and the last test find the type and its fields by these registered names, so a field
// left out here could not be named by a curve.
REFLECT(Limb, Component, FIELD(restingAngle), FIELD(force), FIELD(steps), FIELD(flag), FIELD(label));

namespace {
// "Left" is listed first, but "default" makes the layer start in "Idle". The constant curves give
// each of those states its own angle, 5 or -90, so the field shows which one is active. "Walk"
// names a clip file instead of holding its curves. The second layer starts at weight 0 and has no
// effect until a test raises it.
const char* kRig = R"({
  "parameters": {"Walk": false, "LookAt": 1},
  "layers": [
    {"name": "Base", "default": "Idle",
     "states": {
       "Left": {"clip": {"curves": [{"path": "ArmL", "component": "Limb", "field": "restingAngle", "keys": [[0, -90]]}]}},
       "Idle": {"clip": {"curves": [{"path": "ArmL", "component": "Limb", "field": "restingAngle", "keys": [[0, 5]]}]}},
       "Walk": {"clip": "Swing"}},
     "transitions": [
       {"from": "Idle", "to": "Walk", "when": {"Walk": true}},
       {"from": "Walk", "to": "Idle", "when": {"Walk": false}},
       {"from": "*", "to": "Left", "when": {"LookAt": {"less": 0}}},
       {"from": "Left", "to": "Idle", "when": {"LookAt": {"greater": 0}}}]},
    {"name": "PunchArmR", "weight": 0,
     "states": {"Punch": {"clip": {"curves": [
       {"path": "ArmL", "component": "Limb", "field": "restingAngle", "keys": [[0, 50]]},
       {"path": "ArmL", "component": "Limb", "field": "force", "keys": [[0, 0]]}]}}}}]
})";
const char* kSwing = R"({"length": 1, "loop": true, "curves": [
  {"path": "ArmL", "component": "Limb", "field": "restingAngle", "keys": [[0, 0], [0.5, 40], [1, 0]]}]})";

class AnimatorTest : public TimeTest {
protected:
    void SetUp() override {
        TimeTest::SetUp();
        // Emptied before the files are written and again in TearDown, so that no cached controller
        // outlives the temporary assets it was read from.
        AnimatorController::ClearCache();
        assets.Write("Animations/Rig.json", kRig);
        assets.Write("Animations/Clips/Swing.json", kSwing);
    }
    void TearDown() override {
        AnimatorController::ClearCache();
        TimeTest::TearDown();
    }
    // A root with an animator over a child "ArmL" with a Limb, built from a template.
    Animator* MakeRig(const std::string& controller = "Rig") {
        Json node = Json::parse(R"({"name": "Rig", "components": [{"type": "Animator"}],
                                    "children": [{"name": "ArmL", "components": [{"type": "Limb"}]}]})");
        // The reference is filled in after parsing so that one template serves all the
        // controllers: "animator:Rig" stands for Animations/Rig.json.
        node["components"][0]["controller"] = "animator:" + controller;
        SceneObject* root = Template::FromJson(node, "test")->Instantiate();
        limb = root->transform()->Find("ArmL")->gameObject()->GetComponent<Limb>();
        return root->GetComponent<Animator>();
    }
    TempAssets assets;
    Limb* limb = nullptr;
};

TEST_F(AnimatorTest, ParametersSwitchStatesThatDriveTheField) {
    Animator* a = MakeRig();
    EXPECT_FLOAT_EQ(a->GetFloat("LookAt"), 1) << "defaults from the controller";
    EXPECT_FALSE(a->GetBool("Walk"));
    Run(0.125f);
    EXPECT_EQ(a->GetCurrentState(0), "Idle");
    EXPECT_FLOAT_EQ(limb->restingAngle, 5);

    a->SetBool("Walk", true);
    Run(0.25f);  // the walk clip plays from the frame it was entered
    EXPECT_EQ(a->GetCurrentState(0), "Walk");
    // 0.25 s into the clip is halfway between the keys at 0 and 0.5 s, hence half of 40.
    EXPECT_FLOAT_EQ(limb->restingAngle, 20);
    Run(0.25f);
    EXPECT_FLOAT_EQ(limb->restingAngle, 40);
    Run(0.625f);
    EXPECT_FLOAT_EQ(limb->restingAngle, 10) << "looped round: 1.125 s is 0.125 s into the clip";

    a->SetBool("Walk", false);
    Run(0.125f);
    EXPECT_EQ(a->GetCurrentState(0), "Idle");
    EXPECT_FLOAT_EQ(limb->restingAngle, 5);

    a->SetFloat("LookAt", -1);
    a->SetBool("LookAt", true);  // wrong kind: ignored
    Run(0.125f);
    // -1 satisfies "less than 0" on the transition from "*", which applies although the layer is
    // in "Idle".
    EXPECT_EQ(a->GetCurrentState(0), "Left");
    EXPECT_FLOAT_EQ(a->GetFloat("LookAt"), -1);
    EXPECT_FLOAT_EQ(limb->restingAngle, -90);
    a->SetFloat("LookAt", 1);
    Run(0.125f);
    EXPECT_EQ(a->GetCurrentState(0), "Idle");
}

TEST_F(AnimatorTest, LayerWeightBlendsOverTheBaseAndTheRestValue) {
    Animator* a = MakeRig();
    int punch = a->GetLayerIndex("PunchArmR");
    ASSERT_EQ(punch, 1);
    EXPECT_EQ(a->GetLayerIndex("Nope"), -1);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(punch), 0);
    // The layer is mixed linearly over what lies beneath it. At weight 0.5 the angle is 5 + 0.5 *
    // (50 - 5) = 27.5 and the force is 750 + 0.5 * (0 - 750) = 375.
    struct Case {
        float weight, angle, force;
    };
    // The base animates the angle (5); the force is only animated by the layer, over its rest 750.
    for (Case c : {Case{0, 5, 750}, Case{0.5f, 27.5f, 375}, Case{1, 50, 0}, Case{0, 5, 750}}) {
        SCOPED_TRACE(c.weight);
        a->SetLayerWeight(punch, c.weight);
        EXPECT_FLOAT_EQ(a->GetLayerWeight(punch), c.weight);
        Run(0.125f);
        EXPECT_FLOAT_EQ(limb->restingAngle, c.angle);
        // The last row follows weight 1, which left the force at 0. Getting 750 back shows that
        // the rest value is remembered and not taken from the field's current content.
        EXPECT_FLOAT_EQ(limb->force, c.force);
    }
    a->SetLayerWeight(-1, 1);  // unknown layers are ignored
    a->SetLayerWeight(7, 1);
}

TEST_F(AnimatorTest, TransitionDurationCrossFadesTheStates) {
    // The layer names no default and starts in "A". Only "B" animates the angle, so the fade also
    // has to blend a field that one side leaves at rest.
    assets.Write("Animations/Fade.json", R"({"parameters": {"Go": false}, "layers": [{"name": "Base",
      "states": {
        "A": {"clip": {"curves": [{"path": "ArmL", "component": "Limb", "field": "force", "keys": [[0, 200]]}]}},
        "B": {"clip": {"curves": [{"path": "ArmL", "component": "Limb", "field": "force", "keys": [[0, 100]]},
                                  {"path": "ArmL", "component": "Limb", "field": "restingAngle", "keys": [[0, 43]]}]}}},
      "transitions": [{"from": "A", "to": "B", "when": {"Go": true}, "duration": 0.5}]}]})");
    Animator* a = MakeRig("Fade");
    Run(0.125f);
    EXPECT_FLOAT_EQ(limb->force, 200);
    EXPECT_FLOAT_EQ(limb->restingAngle, 3) << "not animated by A: the field rests";
    a->SetBool("Go", true);
    // One frame of 0.125 s is a quarter of the 0.5 s fade: 200 + 0.25 * (100 - 200) = 175, and 3 +
    // 0.25 * (43 - 3) = 13.
    Run(0.125f);
    EXPECT_FLOAT_EQ(limb->force, 175) << "a quarter of the way from A to B";
    EXPECT_FLOAT_EQ(limb->restingAngle, 13) << "a quarter of the way from rest to B";
    Run(0.375f);
    EXPECT_FLOAT_EQ(limb->force, 100);
    EXPECT_FLOAT_EQ(limb->restingAngle, 43);
    // One more frame after the fade has ended, to see that the value holds.
    Run(0.125f);
    EXPECT_FLOAT_EQ(limb->force, 100);
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesFieldsAlone) {
    Animator* a = MakeRig();
    Run(0.125f);
    a->SetEnabled(false);
    // 77 is neither the clip's 5 nor the rest value 3, so either one being written back would be
    // noticed.
    limb->restingAngle = 77;
    Run(0.25f);
    EXPECT_FLOAT_EQ(limb->restingAngle, 77);
}

TEST_F(AnimatorTest, MissingChildIsReportedAndTheRestStillAnimates) {
    assets.Write("Animations/Partial.json", R"({"layers": [{"name": "Base", "states": {"S": {"clip": {"curves": [
      {"path": "ArmR", "component": "Limb", "field": "force", "keys": [[0, 1]]},
      {"path": "ArmL", "component": "Limb", "field": "force", "keys": [[0, 2]]}]}}}}]})");
    Log::SetQuiet(true);
    int warnings = Log::WarningCount();
    MakeRig("Partial");
    Run(0.25f);
    Log::SetQuiet(false);
    // The run covers two frames, yet the missing child is reported once, not once per frame.
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_FLOAT_EQ(limb->force, 2);
}

TEST_F(AnimatorTest, ContentErrorsNameTheFileAndThePlace) {
    struct Case {
        const char* name;
        std::string json;
        const char* pointer;
    };
    // Wraps one curve in the smallest controller that holds it, which is why the pointers for
    // these rows start with /layers/0/states/S/clip/curves/0.
    auto state = [](const std::string& curve) {
        return R"({"parameters": {"Walk": false}, "layers": [{"name": "B", "states": {"S": {"clip": {"curves": [)" + curve +
               "]}}}}]}";
    };
    // Two keys at the same time, 0.5, already count as out of order, and the second one is blamed.
    // A missing clip file is reported at the reference in the controller. An unknown key is an
    // error and is not skipped, so a typing mistake cannot go unnoticed.
    const Case cases[] = {
        {"unknown component", state(R"({"component": "Nope", "field": "x", "keys": [[0, 1]]})"),
         "/layers/0/states/S/clip/curves/0/component"},
        {"text field", state(R"({"component": "Limb", "field": "label", "keys": [[0, 1]]})"),
         "/layers/0/states/S/clip/curves/0/field"},
        {"keys out of order", state(R"({"component": "Limb", "field": "force", "keys": [[0.5, 1], [0.5, 2]]})"),
         "/layers/0/states/S/clip/curves/0/keys/1"},
        {"missing clip file", R"({"layers": [{"name": "B", "states": {"S": {"clip": "Gone"}}}]})",
         "/layers/0/states/S/clip"},
        {"unknown parameter",
         R"({"layers": [{"name": "B", "states": {"S": {}}, "transitions": [{"from": "*", "to": "S", "when": {"Run": true}}]}]})",
         "/layers/0/transitions/0/when/Run"},
        {"bool tested as float",
         R"({"parameters": {"Walk": false}, "layers": [{"name": "B", "states": {"S": {}}, "transitions": [{"from": "*", "to": "S", "when": {"Walk": {"less": 1}}}]}]})",
         "/layers/0/transitions/0/when/Walk"},
        {"unknown state",
         R"({"layers": [{"name": "B", "states": {"S": {}}, "transitions": [{"from": "S", "to": "T"}]}]})",
         "/layers/0/transitions/0/to"},
        {"misspelt key", R"({"layers": [{"name": "B", "wieght": 1, "states": {"S": {}}}]})", "/layers/0/wieght"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows all reuse the name "Bad", so a controller cached under it must not stand in for
        // the new text.
        AnimatorController::ClearCache();
        assets.Write("Animations/Bad.json", c.json);
        try {
            AnimatorController::Load("Bad");
            // Reached only if Load did not throw. It records the failure without leaving the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "Animations/Bad.json");
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        }
    }
}

TEST_F(AnimatorTest, TemplateNamingAMissingControllerFailsAtLoad) {
    try {
        MakeRig("Missing");
        ADD_FAILURE() << "built";
    } catch (const LoadError& e) {
        // The pointer leads into the template that names the controller, since there is no
        // controller file to point into.
        EXPECT_EQ(e.pointer(), "/components/0/controller") << e.what();
    }
}

TEST(ReflectNumbers, FieldsOfNumbersAndBoolsTakeFloatsOthersDoNot) {
    const reflect::TypeInfo* t = reflect::Registry::Find("Limb");
    ASSERT_NE(t, nullptr);
    Limb limb;
    struct Case {
        const char* field;
        float written, readBack;
    };
    // Ints round to the nearest value on both sides of zero: cutting off the fraction would give 2
    // and -2 here. A bool turns true from 0.5 upwards.
    for (Case c : {Case{"restingAngle", -12.5f, -12.5f}, Case{"steps", 2.6f, 3}, Case{"steps", -2.6f, -3},
                   Case{"flag", 0.5f, 1}, Case{"flag", 0.49f, 0}}) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.written));
        const reflect::FieldInfo* f = t->FindField(c.field);
        ASSERT_TRUE(f && f->setFloat && f->getFloat);
        f->setFloat(static_cast<Component*>(&limb), c.written);
        EXPECT_FLOAT_EQ(f->getFloat(static_cast<const Component*>(&limb)), c.readBack);
    }
    // Read from the member itself, so the result does not rest on the setter and getter merely
    // agreeing with each other.
    EXPECT_EQ(limb.steps, -3);
    // An empty setFloat marks a field that cannot take numbers, as with text.
    EXPECT_FALSE(t->FindField("label")->setFloat);
}
}  // namespace
