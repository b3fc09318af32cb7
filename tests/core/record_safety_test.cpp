#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

#include "platform/base/log.h"
#include "platform/storage/settings.h"
#include "shell_fixture.h"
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
}  // namespace
