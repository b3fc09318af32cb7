/*
 * Checks which widget a screen point lands on. Each test starts from a full-screen Back with a
 * smaller Front above it, inside a Holder that draws nothing, then changes the scene and asks
 * again at the centre, where both lie, or at {100, 100}, where only Back does. Answers come from
 * the last layout, so a change is followed by a new one, except where the test is about a stale
 * layout.
 */
#include "platform/widgets/rect_mask.h"
#include "widget_fixture.h"

namespace {
// Members are public because the case lambdas reach them through a RaycastTest&, which C++ does
// not allow for protected members from a derived test class.
class RaycastTest : public WidgetTest {
public:
    void SetUp() override {
        WidgetTest::SetUp();
        canvas = MakeCanvas();
        back = Box("Back", canvas, {0.5f, 0.5f}, {}, {1920, 1080});
        // The false leaves out the image, so Holder is never hit itself. It is made after Back,
        // which puts Front, 860..1060 by 440..640, on top.
        holder = Box("Holder", canvas, {0.5f, 0.5f}, {}, {400, 400}, false);
        front = Box("Front", holder->gameObject(), {0.5f, 0.5f}, {}, {200, 200});
    }
    // Lays out first, so changes made since the last call count.
    SceneObject* Top(Vector2 at) {
        Layout();
        return EventSystem::TopmostAt(at);
    }
    SceneObject* canvas;
    RectTransform *back, *holder, *front;
};

TEST_F(RaycastTest, TopmostTargetWinsAndOthersLetThePointerThrough) {
    struct Case {
        const char* name;
        void (*change)(RaycastTest&);
        const char* want;
    };
    const Case cases[] = {
        {"front on top", [](RaycastTest&) {}, "Front"},
        {"no ray-cast target", [](RaycastTest& t) { t.front->GetComponent<UIImage>()->raycastTarget = false; }, "Back"},
        {"inactive", [](RaycastTest& t) { t.front->gameObject()->SetActive(false); }, "Back"},
        {"graphic switched off", [](RaycastTest& t) { t.front->GetComponent<UIImage>()->SetEnabled(false); }, "Back"},
        {"group lets rays through",
         [](RaycastTest& t) { t.holder->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
        {"group fades but still blocks",
         [](RaycastTest& t) { t.holder->gameObject()->AddComponent<CanvasGroup>()->alpha = 0; }, "Front"},
        {"masked out by a parent",
         [](RaycastTest& t) {
             t.holder->sizeDelta = {50, 50};
             t.holder->anchoredPosition = {300, 0};
             t.holder->gameObject()->AddComponent<RectMask>();
         },
         "Back"},
        {"a later sibling covers it",
         [](RaycastTest& t) { t.Box("Cover", t.canvas, {0.5f, 0.5f}, {}, {100, 100}); }, "Cover"},
        {"an earlier sibling does not",
         [](RaycastTest& t) { t.Box("Under", t.canvas, {0.5f, 0.5f}, {}, {100, 100})->transform()->SetAsFirstSibling(); },
         "Front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The changes are not undone, so each case needs a new scene; the pointers in the fixture
        // then refer to the new widgets.
        TearDown();
        SetUp();
        c.change(*this);
        SceneObject* hit = Top({960, 540});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.want);
    }
    // Outside the front box only the back is there.
    EXPECT_EQ(Top({100, 100})->name(), "Back");
}

TEST_F(RaycastTest, HigherSortingOrderCanvasIsOnTopWhateverItsAge) {
    SceneObject* popups = MakeCanvas("Popups", 10);
    Box("Dialog", popups, {0.5f, 0.5f}, {}, {50, 50});
    SceneObject* late = MakeCanvas("Late", 0);
    Box("LateBox", late, {0.5f, 0.5f}, {}, {50, 50});
    EXPECT_EQ(Top({960, 540})->name(), "Dialog");
    popups->GetComponent<Canvas>()->sortingOrder = -1;
    // Same order as the first canvas: the later one wins.
    EXPECT_EQ(Top({960, 540})->name(), "LateBox");
    auto all = Canvas::Raycast({960, 540}, true);
    // Holder has no image and is missing from the hits. The size is asserted first because the
    // entries are indexed below.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].object->name(), "LateBox");
    EXPECT_EQ(all[1].object->name(), "Front");
    EXPECT_EQ(all[2].object->name(), "Back");
    EXPECT_EQ(all[3].object->name(), "Dialog");
}

TEST_F(RaycastTest, OverTheInterfaceOnlyForHitsOnTheInterfaceLayer) {
    Layout();
    EXPECT_TRUE(EventSystem::IsPointerOverUI({960, 540}));
    back->GetComponent<UIImage>()->raycastTarget = false;
    Layout();
    // Front still takes the centre; the corner now has nothing to hit.
    EXPECT_TRUE(EventSystem::IsPointerOverUI({960, 540}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({100, 100}));
    // A canvas on another layer is hit but is not the interface.
    canvas->SetLayer(8);
    // Each object is moved by itself. The layout that follows leaves a layer other than the
    // default alone, so they stay on 8.
    for (SceneObject* o : {back->gameObject(), holder->gameObject(), front->gameObject()}) o->SetLayer(8);
    Layout();
    // Something is still hit, so the false below is due to the layer and not to a miss.
    EXPECT_NE(EventSystem::TopmostAt({960, 540}), nullptr);
    EXPECT_FALSE(EventSystem::IsPointerOverUI({960, 540}));
}

TEST_F(RaycastTest, PointerOverTheInterfaceFollowsTheFirstPressedPointer) {
    back->GetComponent<UIImage>()->raycastTarget = false;
    Layout();
    // Neither pointer is number 0: the call without a point has to find the one that is down.
    // Pointer 3 is lifted before 4 goes down, so 4 becomes the first.
    EventSystem::PointerDown(3, {100, 100});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    EventSystem::PointerUp(3, {100, 100});
    EventSystem::PointerDown(4, {960, 540});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

TEST_F(RaycastTest, WidgetsDestroyedSinceTheLayoutAreSkipped) {
    Layout();
    DestroyImmediate(holder->gameObject());
    // Asks directly instead of through Top, which would lay out again and drop the destroyed
    // widgets. Front went with Holder, so Back is next in line.
    SceneObject* hit = EventSystem::TopmostAt({960, 540});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Back");
}
}  // namespace
