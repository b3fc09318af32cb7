// A writer process killed at random moments must leave every key with a whole old or new value.
#include <csignal>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/base/log.h"
#include "platform/storage/settings.h"
#include "support/temp_dir.h"

namespace {
// Two large strings (the size of a saved record with pictures), an int and a float, written in turn.
const char* const Keys[] = {"GAMERDATA", "GAMERDATA_OLD", "DayPlay", "Volume"};
constexpr int KeyCount = 4;

int Generation(int round, int step) { return round * 1'000'000 + step; }

// Length and content depend on the generation at every position, so a value pieced together from
// two writes, or cut short, matches neither.
std::string Big(int key, int gen) {
    size_t len = 300'000 + static_cast<size_t>(gen) * 7919 % 500'000;
    std::string s = fmt::format("{}:{}:{}|", key, gen, len);
    size_t start = s.size();
    s.resize(len);
    int phase = (gen * 31 + static_cast<int>(start) * 7 + key) % 26;
    for (size_t i = start; i < len; i++, phase = (phase + 7) % 26) s[i] = static_cast<char>('a' + phase);
    return s;
}

std::string Expected(int key, int gen) {
    if (key < 2) return Big(key, gen);
    if (key == 2) return std::to_string(gen);
    return fmt::format("{}", static_cast<float>(gen) * 0.5f);
}

void WriteStep(int round, int step) {
    int key = step % KeyCount, gen = Generation(round, step);
    if (key < 2) StoredSettings::SetString(Keys[key], Big(key, gen));
    else if (key == 2) StoredSettings::SetInt(Keys[key], gen);
    else StoredSettings::SetFloat(Keys[key], static_cast<float>(gen) * 0.5f);
}

// Child: writes forever, telling the parent the number of each write that has returned.
[[noreturn]] void Writer(const std::string& dir, int round, int ackFd) {
    StoredSettings::Open(dir);
    for (int step = 0;; step++) {
        WriteStep(round, step);
        if (write(ackFd, &step, sizeof step) != sizeof step) _exit(3);
    }
}

// Runs one writer, kills it after `delay`, returns the last acknowledged step (-1: none).
int RunAndKill(const std::string& dir, int round, std::chrono::microseconds delay) {
    int fds[2];
    if (pipe(fds) != 0) return -2;
    StoredSettings::Close();  // no connection may cross the fork
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Writer(dir, round, fds[1]);
    }
    close(fds[1]);
    int step = -1, last = -1;
    // Wait for the first write, so the kill lands among writes rather than before them.
    if (read(fds[0], &step, sizeof step) == sizeof step) last = step;
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own: " << status;
    while (read(fds[0], &step, sizeof step) == sizeof step) last = step;
    close(fds[0]);
    return last;
}
}  // namespace

TEST(SettingsKill, KilledWriterLeavesOldOrNewValues) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 rng(seed);
    const int warnings = Log::WarningCount(), errors = Log::ErrorCount();

    std::map<int, std::optional<std::string>> before;  // what each key held after the previous round
    for (int key = 0; key < KeyCount; key++) before[key] = std::nullopt;

    for (int round = 1; round <= 40; round++) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int acked = RunAndKill(dir.Path().string(), round, std::chrono::microseconds(rng() % 60'000));
        ASSERT_GE(acked, 0) << "the writer never finished a write";

        StoredSettings::Open(dir.Path().string());
        std::map<std::string, std::string> stored;
        for (auto& [k, v] : StoredSettings::All()) stored[k] = v;
        StoredSettings::Close();

        for (int key = 0; key < KeyCount; key++) {
            // The latest acknowledged write of this key, or what the previous round left.
            std::optional<std::string> old = before[key];
            for (int step = acked; step >= 0; step--)
                if (step % KeyCount == key) {
                    old = Expected(key, Generation(round, step));
                    break;
                }
            std::set<std::optional<std::string>> allowed = {old};
            // The write in flight when the kill came may or may not have landed.
            bool inFlight = (acked + 1) % KeyCount == key;
            if (inFlight) allowed.insert(Expected(key, Generation(round, acked + 1)));

            auto it = stored.find(Keys[key]);
            std::optional<std::string> now = it == stored.end() ? std::nullopt : std::optional(it->second);
            EXPECT_TRUE(allowed.count(now)) << Keys[key] << " holds "
                                            << (now ? now->substr(0, 40) + "... (" + std::to_string(now->size()) + ")"
                                                    : "nothing");
            before[key] = now;
        }
    }
    // Every reopen found a sound store: nothing was moved aside or failed.
    EXPECT_EQ(Log::WarningCount(), warnings);
    EXPECT_EQ(Log::ErrorCount(), errors);
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}
