#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/image.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"
#include "platform/services/service_settings.h"
#include "platform/services/services.h"
#include "platform/services/stand_in_services.h"
#include "platform/time/loop.h"
#include "platform/time/routine.h"
#include "support/temp_dir.h"

namespace {

constexpr float kStep = 0.02f;

class ServicesTest : public ::testing::Test {
protected:
    // A fixed step makes waits countable in frames, which the delay tests depend on. The reset
    // comes first, so nothing an earlier test left running joins these frames.
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().SetDeterministic(true, kStep, 1);
    }
    void TearDown() override {
        Engine::Get().Reset();
    }
    // Parsing starts from default settings, so a key the text leaves out goes back to its default
    // instead of keeping what an earlier Use gave it.
    void Use(const std::string& text) { StandInServices::Get().Configure(ServiceSettings::Parse(text)); }
    // Frames until the request is answered; how many it took.
    template <typename T> int FramesUntilDone(const Request<T>& r, int limit = 500) {
        // The request is looked at after the frame, so the count includes the frame that brought
        // the answer and is at least 1. With the default limit it gives up after 500 frames, 10
        // seconds of game time, and -1 makes the callers' ASSERT_GT(…, 0) fail.
        for (int i = 1; i <= limit; i++) {
            Engine::Get().Frame(kStep);
            if (r->isDone) return i;
        }
        return -1;
    }
};

TEST_F(ServicesTest, AnswersComeLaterThroughTheCallbackOnce) {
    Use("update=available,delay=0.1");
    auto r = Services::AppUpdate().RequestUpdateInfo();
    int calls = 0;
    AppUpdateInfo got;
    // Attaching the callback after the request was made is early enough, because no answer arrives
    // before the next frame.
    r->completed = [&](const AppUpdateInfo& info) {
        calls++;
        got = info;
    };
    EXPECT_FALSE(r->isDone);
    EXPECT_EQ(calls, 0);
    // 0.1 s at 0.02 s a frame.
    EXPECT_EQ(FramesUntilDone(r), 5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.ok);
    EXPECT_TRUE(got.updateAvailable);
    // Ten more frames, twice the delay, would show a second call of the callback.
    for (int i = 0; i < 10; i++) Engine::Get().Frame(kStep);
    EXPECT_EQ(calls, 1);

    // Even without a delay the answer waits for the next frame.
    Use("delay=0");
    auto now = Services::Review().RequestReviewFlow();
    EXPECT_FALSE(now->isDone);
    EXPECT_EQ(FramesUntilDone(now), 1);
}

// One row: the settings text, what the check should say, and how the flow started from that check
// should end.
struct UpdateCase {
    const char* settings;
    bool ok, available;
    UpdateError flowError;
    UpdateStatus flowStatus;
};

TEST_F(ServicesTest, TheUpdateCheckAndFlowAnswerAsConfigured) {
    const UpdateCase cases[] = {
        {"update=none", true, false, UpdateError::NoUpdate, UpdateStatus::Failed},
        {"update=available", true, true, UpdateError::UserCanceled, UpdateStatus::Canceled},
        {"update=available,updateflow=done", true, true, UpdateError::None, UpdateStatus::Installed},
        {"update=available,updateflow=fail", true, true, UpdateError::InstallFailed, UpdateStatus::Failed},
        {"update=fail,updateflow=done", false, false, UpdateError::NoUpdate, UpdateStatus::Failed},
    };
    // The last row shows that the check decides first: updateflow=done would install, but after a
    // failed check the flow still ends with NoUpdate and Failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // The reset empties the list of recorded calls. Without it the second case would see four
        // entries where exactly two are expected.
        Services::Reset();
        Use(c.settings);
        auto info = Services::AppUpdate().RequestUpdateInfo();
        ASSERT_GT(FramesUntilDone(info), 0);
        EXPECT_EQ(info->result.ok, c.ok);
        // The error text is empty exactly when the check succeeded.
        EXPECT_EQ(info->result.error.empty(), c.ok);
        EXPECT_EQ(info->result.updateAvailable, c.available);

        // Started even when the check failed or found nothing, since those rows expect an error
        // from the flow rather than no answer at all.
        auto flow = Services::AppUpdate().StartImmediateUpdate(info->result, false);
        EXPECT_EQ(flow->result.status, UpdateStatus::Pending);  // while it runs
        ASSERT_GT(FramesUntilDone(flow), 0);
        EXPECT_EQ(flow->result.error, c.flowError);
        EXPECT_EQ(flow->result.status, c.flowStatus);
        EXPECT_EQ(StandInServices::Get().calls(), (std::vector<std::string>{"update.check", "update.start"}));
    }
    // The reflected name table has to know the status by its source name; the lookup takes the
    // enum's numeric value.
    EXPECT_EQ(reflect::EnumTraits<UpdateStatus>::Table().Name(static_cast<long long>(UpdateStatus::Installed)), "Installed");
}

struct ReviewCase {
    const char* settings;
    bool flowOk, launchOk;
};

// The launch is tried even with a failed flow, so review=fail must fail twice, while
// review=launchfail passes the first step and fails only the second.
TEST_F(ServicesTest, TheReviewFlowAnswersAsConfigured) {
    const ReviewCase cases[] = {{"review=ok", true, true}, {"review=fail", false, false}, {"review=launchfail", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        Services::Reset();
        Use(c.settings);
        auto flow = Services::Review().RequestReviewFlow();
        ASSERT_GT(FramesUntilDone(flow), 0);
        EXPECT_EQ(flow->result.ok, c.flowOk);
        auto launch = Services::Review().LaunchReviewFlow(flow->result);
        ASSERT_GT(FramesUntilDone(launch), 0);
        EXPECT_EQ(launch->result.ok, c.launchOk);
        EXPECT_EQ(launch->result.error.empty(), c.launchOk);
    }
}

TEST_F(ServicesTest, ReachabilityFollowsTheSettingsAtOnce) {
    EXPECT_EQ(Services::Network().reachability(), Reachability::ViaLocalArea);
    const std::pair<const char*, Reachability> cases[] = {
        {"network=none", Reachability::NotReachable},
        {"network=carrier", Reachability::ViaCarrier},
        {"NETWORK = Lan", Reachability::ViaLocalArea},
    };
    // No frame runs between configuring and asking, as reachability is a plain getter and not a
    // Request. The last row shows that case and the spaces around the equals sign don't matter.
    for (auto& [text, want] : cases) {
        Use(text);
        EXPECT_EQ(Services::Network().reachability(), want) << text;
    }
}

// What a game routine does: ask, wait on the main thread until answered, then ask again.
class ReviewAsker : public Component {
public:
    std::vector<std::string> log;
    // The requests are locals of the coroutine, so they live in its frame and the lambdas may hold
    // them by reference across the waits. A failed flow ends the routine before the launch,
    // leaving a single log entry.
    Routine Ask() {
        auto flow = Services::Review().RequestReviewFlow();
        co_await Until([&flow] { return flow->isDone; });
        log.push_back(flow->result.ok ? "flow" : "no flow");
        if (!flow->result.ok) co_return;
        auto launch = Services::Review().LaunchReviewFlow(flow->result);
        co_await Until([&launch] { return launch->isDone; });
        log.push_back(launch->result.ok ? "shown" : "not shown");
    }
};

TEST_F(ServicesTest, ARoutineWaitsForEachAnswer) {
    Use("review=launchfail,delay=0.2");
    auto* asker = SceneObject::Create("Asker")->AddComponent<ReviewAsker>();
    Routines::Start(asker, asker->Ask());
    // Five frames are 0.1 s, half of the 0.2 s delay, so the first answer can't be there yet.
    for (int i = 0; i < 5; i++) Engine::Get().Frame(kStep);
    EXPECT_TRUE(asker->log.empty());
    // Thirty frames add 0.6 s. The two waits need 0.4 s, 20 frames, which leaves room for the
    // frames in which the routine wakes up.
    for (int i = 0; i < 30; i++) Engine::Get().Frame(kStep);
    EXPECT_EQ(asker->log, (std::vector<std::string>{"flow", "not shown"}));
}

TEST_F(ServicesTest, InstalledServicesReplaceTheStandIns) {
    struct Offline : NetworkService {
        Reachability reachability() const override { return Reachability::NotReachable; }
    } offline;
    Services::Install(nullptr, nullptr, &offline);
    EXPECT_EQ(Services::Network().reachability(), Reachability::NotReachable);
    EXPECT_EQ(&Services::Review(), static_cast<ReviewService*>(&StandInServices::Get()));
    Services::Install(nullptr, nullptr, nullptr);
    EXPECT_EQ(Services::Network().reachability(), Reachability::ViaLocalArea);
}

TEST_F(ServicesTest, TheGalleryPicksTheNamedFileOrCancelsOrAsksThePicker) {
    TempDir photos;
    StandInServices::Get().SetPhotosFolder(photos.Path().string());
    // Two pixels of four RGBA bytes each, hence 8 bytes.
    Image img{2, 1, std::vector<uint8_t>(8, 200)};
    ASSERT_TRUE(SavePng(img, photos.File("Cat.png")));
    ASSERT_TRUE(SavePng(img, photos.File("b.PNG")));
    // The list given to the picker further down must leave this name out, while b.PNG with its
    // upper-case ending belongs in it.
    SavePng(img, photos.File("notes.txt"));

    Use("gallery=Cat.png,permission=denied,delay=0");
    auto pick = Services::Gallery().PickImage("", "image/*");
    EXPECT_FALSE(pick->isDone) << "never inside the call";
    ASSERT_GT(FramesUntilDone(pick), 0);
    EXPECT_EQ(pick->result.path, photos.File("Cat.png"));
    auto permission = Services::Gallery().RequestPermission();
    ASSERT_GT(FramesUntilDone(permission), 0);
    EXPECT_EQ(permission->result, GalleryPermission::Denied);

    Use("gallery=cancel");
    pick = Services::Gallery().PickImage("", "image/*");
    ASSERT_GT(FramesUntilDone(pick), 0);
    EXPECT_TRUE(pick->result.cancelled());

    // Unset: the picker is shown the folder's image files and its choice is the answer.
    StandInServices::Get().Configure(ServiceSettings{});
    std::vector<std::string> shown;
    std::function<void(std::string)> answer;
    // The picker only stores the reply function, so the test can play a person who answers some
    // frames later.
    StandInServices::Get().SetPicker([&](const std::vector<std::string>& files, std::function<void(std::string)> a) {
        shown = files;
        answer = std::move(a);
    });
    pick = Services::Gallery().PickImage("", "image/*");
    // No frame has run yet, so the picker is called inside PickImage itself; only the answer comes
    // later. Cat.png stands before b.PNG, as it does in byte order, where capitals precede small
    // letters.
    EXPECT_EQ(shown, (std::vector<std::string>{photos.File("Cat.png"), photos.File("b.PNG")}));
    Engine::Get().Frame(kStep);
    EXPECT_FALSE(pick->isDone) << "waits for the player";
    answer(photos.File("b.PNG"));
    // A second reply must neither replace the first path nor turn the pick into a cancelled one.
    answer("");
    ASSERT_GT(FramesUntilDone(pick), 0);
    EXPECT_EQ(pick->result.path, photos.File("b.PNG")) << "the first choice counts";
    EXPECT_EQ(StandInServices::Get().calls(),
              (std::vector<std::string>{"gallery.pick", "gallery.permission", "gallery.pick", "gallery.pick"}));
}

TEST_F(ServicesTest, GalleryFilesAreReadLocallyThroughTheCaps) {
    TempDir dir;
    Image img{3, 2, std::vector<uint8_t>(24, 90)};
    ASSERT_TRUE(SavePng(img, dir.File("ok.png")));
    Image out;
    std::string why;
    ASSERT_TRUE(Services::Gallery().LoadImageAtPath(dir.File("ok.png"), out, &why)) << why;
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.rgba, img.rgba);

    // A PNG header that claims 20000 x 20000 pixels is refused before decoding.
    std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    {
        // The 33 bytes are the PNG signature and one IHDR chunk, with 00 00 4E 20 (20000) as both
        // width and height. Decoded to RGBA that would take 1.6 GB. The inner block closes the
        // stream, so the bytes are on disk before the loop reads them.
        std::ofstream f(dir.File("huge.png"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(huge.data()), std::streamsize(huge.size()));
    }
    // An oversized image, a missing file, a folder and a web address are all refused, each with a
    // message that repeats the path it was given.
    for (const std::string& bad : {dir.File("huge.png"), dir.File("missing.png"), dir.Path().string(),
                                   std::string("https://example.invalid/cat.png")}) {
        why.clear();
        EXPECT_FALSE(Services::Gallery().LoadImageAtPath(bad, out, &why)) << bad;
        EXPECT_NE(why.find(bad), std::string::npos) << why;
    }
    EXPECT_EQ(out.width, 3) << "left as it was";
}

// The stand-in banner is drawn, marked as simulated, at the top-right corner while one is shown, and
// never without consent.
TEST_F(ServicesTest, TheStandInBannerShowsOnlyWithConsentAndGoesWhenDestroyed) {
    ASSERT_TRUE(Renderer::Init({.headless = true, .width = 640, .height = 360}));
    // Draws a fresh frame, then samples row 4, four pixels from the right edge. At 640 wide that
    // is pixel 4 * 640 + 636 = 3196, byte 12784. Red and blue must both lie between 31 and 79,
    // which a black background fails.
    auto cornerIsBanner = [] {
        RenderSystem::Get().RenderFrame();
        Image img = Renderer::Get().ReadPixels();
        const uint8_t* px = img.rgba.data() + (size_t(4) * size_t(img.width) + size_t(img.width - 4)) * 4;
        return px[0] > 30 && px[0] < 80 && px[2] > 30 && px[2] < 80;  // the banner's dark grey over black
    };
    Use("consent=required,ads=fill");
    StandInServices& s = StandInServices::Get();
    s.ClearAds();
    s.LoadBanner("unit", "keyword");
    EXPECT_FALSE(s.BannerShown());
    EXPECT_FALSE(cornerIsBanner());
    s.SetConsent(true);
    // The load refused above is requested again, now that consent is given.
    s.LoadBanner("unit", "keyword");
    EXPECT_TRUE(s.BannerShown());
    EXPECT_TRUE(cornerIsBanner());
    s.DestroyBanner();
    EXPECT_FALSE(s.BannerShown());
    EXPECT_FALSE(cornerIsBanner());
    Renderer::Shutdown();
}

TEST(ServiceSettings, TextSetsWhatItNamesAndKeepsTheRest) {
    ServiceSettings base;
    base.review = ReviewAnswer::LaunchFail;
    // Covers a leading space, a capital in a value and an empty item between commas, which is
    // skipped. Review comes from base, since the text doesn't name it.
    ServiceSettings s = ServiceSettings::Parse(" update=Available, ,network=none,delay=1.5 ", base);
    EXPECT_EQ(s.update, UpdateAnswer::Available);
    EXPECT_EQ(s.network, Reachability::NotReachable);
    EXPECT_FLOAT_EQ(s.delay, 1.5f);
    EXPECT_EQ(s.review, ReviewAnswer::LaunchFail);
    EXPECT_EQ(s.updateFlow, FlowAnswer::Cancel);
    EXPECT_EQ(ServiceSettings::Parse(s.ToString()), s);
    EXPECT_EQ(ServiceSettings::Parse(""), ServiceSettings{});

    ServiceSettings g = ServiceSettings::Parse("Gallery=Photos/Cat One.PNG,permission=ASK");
    EXPECT_EQ(g.gallery, "Photos/Cat One.PNG") << "a file keeps its case";
    EXPECT_EQ(g.permission, GalleryPermission::ShouldAsk);
    EXPECT_EQ(ServiceSettings::Parse(g.ToString()), g);
    // The word cancel is recognised in any case and stored in small letters, unlike a file name.
    EXPECT_EQ(ServiceSettings::Parse("gallery=CANCEL").gallery, "cancel");
}

TEST(ServiceSettings, MistakesNameTheItemAndTheChoices) {
    const std::pair<const char*, const char*> cases[] = {
        {"update=maybe", "update=none|available|fail"},
        {"review", "key=value"},
        {"colour=blue", "network"},
        {"delay=soon", "seconds"},
        {"delay=-1", "seconds"},
        {"network=wifi,update=none", "network=none|carrier|lan"},
        {"permission=maybe", "permission=denied|granted|ask"},
        {"gallery=", "gallery=<image file>|cancel"},
    };
    for (auto& [text, says] : cases) {
        try {
            ServiceSettings::Parse(text);
            // ADD_FAILURE lets the loop go on to the next text, where FAIL would leave the test.
            ADD_FAILURE() << text << " parsed";
        } catch (const std::invalid_argument& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(says), std::string::npos) << msg;
            // The item at fault is the first one in each row, so the text up to the comma is what
            // the message must quote: 'network=wifi' for "network=wifi,update=none".
            std::string item = std::string(text).substr(0, std::string(text).find(','));
            EXPECT_NE(msg.find("'" + item + "'"), std::string::npos) << msg;
        }
    }
}

}  // namespace
