#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/base/log.h"
#include "platform/storage/safe_file.h"
#include "platform/storage/settings.h"
#include "platform/storage/write_behind.h"
#include "shell_fixture.h"
#include "support/noise_picture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

constexpr int kMods = 6;


// The generation a record was saved at, kept as its only "new" mark.
int Generation(const GamerData& record) { return record.ItemNews.empty() ? -1 : std::stoi(record.ItemNews[0]); }

// The game on a real data folder: a first session leaves progress behind, then the folder is
// damaged in some way and the game starts again.
class RecordSafety : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Log::SetQuiet(true);
    }
    void TearDown() override {
        StoredSettings::Close();
        ShellTest::TearDown();
        Log::SetQuiet(false);
    }

    // Starts the game on the folder, listening to what the player is told.
    GameManager* Start() {
        StoredSettings::Open(data.Path().string());
        GameHooks::Get().showNotice = [this](const Notice& n) { told.push_back(n.text); };
        return StartGame();
    }
    void Quit() {
        QuitGame();
        StoredSettings::Close();
    }
    // A first session that makes progress worth keeping.
    void PlayFirstSession() {
        GameManager* game = Start();
        game->gamerData.ItemNews = {"Progress", "Kept"};
        ASSERT_TRUE(game->SaveGame());
        first = game->gamerData.ToJson();
        Quit();
        told.clear();
    }
    bool Told(const std::string& part) const {
        for (const auto& t : told)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    std::string Store() const { return data.File("settings.db"); }

    // Child: saves a new generation of the record on every frame until it is killed; the writer
    // thread is busy all the while, each save replacing the one still waiting.
    [[noreturn]] void SaveForever(int firstGen, int ackFd) {
        GameManager* game = Start();
        for (int gen = firstGen;; gen++) {
            game->gamerData.ItemNews = {std::to_string(gen)};
            game->SaveGame();
            RunFrames(1);
            if (write(ackFd, &gen, sizeof gen) != sizeof gen) _exit(3);
        }
    }

    TempDir data;
    std::vector<std::string> told;
    std::string first;  // the record the first session saved
};

TEST_F(RecordSafety, ADamagedOrEmptiedStoreGivesTheProgressBackAndSaysSo) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"random bytes", [](const std::string& f) {
             std::mt19937 rng(5);
             std::string b(16384, 0);
             for (char& c : b) c = static_cast<char>(rng());
             WriteAll(f, b);
         }},
        {"zero bytes", [](const std::string& f) { WriteAll(f, ""); }},
        {"header only", [](const std::string& f) { WriteAll(f, ReadAll(f).substr(0, 100)); }},
        {"cut in half", [](const std::string& f) {
             std::string b = ReadAll(f);
             WriteAll(f, b.substr(0, b.size() / 2));
         }},
        {"removed", [](const std::string& f) { fs::remove(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data.Path());
        fs::create_directories(data.Path());
        PlayFirstSession();
        c.damage(Store());
        GameManager* game = Start();
        EXPECT_EQ(game->gamerData.ToJson(), first);
        EXPECT_FALSE(game->isNewUser);
        EXPECT_TRUE(Told("restored") || Told("recovered")) << (told.empty() ? "nothing told" : told[0]);
        Quit();
        // The progress is in the store again, so the next start reads it without help.
        told.clear();
        game = Start();
        EXPECT_EQ(game->gamerData.ToJson(), first);
        EXPECT_TRUE(told.empty());
        Quit();
    }
}

TEST_F(RecordSafety, ADeeplyNestedRecordIsKeptAsideAndTheLastGoodOneLoaded) {
    PlayFirstSession();
    std::vector<std::string> bad;
    for (int round = 0; round < 5; round++) {
        StoredSettings::Open(data.Path().string());
        bad.push_back(std::string(100000 + round, '['));
        StoredSettings::SetString(GameManager::RecordKey, bad.back());
        StoredSettings::Close();
        Clock::SetOverride(LocalAt(2026, 3, 5 + round));
        GameManager* game = Start();
        EXPECT_EQ(game->gamerData.ToJson(), first) << round;
        EXPECT_TRUE(Told("could not be read")) << round;
        told.clear();
        Quit();
    }
    // Only the newest unreadable texts are kept.
    StoredSettings::Open(data.Path().string());
    auto kept = StoredSettings::KeysWithPrefix(GameManager::QuarantineKeyPrefix);
    ASSERT_EQ(kept.size(), GameManager::KeptQuarantined);
    EXPECT_EQ(StoredSettings::GetString(kept.back()), bad.back());
    EXPECT_EQ(StoredSettings::GetString(kept.front()), bad[bad.size() - GameManager::KeptQuarantined]);
}

TEST_F(RecordSafety, AStoreThatCannotBeWrittenKeepsTheGoodRecordSaysSoAndKeepsTrying) {
    PlayFirstSession();
    // The store's log cannot be made (its name is taken by a folder): the file can be read but
    // not written, as in a read-only folder.
    fs::create_directories(data.Path() / "settings.db-wal");
    std::string storeBefore = ReadAll(Store()), copyBefore = ReadAll(data.File("record.json"));
    ASSERT_FALSE(copyBefore.empty());
    GameManager* game = Start();
    EXPECT_EQ(StoredSettings::Report().state, StoreReport::State::NotSaved);
    EXPECT_EQ(game->gamerData.ToJson(), first);
    EXPECT_TRUE(Told("cannot be saved")) << (told.empty() ? "nothing told" : told[0]);
    game->gamerData.ItemNews.push_back("Later");
    EXPECT_FALSE(game->SaveGame());
    EXPECT_EQ(ReadAll(Store()), storeBefore);
    EXPECT_EQ(ReadAll(data.File("record.json")), copyBefore);
    size_t toldBefore = told.size();
    EXPECT_FALSE(game->SaveGame());
    EXPECT_EQ(told.size(), toldBefore) << "a failing save is told once, not at every save";

    // Once the folder can be written again, the next save reaches it.
    fs::remove(data.Path() / "settings.db-wal");
    EXPECT_TRUE(game->SaveGame());
    EXPECT_TRUE(Told("saved again"));
    std::string now = game->gamerData.ToJson();
    Quit();
    game = Start();
    EXPECT_EQ(game->gamerData.ToJson(), now);
    EXPECT_EQ(GamerData::FromJson(ReadAll(data.File("record.json"))).ToJson(), now);
}

// The game killed while its writer thread is in the middle of writing the record: the next start
// must find a whole record in the store and a whole copy beside it, and need no recovery.
TEST_F(RecordSafety, AKillDuringAWriteBehindLeavesAWholeRecordAndCopy) {
    {
        // A record of some megabytes, so each write lasts long enough to be cut.
        GameManager* game = Start();
        ASSERT_TRUE(StoredSettings::WritesBehind());
        std::mt19937 rng(11);
        for (int m = 0; m < kMods; m++) {
            DataMod mod = game->CreateNewMod(TabType::UNIT, "Human");
            mod.IconRes = TextureSave::FromImage(NoisePicture(rng, 128));
            game->gamerData.AddOrCreateDataMod(mod);
        }
        game->gamerData.ItemNews = {"1"};
        ASSERT_TRUE(game->SaveGame());
        Quit();
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 rng(seed);
    int before = 0, landed = 0;
    for (int round = 0; round < 12; round++) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Each round's generations are above every earlier round's.
        const int firstGen = (round + 1) * 10'000'000;
        WriteBehind::Stop();  // no writer thread may cross the fork
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            SaveForever(firstGen, fds[1]);
        }
        close(fds[1]);
        int gen = -1, acked = -1;
        // Past the start and into the saving, then at a random moment of it; the pipe is read all
        // the while, so the game never waits for it.
        if (read(fds[0], &gen, sizeof gen) == sizeof gen) acked = gen;
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(20 + rng() % 300);
        while (std::chrono::steady_clock::now() < killAt) {
            while (read(fds[0], &gen, sizeof gen) == sizeof gen) acked = gen;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended on its own: " << status;
        while (read(fds[0], &gen, sizeof gen) == sizeof gen) acked = gen;
        close(fds[0]);
        ASSERT_GE(acked, 0) << "the game never saved";

        StoredSettings::Open(data.Path().string());
        GamerData stored = GamerData::FromJson(StoredSettings::GetString(GameManager::RecordKey));
        StoredSettings::Close();
        auto copyText = SafeFile::Read(data.File(GameManager::RecordFileName));
        ASSERT_TRUE(copyText.has_value());
        GamerData copy = GamerData::FromJson(*copyText);
        for (const GamerData* r : {&stored, &copy}) {
            EXPECT_EQ(r->AllMods.size(), size_t(kMods));
            // A generation the game saved (the write in flight may have landed), never an older one
            // than the last start left.
            EXPECT_LE(Generation(*r), acked + 1);
            EXPECT_GE(Generation(*r), r == &stored ? before : 1);
        }
        if (Generation(stored) > before) landed++;

        // The next start reads it as it is: nothing to recover, nothing to tell.
        GameManager* game = Start();
        EXPECT_TRUE(told.empty()) << told[0];
        EXPECT_EQ(game->gamerData.AllMods.size(), size_t(kMods));
        EXPECT_EQ(Generation(game->gamerData), Generation(stored));
        before = Generation(stored);
        Quit();
        told.clear();
    }
    // The writes behind did land between the kills.
    EXPECT_GT(landed, 0);
}
}  // namespace
