#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/services/stand_in_services.h"
#include "shell_fixture.h"

namespace {
void Answer(const char* settings) { StandInServices::Get().Configure(ServiceSettings::Parse(settings)); }
}  // namespace

TEST_F(ShellTest, TheUpdateCheckTellsTheInterfaceWhatTheStoreSaid) {
    struct Case {
        const char* settings;
        std::vector<bool> flags;  // what the interface was told, in order
        int popups;
    };
    // A store without an update sends an explicit false, whereas a failed check tells the
    // interface nothing, leaving the flags empty.
    const Case cases[] = {
        {"update=available,delay=0", {true}, 1},
        {"update=none,delay=0", {false}, 0},
        {"update=fail,delay=0", {}, 0},
    };
    for (const Case& c : cases) {
        Answer(c.settings);
        std::vector<bool> flags;
        int popups = 0;
        GameHooks::Get().setUpdateAvailable = [&](bool v) { flags.push_back(v); };
        GameHooks::Get().openUpdatePopup = [&] { popups++; };
        StartGame();
        RunFrames(3);
        EXPECT_EQ(flags, c.flags) << c.settings;
        EXPECT_EQ(popups, c.popups) << c.settings;
        EXPECT_EQ(StandInServices::Get().calls(), std::vector<std::string>{"update.check"}) << c.settings;
        QuitGame();
        Services::Reset();
    }
}

TEST_F(ShellTest, TheImmediateUpdateBlocksOpenAdsAndRunsOnlyWithUpdateInformation) {
    Answer("update=fail,delay=0");
    int blocked = 0;
    GameHooks::Get().blockOpenAds = [&] { blocked++; };
    GameManager* game = StartGame();
    RunFrames(2);
    game->LoadUpdate();  // the check failed: no information to update with
    RunFrames(2);
    // Open ads are blocked once even though no update could start; the missing "update.start"
    // below shows that the flow stopped there.
    EXPECT_EQ(blocked, 1);
    EXPECT_EQ(StandInServices::Get().calls(), std::vector<std::string>{"update.check"});
    QuitGame();

    Services::Reset();
    Answer("update=available,updateflow=cancel,delay=0");
    game = StartGame();
    RunFrames(2);
    Log::SetQuiet(true);
    // Warnings are still counted while the log is quiet, so the difference from this starting
    // value gives those of the update flow.
    int warnings = Log::WarningCount();
    game->LoadUpdate();
    RunFrames(3);
    Log::SetQuiet(false);
    EXPECT_EQ(StandInServices::Get().calls(), (std::vector<std::string>{"update.check", "update.start"}));
    EXPECT_EQ(Log::WarningCount(), warnings + 5);  // two lines as it starts, three as it ends
}

TEST_F(ShellTest, TheReviewFormIsShownOnlyWhenTheStoreOffersIt) {
    struct Case {
        const char* settings;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"review=ok,delay=0", {"update.check", "review.request", "review.launch"}},
        {"review=fail,delay=0", {"update.check", "review.request"}},
    };
    for (const Case& c : cases) {
        Answer(c.settings);
        GameManager* game = StartGame();
        game->RequestReview();
        RunFrames(4);
        EXPECT_EQ(StandInServices::Get().calls(), c.calls) << c.settings;
        QuitGame();
        Services::Reset();
    }
}

TEST_F(ShellTest, TheNoInternetPanelShowsExactlyWhileTheNetworkIsUnreachable) {
    GameManager* game = StartGame();
    SceneObject* panel = SceneObject::Create("PopupNoInternet");
    game->PopupNoInternet = panel;
    RunFrames(2);
    EXPECT_FALSE(game->IsNoInternet);
    EXPECT_FALSE(panel->activeSelf());
    // "none" comes twice, so the panel must open, close, open again and close. Both carrier and
    // lan count as reachable.
    for (const char* network : {"network=none", "network=carrier", "network=none", "network=lan"}) {
        Answer(network);
        RunFrames(2);
        bool none = std::string(network) == "network=none";
        EXPECT_EQ(game->IsNoInternet, none) << network;
        EXPECT_EQ(panel->activeSelf(), none) << network;
    }
}
