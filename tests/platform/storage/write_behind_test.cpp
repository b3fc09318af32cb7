#include "platform/storage/write_behind.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

#include "platform/storage/settings.h"
#include "support/temp_dir.h"

namespace {
using namespace std::chrono_literals;

class WriteBehindTest : public ::testing::Test {
protected:
    void SetUp() override { WriteBehind::TakeOutcomes(); }
    void TearDown() override {
        WriteBehind::Wait();
        StoredSettings::Close();
    }
    TempDir dir;
};

TEST_F(WriteBehindTest, OneJobRunsAtATimeAndTheLatestWaitingOneReplacesTheOthers) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> running{0}, mostAtOnce{0};
    std::vector<std::string> ran;  // written by the writer thread only, read after Wait
    auto job = [&](std::string name, bool hold) {
        return WriteBehind::Job{{"K"}, [&, name, hold] {
                                    int now = ++running;
                                    mostAtOnce = std::max(mostAtOnce.load(), now);
                                    if (hold) released.wait();
                                    ran.push_back(name);
                                    --running;
                                    return name == "third" ? std::string() : "failed " + name;
                                }};
    };
    int replacedBefore = WriteBehind::Replaced();
    WriteBehind::Post(job("first", true));
    // The first holds the writer; the second waits and is replaced by the third.
    while (running == 0) std::this_thread::sleep_for(1ms);
    WriteBehind::Post(job("second", false));
    WriteBehind::Post(job("third", false));
    EXPECT_TRUE(WriteBehind::Writes("K"));
    EXPECT_FALSE(WriteBehind::Writes("Other"));
    EXPECT_FALSE(WriteBehind::Idle());
    release.set_value();
    WriteBehind::Wait();

    EXPECT_TRUE(WriteBehind::Idle());
    EXPECT_FALSE(WriteBehind::Writes("K"));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_EQ(WriteBehind::Replaced() - replacedBefore, 1);
    EXPECT_EQ(WriteBehind::TakeOutcomes(), (std::vector<std::string>{"failed first", ""}));
    EXPECT_TRUE(WriteBehind::TakeOutcomes().empty());
}

// The main thread reads back what it last asked to write, although the write lands later on the
// writer thread through a connection of its own; closing the store lands it too.
TEST_F(WriteBehindTest, TheStoreWaitsForAWriteOfTheKeyItReadsAndForClosing) {
    StoredSettings::Open(dir.Path().string());
    ASSERT_TRUE(StoredSettings::WritesBehind());
    StoredSettings::SetString("Record", "old");
    const std::string big(3'000'000, 'r');
    auto write = [&](std::string value) {
        WriteBehind::Post({{"Record"}, [value] {
                               std::this_thread::sleep_for(30ms);
                               return StoredSettings::SetString("Record", value) ? "" : StoredSettings::WhyNotWritten();
                           }});
    };
    struct Read {
        const char* what;
        std::function<bool()> seesNew;
    };
    const Read reads[] = {
        {"GetString", [&] { return StoredSettings::GetString("Record") == big + "1"; }},
        {"HasKey then GetString", [&] { return StoredSettings::HasKey("Record") && StoredSettings::GetString("Record") == big + "2"; }},
        {"All", [&] {
             for (auto& [k, v] : StoredSettings::All())
                 if (k == "Record") return v == big + "3";
             return false;
         }},
    };
    int n = 1;
    for (const Read& r : reads) {
        write(big + std::to_string(n++));
        EXPECT_TRUE(r.seesNew()) << r.what;
    }
    // A change of the key on the main thread lands after the write behind, not under it.
    write("behind");
    StoredSettings::SetString("Record", "main");
    EXPECT_EQ(StoredSettings::GetString("Record"), "main");

    write(big + "closed");
    StoredSettings::Close();
    StoredSettings::Open(dir.Path().string());
    EXPECT_EQ(StoredSettings::GetString("Record"), big + "closed");
    EXPECT_EQ(WriteBehind::TakeOutcomes(), std::vector<std::string>(5, ""));
}

TEST_F(WriteBehindTest, AStoreInMemoryOrThatCannotBeWrittenTakesNoWritesBehind) {
    EXPECT_FALSE(StoredSettings::WritesBehind());  // not opened: in memory
    // The store's log cannot be made beside it: the file is as good as read-only.
    StoredSettings::Open(dir.Path().string());
    StoredSettings::SetString("Kept", "yes");
    StoredSettings::Close();
    std::filesystem::create_directories(dir.Path() / "settings.db-wal");
    StoredSettings::Open(dir.Path().string());
    EXPECT_FALSE(StoredSettings::WritesBehind());
}
}  // namespace
