/*
 * Renders JSON sound recipes to float samples and measures them by length, loudness, zero
 * crossings and sample-to-sample change instead of comparing them with stored audio. Most recipes
 * go straight through the parser and the renderer in memory. The bad ones are written to a
 * temporary asset folder and loaded as clips, so the file name and JSON pointer in the error are
 * checked too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"
#include "platform/base/random.h"
#include "support/temp_assets.h"

namespace {

constexpr int kRate = AudioClip::kRate;

std::vector<float> RenderText(const std::string& json) {
    return Synth::Render(Synth::ParseRecipe(Json::parse(json), "test.json"), kRate);
}

// Covers samples from `from` up to but not including `to`. The end is clamped to the buffer, so
// the default means "to the end", and an empty range gives 0 instead of dividing by zero.
float Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; i++) sum += double(s[i]) * s[i];
    return to > from ? float(std::sqrt(sum / double(to - from))) : 0.0f;
}

// Counts sign changes between neighbours, with zero taken as positive: -0.1, 0, 0.1 is one
// crossing. Unlike in Rms, `to` is not clamped and must not exceed the size.
int Crossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; i++) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

struct LengthCase {
    const char* what;
    const char* recipe;
    double seconds;
};

TEST(Synth, RendersTheRecipeLengthWithSoundInIt) {
    // Lengths include delays. In the group case 0.05 for the group, 0.1 for its second layer and
    // 0.2 of tone add up to 0.35 s.
    const LengthCase cases[] = {
        {"square glide", R"({"synth": {"wave": "square", "freq": [880, 220], "duration": 0.25}})", 0.25},
        {"sine", R"({"synth": {"wave": "sine", "freq": 440, "duration": 0.5, "volume": 0.5}})", 0.5},
        {"saw", R"({"synth": {"wave": "saw", "freq": 110, "duration": 0.1}})", 0.1},
        {"triangle", R"({"synth": {"wave": "triangle", "freq": 300, "duration": 0.2, "vibrato": [6, 1]}})", 0.2},
        {"white noise", R"({"synth": {"wave": "noise", "duration": 0.3, "lowpass": [4000, 200]}})", 0.3},
        {"held noise", R"({"synth": {"wave": "noise", "freq": 1000, "duration": 0.3}})", 0.3},
        {"crackle", R"({"synth": {"wave": "crackle", "duration": 0.8, "density": 40}})", 0.8},
        // A layer starting late makes the sound longer than its parent tone.
        {"late layer", R"({"synth": {"wave": "sine", "freq": 500, "duration": 0.2,
            "layers": [{"wave": "noise", "delay": 0.1, "duration": 0.3}]}})", 0.4},
        {"group", R"({"synth": {"delay": 0.05, "layers": [{"wave": "sine", "freq": 200, "duration": 0.1},
            {"wave": "sine", "freq": 300, "duration": 0.2, "delay": 0.1}]}})", 0.35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = RenderText(c.recipe);
        // Rounded, not truncated: a product such as 0.35 * kRate may land just below a whole
        // number and come out one sample short.
        EXPECT_EQ(s.size(), size_t(std::lround(c.seconds * kRate)));
        EXPECT_GT(Rms(s), 0.02f);
        for (float v : s) ASSERT_LE(std::fabs(v), 1.0f);
    }
}

TEST(Synth, PitchFollowsFreqAndGlides) {
    auto steady = RenderText(R"({"synth": {"wave": "sine", "freq": 440, "duration": 0.5}})");
    // Two zero crossings per period: 440 periods in the half second.
    EXPECT_NEAR(Crossings(steady, 0, steady.size()), 440, 6);

    // A linear glide would average about 230 Hz over the first tenth and 770 Hz over the last: 46
    // crossings against 154, a ratio of 3.3 that clears the factor of 3.
    auto glide = RenderText(R"({"synth": {"wave": "sine", "freq": [200, 800], "duration": 1}})");
    size_t tenth = glide.size() / 10;
    int early = Crossings(glide, 0, tenth), late = Crossings(glide, glide.size() - tenth, glide.size());
    EXPECT_GT(late, early * 3);
}

TEST(Synth, StartsAndEndsInSilenceSoNothingClicks) {
    for (const char* wave : {"square", "sine", "saw", "triangle", "noise"}) {
        SCOPED_TRACE(wave);
        // The wave name is spliced between the quotes that end one literal and start the next.
        // With this envelope the sound is at full strength from 0.01 s to 0.2 s, so the window
        // measured below, 0.05 s to 0.15 s, stays clear of both ramps.
        auto s = RenderText(std::string(R"({"synth": {"wave": ")") + wave +
                            R"(", "freq": 330, "duration": 0.3, "attack": 0.01, "decay": 0.1}})");
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
        // Flat between attack and decay: the middle is full strength.
        EXPECT_GT(Rms(s, size_t(0.05 * kRate), size_t(0.15 * kRate)), 0.4f);
    }
}

TEST(Synth, LowpassTakesTheHissOut) {
    // Both recipes use the same seed, so the filter is the only difference between them.
    auto raw = RenderText(R"({"synth": {"wave": "noise", "duration": 0.5, "seed": 7}})");
    auto soft = RenderText(R"({"synth": {"wave": "noise", "duration": 0.5, "seed": 7, "lowpass": 300}})");
    // Roughness: how much each sample differs from the one before, against the loudness.
    auto roughness = [](const std::vector<float>& s) {
        // Dividing by the RMS matters: a filter that only made the noise quieter would shrink the
        // steps too, but not this ratio.
        double d = 0;
        for (size_t i = 1; i < s.size(); i++) d += std::fabs(s[i] - s[i - 1]);
        return d / double(s.size()) / Rms(s);
    };
    EXPECT_LT(roughness(soft), roughness(raw) / 5);
}

TEST(Synth, NoiseIsRepeatableAndLeavesTheGameRandomAlone) {
    const char* recipe = R"({"synth": {"layers": [{"wave": "noise", "duration": 0.1},
                                                  {"wave": "noise", "duration": 0.1, "delay": 0.1}]}})";
    Random::InitState(5);
    float expected = Random::Value();
    // Seeding again rewinds the game's generator. If rendering drew even one number from it, the
    // next value would no longer be the first of the sequence.
    Random::InitState(5);
    auto a = RenderText(recipe);
    EXPECT_EQ(Random::Value(), expected);
    EXPECT_EQ(a, RenderText(recipe));
    // Layers without a seed of their own do not repeat each other.
    size_t n = size_t(0.1 * kRate);
    // The second layer starts exactly where the first ends, so each half holds one layer alone and
    // equal halves would mean equal noise.
    EXPECT_NE(std::vector<float>(a.begin(), a.begin() + long(n)), std::vector<float>(a.begin() + long(n), a.end()));
}

// `pointer` must match exactly, while `says` only has to occur somewhere in the message. An absent
// key is reported at the object that lacks it, and text that does not parse has an empty pointer.
struct BadCase {
    const char* what;
    const char* text;
    const char* pointer;
    const char* says;
};

TEST(Synth, BadRecipesFailWithFileAndPointer) {
    const BadCase cases[] = {
        {"unknown key", R"({"synth": {"wave": "sine", "freq": 1, "duration": 1, "wub": 2}})", "/synth/wub", "'wub'"},
        {"unknown wave", R"({"synth": {"wave": "piano", "freq": 1, "duration": 1}})", "/synth/wave", "square"},
        {"no freq", R"({"synth": {"wave": "sine", "duration": 1}})", "/synth", "freq"},
        {"no duration", R"({"synth": {"wave": "noise"}})", "/synth", "duration"},
        {"negative duration", R"({"synth": {"wave": "noise", "duration": -1}})", "/synth/duration", "not -1"},
        {"freq text", R"({"synth": {"wave": "sine", "freq": "high", "duration": 1}})", "/synth/freq", "Hz"},
        {"too long envelope", R"({"synth": {"wave": "noise", "duration": 0.2, "attack": 0.1, "decay": 0.15}})",
         "/synth/decay", "attack + decay"},
        {"duty off a square", R"({"synth": {"wave": "saw", "freq": 110, "duration": 0.1, "duty": 0.3}})",
         "/synth/duty", "square"},
        {"bad layer deep down", R"({"synth": {"wave": "sine", "freq": 2, "duration": 1,
            "layers": [{"wave": "noise", "duration": 1}, {"wave": "sine", "freq": [0, 2], "duration": 1}]}})",
         "/synth/layers/1/freq/0", "from 1"},
        {"tone key on a group", R"({"synth": {"layers": [{"wave": "noise", "duration": 1}], "freq": 3}})",
         "/synth/freq", "needs \"wave\""},
        {"empty group", R"({"synth": {}})", "/synth", "at least one layer"},
        {"stray top key", R"({"synth": {"wave": "noise", "duration": 1}, "name": "x"})", "/name", "only \"synth\""},
        {"broken JSON", R"({"synth": {"wave": "noise",, }})", "", "line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempAssets assets;
        assets.Write("Sounds/Bad.json", c.text);
        try {
            AudioClip::Load("Bad");
            // Reached only when Load does not throw; without it a recipe that is wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "Sounds/Bad.json");
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
