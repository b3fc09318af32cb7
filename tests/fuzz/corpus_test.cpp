// Every seed of the fuzz corpora and every input a fuzzer ever failed on, replayed through its
// parser in the ordinary suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_targets.h"
#include "platform/base/log.h"

namespace fs = std::filesystem;

namespace {
// The tests folder is found from the assets folder, so the two must stay siblings.
fs::path FuzzFolder() { return fs::path(SANDBOX_SOURCE_ASSETS).parent_path() / "tests" / "fuzz"; }

// Binary mode keeps every byte as stored; a file that cannot be opened gives an empty input.
std::vector<uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpus, EverySeedAndEveryFoundFaultIsReadOrRefused) {
    const FuzzTarget& target = GetParam();
    int replayed = 0;
    Log::SetQuiet(true);
    for (const char* kind : {"corpus", "crashes"}) {
        fs::path dir = FuzzFolder() / kind / target.name;
        // Either folder may be absent, as a target that never failed has no crashes to replay.
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            SCOPED_TRACE(e.path().string());
            std::vector<uint8_t> input = Bytes(e.path());
            EXPECT_NO_THROW(target.run(input.data(), input.size()));
            replayed++;
        }
    }
    // The quiet switch is static and outlives the test. The loop uses EXPECT and not ASSERT, so a
    // failed input does not return before this line.
    Log::SetQuiet(false);
    EXPECT_GT(replayed, 0) << "no seed corpus for " << target.name;
}

// The target's name becomes part of the test's name, so it must consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(FuzzTargets()),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
