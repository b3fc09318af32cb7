/*
 * Instantiates the SampleScreen template on a headless 1920 x 1080 screen and checks it through
 * the tools that scripts use: the registry's type lookup, the dump of shown widgets, input by
 * widget name, and the rendered pixels. SetUp builds the screen afresh for each test and runs two
 * frames, so the dump and the input calls find widgets that are already laid out. The tests act
 * through Widgets by name and then read the result from the component itself with Part. Expected
 * texts and numbers come from the sample's own assets, so a change to that template must be
 * carried over here.
 */
#include <filesystem>
#include <set>

#include "platform/assets/project_settings.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/render/sprite.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/toggle.h"
#include "platform/widgets/widget_script.h"
#include "widget_fixture.h"

namespace {
class SampleScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        // The base must run first: it resets the engine and creates the renderer, and anything
        // instantiated before that reset would not belong to the world under test.
        WidgetTest::SetUp();
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        ProjectSettings::Load();
        // Both caches are emptied after the asset root is set and before the load, so the screen
        // is built from this root and not from what an earlier test left behind.
        Template::ClearCache();
        Sprites::ClearCache();
        screen = Template::Load("Prefabs/UI/Samples/SampleScreen")->Instantiate();
        // The raw image shows a picture made at run time, as a photo would be.
        auto photo = Texture::Create(64, 32);
        // Dividing by size minus one makes the gradient reach both ends exactly: pixel (0, 0) is
        // (0, 0, 1) and pixel (63, 31) is (1, 1, 0).
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 64; x++) photo->SetPixel(x, y, Color(x / 63.f, y / 31.f, 1 - x / 63.f, 1));
        photo->Apply();
        screen->transform()->Find("ListPanel/Photo")->gameObject()->GetComponent<RawImage>()->texture = photo;
        Frames(2);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(1.f / 60);
    }
    // The path is relative to the screen's root. A path that leads nowhere gives null, as does an
    // object without a T.
    template <typename T> T* Part(const std::string& path) {
        Transform* t = screen->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    SceneObject* screen = nullptr;
};

TEST_F(SampleScreenTest, HoldsEveryKindOfWidget) {
    for (const char* kind : {"Canvas", "CanvasScaler", "UIImage", "RawImage", "Text", "Button", "Toggle", "Slider",
                             "Dropdown", "InputField", "ScrollRect", "RectMask", "HorizontalLayoutGroup",
                             "VerticalLayoutGroup", "GridLayoutGroup", "ContentSizeFitter", "LayoutElement"}) {
        const reflect::TypeInfo* t = reflect::Registry::Find(kind);
        ASSERT_NE(t, nullptr) << kind;
        bool found = false;
        // The visitor assigns found instead of or-ing it, so the walk has to stop at the first
        // hit; otherwise the next object without the component would set it back to false.
        screen->VisitHierarchy(true, [&](const SceneObject* o) {
            found = reflect::Registry::FindComponent(o, t) != nullptr;
            return !found;
        });
        EXPECT_TRUE(found) << kind;
    }
    // A set keeps each image type once, so three means three different types, however many images
    // use them.
    std::set<ImageType> kinds;
    for (auto* i : screen->GetComponentsInChildren<UIImage>()) kinds.insert(i->imageType);
    EXPECT_EQ(kinds.size(), 3u) << "simple, sliced and filled images";
}

TEST_F(SampleScreenTest, DumpListsTheShownWidgetsWithTheirTexts) {
    Json shown = Widgets::DumpShown();
    std::set<std::string> texts;
    for (const Json& e : shown)
        if (e.contains("text")) texts.insert(e["text"].get<std::string>());
    for (const char* t : {"Interface sample", "Play", "Locked", "Sound muted", "EXPLOSIVES", "25", "Grenade", "Unit name..."})
        EXPECT_TRUE(texts.count(t)) << t;
    // Items scrolled out of the list's view are not shown.
    EXPECT_FALSE(texts.count("Crate"));
    // The tail is passed with its leading slash, so it matches a whole object name and not just
    // the end of a longer one. No match gives a null Json, which equals none of the expected
    // values.
    auto find = [&](const std::string& tail) {
        for (const Json& e : shown)
            if (e["path"].get<std::string>().ends_with(tail)) return e;
        return Json();
    };
    EXPECT_EQ(find("/LockedButton")["interactable"], false);
    EXPECT_EQ(find("/WeightSlider")["value"], 40);
    EXPECT_EQ(find("/TypeDropdown")["value"]["option"], "EXPLOSIVES");
}

TEST_F(SampleScreenTest, ScriptsDriveItsControlsByName) {
    std::string error;
    ASSERT_TRUE(Widgets::Press("SoundToggle", &error)) << error;
    EXPECT_FALSE(Part<Toggle>("Controls/SoundToggle")->isOn);
    ASSERT_TRUE(Widgets::Choose("TypeDropdown", "DEVIL", &error)) << error;
    // The toggle and the input fields are read straight after the call, but the caption is read
    // only after a frame has run.
    Frames(1);
    EXPECT_EQ(Part<Text>("Controls/TypeRow/TypeDropdown/Caption")->text, "DEVIL");
    ASSERT_TRUE(Widgets::TypeInto("NameInput", "Rex the 2nd", &error)) << error;
    EXPECT_EQ(Part<InputField>("Controls/NameRow/NameInput")->text, "Rex the 2nd");
    // Typing adds to what the field holds: the x is refused and the 7 lands behind the 25 already
    // there, giving 257.
    ASSERT_TRUE(Widgets::TypeInto("CountInput", "x7", &error)) << error;
    EXPECT_EQ(Part<InputField>("Controls/CountRow/CountInput")->text, "257");
    // The slider's track is 530 pixels long (590 less the handle's room): 100 pixels right is 19 steps.
    auto* slider = Part<Slider>("Controls/WeightRow/WeightSlider");
    ASSERT_TRUE(Widgets::Drag("WeightSlider/Handle Slide Area/Handle", {100, 0}, 4, &error)) << error;
    // 100 / 530 * 100 is 18.87, which rounds to 19, so the slider ends at 59.
    EXPECT_EQ(slider->value, 40 + std::round(100.f / 530 * 100));
    // Dragging the list up shows later items.
    auto* scroll = Part<ScrollRect>("ListPanel/ItemScroll");
    // Screen y grows downwards, so -200 is an upward drag. A normalized position of 1 is the top
    // of the list, hence the check for less than 1.
    ASSERT_TRUE(Widgets::Drag("ItemScroll", {0, -200}, 4, &error)) << error;
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1);
    // The item buttons are what a finger would press inside the list.
    ASSERT_TRUE(Widgets::Press("Item5", &error)) << error;
    // A failed call returns false and names the widget it could not find in the error text.
    EXPECT_FALSE(Widgets::Press("NoSuchWidget", &error));
    EXPECT_NE(error.find("NoSuchWidget"), std::string::npos);
}

TEST_F(SampleScreenTest, ScreenshotShowsTheScreen) {
    Frames(1);
    std::filesystem::path out = std::filesystem::path(testing::TempDir()) / "widgets_sample_screen.png";
    ASSERT_TRUE(Renderer::Get().SaveScreenshot(out.string()));
    std::cout << "sample screen screenshot: " << out << "\n";
    Image img = Renderer::Get().ReadPixels();
    ASSERT_EQ(img.width, 1920);
    // Rows are stored one after another with four bytes a pixel: (960, 600) starts at byte (600 *
    // 1920 + 960) * 4 = 4611840. There is no bounds check, which is why the width is asserted
    // first.
    auto at = [&](int x, int y) {
        const uint8_t* p = img.rgba.data() + (size_t(y) * size_t(img.width) + size_t(x)) * 4;
        return Color32(p[0], p[1], p[2], p[3]);
    };
    // The background between the panels, and a panel's face.
    EXPECT_EQ(at(960, 600), Color32(0x1e, 0x2a, 0x3a, 255));
    Color32 panel = at(480, 1000);
    EXPECT_NEAR(panel.r, 0xf4, 2);
    EXPECT_NEAR(panel.b, 0xfa, 2);
    // The title's letters: white pixels across its box.
    int white = 0;
    // The box holds 90 * 1400 = 126000 pixels, of which over 1000 must be bright. The background
    // colour checked above has red 30 and blue 58, so it does not count.
    for (int y = 20; y < 110; y++)
        for (int x = 260; x < 1660; x++) white += at(x, y).r > 200 && at(x, y).b > 200;
    EXPECT_GT(white, 1000);
}
}  // namespace
