// The popup framework: the creation pattern, the shown list and the back stack, closing all, the
// back action, the message's replacement, templates looked up again, and the hidden-popup cache.
#include <optional>

#include "platform/input/input_script.h"
#include "platform/widgets/text.h"
#include "support/temp_assets.h"
#include "ui/popup_example.h"
#include "ui/popup_message.h"
#include "ui_fixture.h"

namespace {
// A popup that notes every close in one log shared by all probes.
class ProbePopup : public PopupBase {
public:
    // Static, so the names outlive the popups that wrote them. SetUp empties it, or closes from an
    // earlier test would show up in the next.
    static inline std::vector<std::string> closed;
    void OnCloseBtnClick() override {
        // The name is noted before the base class closes the popup, while the object is certainly
        // still there. Only closes that come through this method are logged.
        closed.push_back(gameObject()->name());
        PopupBase::OnCloseBtnClick();
    }
};
}  // namespace
REFLECT(ProbePopup, PopupBase)

namespace {
class PopupManagerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        assets.emplace();
        assets->WriteEmptyCollections();
        for (const char* n : {"ProbeA", "ProbeB", "ProbeC"}) Popup(n, R"({"type": "ProbePopup"})");
        Popup("ProbeModal", R"({"type": "ProbePopup", "isModal": true})");
        Popup("ProbeAside", R"({"type": "ProbePopup", "addToBackStack": false})");
        Popup("PopupExample", R"({"type": "PopupExample"})");
        // The caption is bound to the child of that name. The DelayNormal of 2 is what the delay
        // test expects when a message is created with a delay of 0.
        assets->Write("Prefabs/Popups/PopupMessage.json", R"({"name": "PopupMessage",
            "components": [{"type": "RectTransform"}, {"type": "PopupMessage", "Caption": "@Caption", "DelayNormal": 2,
                            "addToBackStack": false}],
            "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
        ProbePopup::closed.clear();
        MakeManagers();
    }
    void TearDown() override {
        UiTest::TearDown();
        assets.reset();
    }
    // Writes a one-object template whose file name and object name are the same, which is why the
    // tests can compare lists of names. Both arguments are pasted in as they are, so component
    // must be a complete JSON object.
    void Popup(const std::string& name, const std::string& component) const {
        assets->Write("Prefabs/Popups/" + name + ".json",
                      R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, )" + component + "]}");
    }
    PopupBase* Open(const std::string& name) const {
        // The fourth argument is false, which lets a hidden, cached instance come back; the cache
        // test passes true to force a new one. A missing template gives null here too.
        SceneObject* o = popups->GetPopup(name, true, {}, false, true);
        return o ? o->GetComponent<PopupBase>() : nullptr;
    }
    static void Back() {
        // The key press is only scripted here; the frames that follow let the popup manager see it
        // and finish the close.
        Input::Script::Key("Escape");
        Frames(2);
    }
    std::optional<TempAssets> assets;
};

using List = std::vector<std::string>;

TEST_F(PopupManagerTest, OpeningAnOpenPopupClassAgainReplacesItWithAFreshOne) {
    PopupExample* first = PopupExample::Create();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->parent(), popups->transform());
    EXPECT_EQ(Shown(), (List{"PopupExample"}));
    // A Ref turns false once its object is destroyed, which the plain pointer cannot show. It has
    // to be taken before the second Create.
    Ref<PopupExample> old(first);

    PopupExample* second = PopupExample::Create();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(PopupExample::instance.Get(), second);
    EXPECT_EQ(Shown(), (List{"PopupExample"})) << "the old one left the list through its hide hook";
    EXPECT_EQ(BackStack(), (List{"PopupExample"}));
    EXPECT_EQ(popups->activePopups[0].Get(), second);
    // The lists are right as soon as Create returns, but the old object itself goes only with the
    // next frame.
    Frames(1);
    EXPECT_FALSE(old) << "and is destroyed";
}

TEST_F(PopupManagerTest, ClosingAPopupInTheMiddleOfTheBackStackKeepsTheOthersInOrder) {
    PopupBase* a = Open("ProbeA");
    PopupBase* b = Open("ProbeB");
    Open("ProbeC");
    Open("ProbeAside");
    EXPECT_EQ(Shown(), (List{"ProbeA", "ProbeB", "ProbeC", "ProbeAside"}));
    EXPECT_EQ(BackStack(), (List{"ProbeA", "ProbeB", "ProbeC"})) << "a popup outside back navigation is not pushed";

    // Closed from the middle: the entry has to be taken out by identity, since removing the top
    // would drop ProbeC instead.
    b->OnCloseBtnClick();
    EXPECT_EQ(Shown(), (List{"ProbeA", "ProbeC", "ProbeAside"}));
    EXPECT_EQ(BackStack(), (List{"ProbeA", "ProbeC"}));

    // Hidden but kept (not destroyed), then shown again: it goes back on top.
    a->hideIsDestroy = false;
    a->Hide();
    EXPECT_EQ(BackStack(), (List{"ProbeC"}));
    // Activating the object is enough to list it again, and it is added at the end. The back stack
    // goes from C to C, A, and the shown list from C, Aside to C, Aside, A.
    a->gameObject()->SetActive(true);
    EXPECT_EQ(BackStack(), (List{"ProbeC", "ProbeA"}));
    EXPECT_EQ(Shown(), (List{"ProbeC", "ProbeAside", "ProbeA"}));

    popups->OnHidePopup(nullptr);
    EXPECT_EQ(BackStack(), (List{"ProbeC", "ProbeA"})) << "a missing popup changes nothing";
}

TEST_F(PopupManagerTest, CloseAllClosesEveryShownPopupTheMostRecentFirst) {
    for (const char* n : {"ProbeA", "ProbeB", "ProbeC"}) Open(n);
    // Each close removes an entry from the list being closed, so CloseAll must cope with it
    // shrinking. Opened as A, B, C, the log reads C, B, A.
    popups->CloseAll();
    EXPECT_EQ(ProbePopup::closed, (List{"ProbeC", "ProbeB", "ProbeA"}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(BackStack().empty());
    // The lists empty at once; the objects leave the manager's transform a frame later.
    Frames(1);
    EXPECT_EQ(popups->transform()->childCount(), 0);
}

TEST_F(PopupManagerTest, TheBackActionClosesTheTopPopupUnlessItIsModal) {
    Open("ProbeA");
    Open("ProbeB");
    Back();
    EXPECT_EQ(ProbePopup::closed, (List{"ProbeB"}));
    EXPECT_EQ(BackStack(), (List{"ProbeA"}));

    Open("ProbeModal");
    // The modal popup is on top and stops the action there. ProbeA below it must not be closed in
    // its place.
    Back();
    EXPECT_EQ(ProbePopup::closed, (List{"ProbeB"})) << "a modal popup ignores the back action";
    EXPECT_EQ(Shown(), (List{"ProbeA", "ProbeModal"}));

    // A modal popup still closes through its own button. The first Back then closes ProbeA, and
    // the second meets an empty stack and must do nothing, so the log gains just two names.
    popups->activePopups.back()->OnCloseBtnClick();
    Back();
    Back();
    EXPECT_EQ(ProbePopup::closed, (List{"ProbeB", "ProbeModal", "ProbeA"}));
    EXPECT_FALSE(popups->HaveBackStackPopup());
}

TEST_F(PopupManagerTest, ANewMessageReplacesTheShownOneWhichGoesAFifthOfASecondLater) {
    PopupMessage* first = PopupMessage::Create("Too many units", Color(1, 0, 0, 1), 5);
    ASSERT_TRUE(first);
    Ref<PopupMessage> old(first);
    Frames(1);
    PopupMessage* second = PopupMessage::Create("Again", Color(0, 1, 0, 1), 5);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Caption->text, "Again");
    EXPECT_EQ(second->Caption->color, Color(0, 1, 0, 1));
    Frames(6);  // 0.1 s
    ASSERT_TRUE(old) << "the replaced message lingers";
    EXPECT_TRUE(old->gameObject()->activeInHierarchy());
    // Together with the six frames before, this makes 14 frames or about 0.23 s, just past the 0.2
    // s the old message stays.
    Frames(8);  // past 0.2 s
    EXPECT_FALSE(old);
    EXPECT_EQ(Shown(), (List{"PopupMessage"}));
    EXPECT_EQ(popups->activePopups[0].Get(), second);
}

TEST_F(PopupManagerTest, AMessageClosesItselfAfterItsDelayOrTheNormalOne) {
    struct Case {
        float delay;
        float closesAfter;
    };
    // A delay of 0 means the template's DelayNormal. Each case is checked 0.1 s before and 0.1 s
    // after its time: at 0.4 and 0.6 s, then at 1.9 and 2.1 s.
    for (const Case c : {Case{0.5f, 0.5f}, Case{0, 2}}) {
        Ref<PopupMessage> m(PopupMessage::Create("Hello", Color::white(), c.delay));
        ASSERT_TRUE(m);
        Seconds(c.closesAfter - 0.1f);
        EXPECT_TRUE(m) << c.delay;
        Seconds(0.2f);
        EXPECT_FALSE(m) << c.delay;
    }
    // Paused game time does not keep a message on screen.
    Ref<PopupMessage> m(PopupMessage::Create("Paused", Color::white(), 0.5f));
    // With game time stopped, a delay counted in scaled time would never run out, so the message
    // has to count real time.
    Time::timeScale = 0;
    Seconds(0.7f);
    EXPECT_FALSE(m);
}

TEST_F(PopupManagerTest, AMissingTemplateGivesNothingAndIsLookedUpAgainNextTime) {
    // The failed lookup must not be remembered. The file is written between the two calls, and the
    // second one has to find it.
    EXPECT_EQ(popups->GetPopup("PopupLater", true, {}, false, true), nullptr);
    EXPECT_TRUE(Shown().empty());
    Popup("PopupLater", R"({"type": "ProbePopup"})");
    SceneObject* o = popups->GetPopup("PopupLater", true, {}, false, true);
    ASSERT_TRUE(o);
    EXPECT_EQ(Shown(), (List{"PopupLater"}));
}

TEST_F(PopupManagerTest, HiddenAndCachedPopupsAreReusedAndShownAgain) {
    PopupBase* a = Open("ProbeA");
    PopupBase* b = Open("ProbeB");
    popups->HideAndCacheAllPreviousPopup();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(Shown().empty());

    EXPECT_EQ(Open("ProbeA"), a) << "the cached instance comes back";
    EXPECT_NE(popups->GetPopup("ProbeB", true, {}, true, true)->GetComponent<PopupBase>(), b)
        << "several instances always make a new one";
    // ProbeA left the cache when it was opened again, so only the old ProbeB is still in it. It
    // joins the list after the reused ProbeA and the new ProbeB, which gives A, B, B.
    popups->ShowAllCachedPopups();
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_TRUE(popups->popupsCache.empty());
    EXPECT_EQ(Shown(), (List{"ProbeA", "ProbeB", "ProbeB"}));
}
}  // namespace
