/*
 * Writes JSON templates and scenes into a temporary folder, loads them through the engine and
 * checks the objects that come out, or the text of the error. Bomb, Fuse and Pair are reflected
 * test types whose fields the JSON fills in. Data flows from a written file through
 * Template::Load, which reports bad content, to Instantiate, which builds the objects and reports
 * references to objects that are not there. Engine, world, template cache and scene loader are
 * shared between tests, so the fixture resets the engine around each test, and tests that install
 * the scene loader take it out again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/scene/event_list.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "support/temp_assets.h"

// ICE is 5 although it stands third, so a reader that took a name's position for its value would
// give 2 and fail the check on kind.
enum class FuseKind { NONE, FIRE, ICE = 5 };
// The order of the names here is the order in which the "bad enum" case below expects them in the
// message.
REFLECT_ENUM(FuseKind, NONE, FIRE, ICE)

namespace {
struct Pair {
    std::string key;
    int value = 0;
};

// Target for event listeners. Light adds 1 and LightBy adds its argument, so the total in lit
// tells which of them ran and with what value.
class Fuse : public Component {
public:
    float time = 1;
    int lit = 0;
    void Light() { lit++; }
    void LightBy(int n) { lit += n; }
};

// Has a field for each kind of value the tests write in JSON: plain values, an enum, a vector, a
// colour, containers, references, a template and an event list.
class Bomb : public Component {
public:
    float range = 1;
    int count = 0;
    bool armed = false;
    std::string label;
    FuseKind kind = FuseKind::NONE;
    Vector2 offset;
    Color tint;
    std::vector<Pair> pairs;
    std::map<std::string, float> weights;
    Ref<SceneObject> smoke;
    Ref<Fuse> fuse;
    // This field accepts any component, while fuse accepts only a Fuse. A type written in the
    // reference itself is therefore what narrows the choice here.
    Ref<Component> part;
    TemplateRef fx;
    EventList<int> onBoom;
    // What Awake saw: fields and references are in place before hooks run.
    bool awakeSawFuse = false;
    // The state has to be noted inside the hook: a test that looked at fuse after Instantiate
    // could not tell whether it was set before or after Awake.
    void Awake() override { awakeSawFuse = bool(fuse); }
};
}  // namespace

// Only members listed in these macros can be named in JSON. Fuse::lit and Bomb::awakeSawFuse are
// left out, so code alone changes them.
REFLECT_STRUCT(Pair, FIELD(key), FIELD(value))
REFLECT(Fuse, Component, FIELD(time), METHOD(Light), METHOD(LightBy))
REFLECT(Bomb, Component, FIELD(range), FIELD(count), FIELD(armed), FIELD(label), FIELD(kind), FIELD(offset),
        FIELD(tint), FIELD(pairs), FIELD(weights), FIELD(smoke), FIELD(fuse), FIELD(part), FIELD(fx), FIELD(onBoom))

namespace {
class TemplateTest : public ::testing::Test {
protected:
    // Resetting before the test as well as after it keeps objects left by another suite out of the
    // counts and lookups made here.
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }
    // As a member, the folder exists before SetUp and outlives TearDown, so the engine is reset
    // while its assets are still in place.
    TempAssets assets;
};

// Reference paths start at the object that holds the component: "@Smoke/Wick" goes to its child
// Smoke, then to Wick. Smoke is inactive, so resolving must reach inactive objects too. The fx
// field needs a template named Spark, so a test that loads this text must write one first.
const char* kBase = R"({
  "name": "Bomb", "layer": 5, "position": [1, 2],
  "components": [
    {"type": "Bomb", "range": 3, "count": 2, "armed": true, "label": "boom", "kind": "ice",
     "offset": [0.5, -1], "tint": "#ff000080", "pairs": [{"key": "a", "value": 1}], "weights": {"x": 0.25},
     "smoke": "@Smoke", "fuse": "@Smoke/Wick:Fuse", "fx": "template:Spark",
     "onBoom": [{"target": "@Smoke/Wick", "method": "Fuse.LightBy"}, {"target": "@Smoke/Wick", "method": "Fuse.Light"}]}
  ],
  "children": [
    {"name": "Smoke", "active": false, "children": [
      {"name": "Wick", "components": [{"type": "Fuse", "time": 4}]}
    ]}
  ]
})";

TEST_F(TemplateTest, EveryFieldKindIsAuthoredAndReferencesResolve) {
    assets.Write("Prefabs/Bomb.json", kBase);
    // The file sits in a subfolder, yet kBase asks for plain "Spark", so lookup by bare name has
    // to search below Prefabs.
    assets.Write("Prefabs/Effects/Spark.json", R"({"name": "Spark"})");
    auto t = Template::Load("Bomb");
    SceneObject* o = t->Instantiate();
    auto* b = o->GetComponent<Bomb>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(o->layer(), 5);
    // The template gives two numbers, [1, 2], and z is filled in as 0.
    EXPECT_EQ(o->transform()->position(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(b->range, 3);
    EXPECT_EQ(b->count, 2);
    EXPECT_TRUE(b->armed);
    EXPECT_EQ(b->label, "boom");
    EXPECT_EQ(b->kind, FuseKind::ICE) << "enum names are read without regard to case";
    EXPECT_EQ(b->offset, Vector2(0.5f, -1));
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, so about 0.502 once
    // divided by 255.
    EXPECT_NEAR(b->tint.a, 128 / 255.f, 1e-4);
    ASSERT_EQ(b->pairs.size(), 1u);
    EXPECT_EQ(b->pairs[0].value, 1);
    EXPECT_FLOAT_EQ(b->weights["x"], 0.25f);
    EXPECT_EQ(b->smoke.Get(), o->transform()->Find("Smoke")->gameObject());
    ASSERT_TRUE(b->fuse);
    EXPECT_FLOAT_EQ(b->fuse->time, 4);
    EXPECT_TRUE(b->awakeSawFuse);
    ASSERT_TRUE(b->fx.Get());
    EXPECT_EQ(b->fx.Get()->name(), "Spark");
    // The event list passes its argument to one-argument listeners and calls the others plainly.
    b->onBoom.Invoke(3);
    // Invoke(3) reaches LightBy with 3 and Light without an argument, so lit goes from 0 to 3 + 1
    // = 4.
    EXPECT_EQ(b->fuse->lit, 4);
    // A listener whose target is gone is skipped.
    DestroyImmediate(b->fuse.Get());
    b->onBoom.Invoke(3);
    // Instances are independent copies.
    SceneObject* o2 = t->Instantiate({7, 0, 0}, 90);
    EXPECT_NE(o2->GetComponent<Bomb>()->fuse.Get(), nullptr);
    EXPECT_NEAR(o2->transform()->rotation(), 90, 1e-4);
    EXPECT_EQ(o2->transform()->position().x, 7);
}

TEST_F(TemplateTest, VariantsOverrideByTypeAndChildName) {
    assets.Write("Prefabs/Bomb.json", kBase);
    assets.Write("Prefabs/Effects/Spark.json", R"({"name": "Spark"})");
    // Components merge with the base by type and children by name. The Bomb entry changes the
    // inherited Bomb, the Fuse entry finds no match on the root and is added, Smoke and Wick are
    // matched level by level, and Extra becomes a new child built from its own base.
    assets.Write("Prefabs/BigBomb.json", R"({
      "base": "Bomb", "name": "BigBomb",
      "components": [{"type": "Bomb", "range": 9}, {"type": "Fuse", "time": 0.5}],
      "children": [{"name": "Smoke", "active": true, "children": [{"name": "Wick", "components": [{"type": "Fuse", "time": 8}]}]},
                   {"name": "Extra", "base": "Effects/Spark"}]
    })");
    SceneObject* o = Template::Load("Prefabs/BigBomb")->Instantiate();
    auto* b = o->GetComponent<Bomb>();
    EXPECT_EQ(o->name(), "BigBomb");
    EXPECT_FLOAT_EQ(b->range, 9);
    EXPECT_EQ(b->count, 2) << "fields not named by the variant keep the base's values";
    EXPECT_FLOAT_EQ(o->GetComponent<Fuse>()->time, 0.5f) << "a component the base lacks is added";
    EXPECT_TRUE(o->transform()->Find("Smoke")->gameObject()->activeSelf());
    // The reference written in the base still leads to Wick, whose time the variant changed from 4
    // to 8. The root's new Fuse has 0.5, so 8 also shows that the reference did not settle on that
    // one.
    EXPECT_FLOAT_EQ(b->fuse->time, 8);
    // One Fuse, not two: the variant's entry was merged into Wick's Fuse instead of being added
    // beside it.
    EXPECT_EQ(o->transform()->Find("Smoke/Wick")->gameObject()->GetComponents<Fuse>().size(), 1u);
    ASSERT_NE(o->transform()->Find("Extra"), nullptr);
}

struct BadCase {
    const char* what;
    // A std::string owns its text, which matters because the deep nesting case is joined together
    // at run time from a temporary.
    std::string json;
    const char* pointer;   // expected in the message
    const char* expected;  // expected in the message
};

TEST_F(TemplateTest, ContentErrorsNameTheFileThePointerAndTheExpectation) {
    assets.Write("Prefabs/Ok.json", R"({"name": "Ok"})");
    // Pointers count array entries from 0. Large numbers fail at different stages: 1e400 does not
    // fit a double, so the parser refuses it, while 1e300 parses but exceeds a float's limit of
    // about 3.4e38 and fails at its field. Positions and vectors have a tighter limit, as 1e30 and
    // -1e20 would both fit a float.
    const BadCase cases[] = {
        {"unknown type", R"({"name": "X", "components": [{"type": "Nope"}]})", "/components/0/type", "known component type"},
        {"unknown field", R"({"name": "X", "components": [{"type": "Fuse", "tiem": 1}]})", "/components/0/tiem", "unknown field 'tiem'"},
        {"wrong value", R"({"name": "X", "components": [{"type": "Fuse", "time": "soon"}]})", "/components/0/time", "expected a number"},
        {"bad enum", R"({"name": "X", "components": [{"type": "Bomb", "kind": "lava"}]})", "/components/0/kind", "expected one of NONE, FIRE, ICE"},
        {"unknown method", R"({"name": "X", "components": [{"type": "Bomb", "onBoom": [{"method": "Fuse.Explode"}]}]})", "/components/0/onBoom/0/method", "bindable method"},
        {"missing template", R"({"name": "X", "components": [{"type": "Bomb", "fx": "template:Ghost"}]})", "/components/0/fx", "template named 'Ghost'"},
        {"missing base", R"({"name": "X", "base": "Ghost"})", "/base", "template file named 'Ghost'"},
        {"bad child key", R"({"name": "X", "children": [{"name": "C", "colour": 1}]})", "/children/0/colour", "got 'colour'"},
        {"bad layer", R"({"name": "X", "layer": "Nowhere"})", "/layer", "layer named"},
        {"broken json", R"({"name": )", "", "valid JSON"},
        {"deep nesting", R"({"name": "X", "components": [{"type": "Bomb", "label": )" + std::string(100000, '[') + "}]}",
         "", "nested deeper than"},
        {"number overflow", R"({"name": "X", "components": [{"type": "Fuse", "time": 1e400}]})", "", "valid JSON"},
        {"huge float", R"({"name": "X", "components": [{"type": "Fuse", "time": 1e300}]})", "/components/0/time", "finite number"},
        {"huge position", R"({"name": "X", "position": [1e30, 0]})", "/position", "expected"},
        {"huge vector", R"({"name": "X", "components": [{"type": "Bomb", "offset": [0, -1e20]}]})", "/components/0/offset", "expected [x, y]"},
        {"huge angle", R"({"name": "X", "rotation": 1e300})", "/rotation", "expected"},
        {"huge layer", R"({"name": "X", "layer": 99999999999999})", "/layer", "layer from 0 to 31"},
        {"int overflow", R"({"name": "X", "components": [{"type": "Bomb", "count": 99999999999}]})", "/components/0/count", "fits"},
        {"reference to no type", R"({"name": "X", "components": [{"type": "Bomb", "part": "@.:NoSuchType"}]})", "/components/0/part", "component type after ':', got 'NoSuchType'"},
        {"reference to another type", R"({"name": "X", "components": [{"type": "Bomb", "fuse": "@.:Bomb"}]})", "/components/0/fuse", "a type that is a Fuse"},
        {"typed listener target", R"({"name": "X", "components": [{"type": "Bomb", "onBoom": [{"target": "@.:Fuse", "method": "Fuse.Light"}]}]})", "/components/0/onBoom/0/target", "without ':Type'"},
        {"half a vector", R"({"name": "X", "components": [{"type": "Bomb", "offset": {"x": 5}}]})", "/components/0/offset", "expected [x, y]"},
        {"vector missing its first", R"({"name": "X", "components": [{"type": "Bomb", "offset": {"y": 5}}]})", "/components/0/offset", "expected [x, y]"},
        {"colour without blue", R"({"name": "X", "components": [{"type": "Bomb", "tint": {"r": 1, "g": 0.5}}]})", "/components/0/tint", "expected a colour"},
        {"base that is itself", R"({"name": "X", "base": "Bad"})", "/base", "cycle"},
        {"base cycle through another", R"({"name": "X", "base": "Loop"})", "/base", "cycle"},
    };
    // Takes part only in the last case, where Bad names Loop as its base and Loop names Bad again.
    // The case before it closes the circle with Bad alone.
    assets.Write("Prefabs/Loop.json", R"({"name": "Loop", "base": "Bad"})");
    for (const BadCase& c : cases) {
        assets.Write("Prefabs/Bad.json", c.json);
        // Every case reuses the name Bad, so the cache is emptied to make Load read the text just
        // written.
        Template::ClearCache();
        try {
            Template::Load("Bad");
            // A non-fatal failure lets the remaining cases run, and c.what tells which one went
            // wrong.
            ADD_FAILURE() << c.what << ": loaded without error";
        } catch (const LoadError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("Bad"), std::string::npos) << c.what << ": " << msg;
            EXPECT_NE(msg.find(c.pointer), std::string::npos) << c.what << ": " << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << c.what << ": " << msg;
        }
    }
}

TEST_F(TemplateTest, ATypedReferenceGivesThatTypeOrFailsWhereItWasWritten) {
    // Fuse comes first on the object: a reference that names Bomb must not get it.
    assets.Write("Prefabs/Typed.json", R"({"name": "T", "components": [{"type": "Fuse"},
        {"type": "Bomb", "part": "@.:Bomb", "smoke": "@Wick:Fuse"}],
        "children": [{"name": "Wick", "components": [{"type": "Fuse"}]}]})");
    // Uses the same reference as Typed.json, but this Wick has no Fuse.
    assets.Write("Prefabs/Untyped.json", R"({"name": "U", "components": [{"type": "Bomb", "smoke": "@Wick:Fuse"}],
        "children": [{"name": "Wick"}]})");
    SceneObject* o = Template::Load("Typed")->Instantiate();
    Bomb* bomb = o->GetComponent<Bomb>();
    // "@." is the object that holds the component. Either component would fit the field, so only
    // ":Bomb" keeps the first one, the Fuse, from being taken.
    EXPECT_TRUE(bomb->part == bomb);
    // On an object field the ":Fuse" part is a condition the object must meet; the reference still
    // yields the object, not its component.
    EXPECT_TRUE(bomb->smoke == o->transform()->Find("Wick")->gameObject());

    try {
        Template::Load("Untyped")->Instantiate();
        ADD_FAILURE() << "an object without the named type was taken";
    } catch (const LoadError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("Untyped"), std::string::npos) << msg;
        EXPECT_NE(msg.find("/components/0/smoke"), std::string::npos) << msg;
        EXPECT_NE(msg.find("no Fuse"), std::string::npos) << msg;
    }
}

TEST_F(TemplateTest, BrokenReferenceFailsAtInstantiateAndLeavesNothingBehind) {
    assets.Write("Prefabs/Dangling.json", R"({"name": "D", "components": [{"type": "Bomb", "smoke": "@Nowhere"}]})");
    // Loading stands outside the try because it must succeed: whether a child named Nowhere exists
    // is only decided when the objects are built.
    auto t = Template::Load("Dangling");
    size_t roots = World::Get().activeScene()->roots().size();
    try {
        t->Instantiate();
        ADD_FAILURE() << "instantiated a dangling reference";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("@Nowhere"), std::string::npos) << e.what();
    }
    // The same root count as before means the partly built object was removed from the scene when
    // the reference failed.
    EXPECT_EQ(World::Get().activeScene()->roots().size(), roots);
}

TEST_F(TemplateTest, ResourcePathsCannotLeaveTheFolder) {
    assets.Write("Config/A.json", "{}");
    // A sibling of the assets folder that carries its name, so runs with different asset folders
    // do not share it.
    auto outside = assets.root().parent_path() / ("outside-" + assets.root().filename().string());
    std::filesystem::create_directories(outside);
    { std::ofstream(outside / "secret.txt") << "x"; }
    // With this link, "link/secret.txt" leaves the folder without containing "..", so checking the
    // text of a path is not enough to refuse it.
    std::filesystem::create_symlink(outside, assets.root() / "link");
    EXPECT_TRUE(Resources::ReadText("Config/A.json").has_value());
    for (const char* bad : {"../secret.txt", "Config/../../secret.txt", "/etc/passwd", "link/secret.txt"})
        EXPECT_THROW(Resources::ReadText(bad), PathError) << bad;
    // A missing file inside the folder gives an empty result, whereas a path that leads out
    // throws.
    EXPECT_FALSE(Resources::ReadText("Config/Missing.json").has_value());
    // This folder lies beside the assets root, not within it, so the test removes it itself.
    std::filesystem::remove_all(outside);
}

TEST_F(TemplateTest, ARefusedLinkedTemplateIsNamedAsListed) {
    auto outside = assets.root().parent_path() / ("outside-" + assets.root().filename().string());
    std::filesystem::create_directories(outside);
    { std::ofstream(outside / "Evil.json") << R"({"name": "Evil"})"; }
    // Nothing is written through assets in this test, so Prefabs must be made by hand before a
    // link can be placed in it.
    std::filesystem::create_directories(assets.root() / "Prefabs");
    std::filesystem::create_symlink(outside / "Evil.json", assets.root() / "Prefabs" / "Evil.json");
    try {
        Template::Load("Evil");
        ADD_FAILURE() << "loaded a template from outside the folder";
    } catch (const LoadError& e) {
        std::string msg = e.what();
        // The message must give the path under the assets folder, not where the link leads, and
        // must not add the extension a second time.
        EXPECT_NE(msg.find("Prefabs/Evil.json"), std::string::npos) << msg;
        EXPECT_EQ(msg.find(".."), std::string::npos) << msg;
        EXPECT_EQ(msg.find(".json.json"), std::string::npos) << msg;
    }
    std::filesystem::remove_all(outside);
}

TEST_F(TemplateTest, ADeeplyNestedSceneIsRefused) {
    std::string deep;
    // Each round opens an object and an array, 100000 levels in all, and none is closed. The depth
    // limit must therefore stop the parser before it reaches the end of the text, or the error
    // would be about invalid JSON.
    for (int i = 0; i < 50000; i++) deep += R"({"name": "n", "children": [)";
    assets.Write("Scenes/Deep.json", R"({"name": "Deep", "objects": [)" + deep);
    SceneFiles::Install();
    try {
        World::Get().LoadScene("Deep");
        ADD_FAILURE() << "loaded the scene";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
    }
    // Takes the loader out again so that later tests do not load scenes through it.
    World::Get().SetSceneLoader(nullptr);
}

TEST_F(TemplateTest, ScenesBuildTheirObjects) {
    assets.Write("Prefabs/Bomb.json", kBase);
    assets.Write("Prefabs/Effects/Spark.json", R"({"name": "Spark"})");
    // Scene objects may be written out in full or start from a template. Placed overrides both the
    // name and the position [1, 2] of its base.
    assets.Write("Scenes/Test.json", R"({"name": "Test", "objects": [
        {"name": "Holder", "position": [3, 3]},
        {"base": "Bomb", "name": "Placed", "position": [-2, 0]}]})");
    SceneFiles::Install();
    World::Get().LoadScene("Test");
    SceneObject* placed = SceneObject::Find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->position().x, -2);
    EXPECT_NE(placed->GetComponent<Bomb>(), nullptr);
    EXPECT_NE(SceneObject::Find("Holder"), nullptr);
    World::Get().SetSceneLoader(nullptr);
}
TEST_F(TemplateTest, AClearedCacheReadsScenesAgainFromTheCurrentFolder) {
    SceneFiles::Install();
    for (const char* marker : {"FromTheFirstFolder", "FromTheSecondFolder"}) {
        // Both rounds use the scene name Test and differ only in the object inside. If the scene
        // read in the first round were kept, the second marker would not be found.
        TempAssets other;  // a fresh folder holding a scene of the same name
        other.Write("Scenes/Test.json", std::string(R"({"name": "Test", "objects": [{"name": ")") + marker + R"("}]})");
        World::Get().LoadScene("Test");
        EXPECT_NE(SceneObject::Find(marker), nullptr) << marker;
    }
    World::Get().SetSceneLoader(nullptr);
}
}  // namespace
