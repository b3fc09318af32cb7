/*
 * Checks how labels turn words into pictures: when a cached picture is reused, where lines break,
 * and where the words land in their rectangle. Each test makes labels on a fresh canvas with
 * Label, runs a frame or a layout pass, then reads the draw list, the text cache or the component.
 * Expected sizes are measured with the same font the label resolves to, so no glyph widths are
 * written down here. The cache is shared by all labels, so SetUp empties it to give the counts a
 * known start.
 */
#include <set>
#include <sstream>

#include "platform/base/text.h"
#include "platform/render/text.h"
#include "platform/widgets/layout_element.h"
#include "platform/widgets/text.h"
#include "widget_fixture.h"

namespace {
class TextTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        TextCache::Clear();
        // A fatal failure in SetUp keeps the test body from running, so a machine without the font
        // gets this message and not a string of odd size errors.
        ASSERT_NE(Font::Default(), nullptr) << "no font: install fonts-dejavu-core";
        canvas = MakeCanvas();
    }
    // The box is made without an image, so the label's own quad is all it adds to the draw list.
    // The alignment test relies on that when it counts vertices.
    Text* Label(const std::string& name, const std::string& words, Vector2 pos, Vector2 size) {
        RectTransform* r = Box(name, canvas, {0.5f, 0.5f}, pos, size, false);
        auto* t = r->gameObject()->AddComponent<Text>();
        t->text = words;
        return t;
    }
    // Textures are compared by address, which tells a reused picture from an equal one made again.
    // Batches without a texture are skipped.
    static std::set<Texture*> DrawnTextures() {
        std::set<Texture*> out;
        for (const DrawBatch& b : WidgetSystem::Get().drawList().batches())
            if (b.texture) out.insert(b.texture);
        return out;
    }
    static void Frame() { Engine::Get().Frame(1.f / 60); }
    SceneObject* canvas;
};

TEST_F(TextTest, LabelsReuseTheirPicturesUntilTheWordsChange) {
    Text* a = Label("A", "Claim in: 1m30s", {0, 100}, {500, 80});
    Text* b = Label("B", "Claim in: 1m30s", {0, -100}, {500, 80});
    Frame();
    std::set<Texture*> first = DrawnTextures();
    ASSERT_EQ(first.size(), 1u) << "two labels with the same words share one picture";
    size_t cached = TextCache::Count();
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_EQ(TextCache::Count(), cached);
    EXPECT_EQ(DrawnTextures(), first);
    // A colour is a tint on the same picture.
    b->color = Color::red();
    Frame();
    EXPECT_EQ(DrawnTextures(), first);
    EXPECT_EQ(TextCache::Count(), cached);
    // New words, one new picture; the old one stays for the other label.
    a->text = "Claim in: 0m30s";
    Frame();
    std::set<Texture*> now = DrawnTextures();
    EXPECT_EQ(now.size(), 2u);
    // The set was asserted to hold exactly one texture, so its first element is the picture label
    // B still uses.
    EXPECT_TRUE(now.count(*first.begin()));
    EXPECT_EQ(TextCache::Count(), cached + 1);
}

TEST_F(TextTest, WrappedLinesFitTheWidthAndAFitterSizesTheLabelToThem) {
    const std::string words = "A spawn with the unit limit reached shows a short message over the battle "
                              "and the touch does not act on the map";
    Text* t = Label("Message", words, {}, {300, 10});
    // The height of 10 given above is only a start; the fitter replaces it during Layout with the
    // height of the wrapped lines.
    t->fontSize = 30;
    t->GetComponent<RectTransform>()->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        FitMode::PreferredSize;
    Layout();
    const float scale = 1;
    std::vector<std::string> lines = t->Lines(scale, 300);
    ASSERT_GT(lines.size(), 2u);
    auto font = t->ResolvedFont();
    auto width = [&](const std::string& s) { return font->Measure(30, s).x; };
    std::string joined;
    for (size_t i = 0; i < lines.size(); i++) {
        // A break swallows the one space it falls on, so joining the lines with single spaces must
        // give back the original words, with none lost or doubled.
        joined += (i ? " " : "") + lines[i];
        EXPECT_LE(width(lines[i]), 300) << lines[i];
        // Greedy: the next line's first word would not have fitted on this one.
        if (i + 1 < lines.size()) {
            std::string nextWord = Split(lines[i + 1], ' ')[0];
            EXPECT_GT(width(lines[i] + " " + nextWord), 300) << lines[i] << " + " << nextWord;
        }
    }
    EXPECT_EQ(joined, words);
    float lineSkip = float(font->LineHeight(30));
    EXPECT_NEAR(t->GetComponent<RectTransform>()->ScreenRect().height, lineSkip * float(lines.size()), 1e-3f);
    // Without wrapping it stays one line, as wide as all the words.
    t->wrap = false;
    EXPECT_EQ(t->Lines(scale, 300).size(), 1u);
    EXPECT_NEAR(t->PreferredSize(scale).x, width(words), 1e-3f);
}

TEST_F(TextTest, AlignmentPlacesTheWordsInTheirRectangle) {
    struct Case {
        Alignment a;
        float fx, fy;  // free room before the words, as fractions: x from the left, y from the top
    };
    const Case cases[] = {{Alignment::UpperLeft, 0, 0},
                          {Alignment::MiddleCenter, 0.5f, 0.5f},
                          {Alignment::LowerRight, 1, 1},
                          {Alignment::UpperRight, 1, 0}};
    Text* t = Label("Caption", "X5", {}, {400, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.a));
        t->alignment = c.a;
        // The new alignment shows in the vertices only after a frame has rebuilt the draw list.
        Frame();
        const auto& v = WidgetSystem::Get().drawList().vertices();
        ASSERT_EQ(v.size(), 4u);
        // Three corners of an upright rectangle always include both its left and right x and both
        // its top and bottom y, so their minimum is the top left corner whatever the vertex order.
        float x0 = std::min({v[0].position.x, v[1].position.x, v[2].position.x});
        float y0 = std::min({v[0].position.y, v[1].position.y, v[2].position.y});
        auto font = t->ResolvedFont();
        // The test sets no font size, so 36 has to equal the label's default.
        Vector2 size = font->Measure(36, "X5");
        float lineSkip = float(font->LineHeight(36));
        // The rectangle spans (760, 440) to (1160, 640) on the screen.
        EXPECT_NEAR(x0, 760 + (400 - size.x) * c.fx, 1.01f);
        EXPECT_NEAR(y0, 440 + (200 - lineSkip) * c.fy, 1.01f);
    }
}
}  // namespace
