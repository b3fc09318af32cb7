/*
 * Compares each easing curve with a table of known values and with the fixed endpoints 0 and 1,
 * then checks the symmetry of the in-out family. The same table drives both tests, and the
 * reflected enum supplies the number of eases, the names for failure messages and the prefix that
 * picks out the family. A last test parses names as content would give them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/tween.h"

namespace {
struct Known {
    Ease ease;
    float at[3];  // values at t = 0.25, 0.5, 0.8, from the published closed forms
};
// For example, OutQuad at 0.25 is 1 - 0.75^2 = 0.4375, and InOutCubic at 0.8 is 1 - 4 * 0.2^3 =
// 0.968. The Back and Elastic rows leave the range 0 to 1, so results must not be clamped.
const std::vector<Known> kKnown = {
    {Ease::Linear, {0.25f, 0.5f, 0.8f}},
    {Ease::InSine, {0.076120f, 0.292893f, 0.690983f}},
    {Ease::OutSine, {0.382683f, 0.707107f, 0.951057f}},
    {Ease::InOutSine, {0.146447f, 0.500000f, 0.904508f}},
    {Ease::InQuad, {0.062500f, 0.250000f, 0.640000f}},
    {Ease::OutQuad, {0.437500f, 0.750000f, 0.960000f}},
    {Ease::InOutQuad, {0.125000f, 0.500000f, 0.920000f}},
    {Ease::InCubic, {0.015625f, 0.125000f, 0.512000f}},
    {Ease::OutCubic, {0.578125f, 0.875000f, 0.992000f}},
    {Ease::InOutCubic, {0.062500f, 0.500000f, 0.968000f}},
    {Ease::InQuart, {0.003906f, 0.062500f, 0.409600f}},
    {Ease::OutQuart, {0.683594f, 0.937500f, 0.998400f}},
    {Ease::InOutQuart, {0.031250f, 0.500000f, 0.987200f}},
    {Ease::InQuint, {0.000977f, 0.031250f, 0.327680f}},
    {Ease::OutQuint, {0.762695f, 0.968750f, 0.999680f}},
    {Ease::InOutQuint, {0.015625f, 0.500000f, 0.994880f}},
    {Ease::InExpo, {0.005524f, 0.031250f, 0.250000f}},
    {Ease::OutExpo, {0.823223f, 0.968750f, 0.996094f}},
    {Ease::InOutExpo, {0.015625f, 0.500000f, 0.992188f}},
    {Ease::InCirc, {0.031754f, 0.133975f, 0.400000f}},
    {Ease::OutCirc, {0.661438f, 0.866025f, 0.979796f}},
    {Ease::InOutCirc, {0.066987f, 0.500000f, 0.958258f}},
    {Ease::InBack, {-0.064137f, -0.087698f, 0.294198f}},
    {Ease::OutBack, {0.817410f, 1.087697f, 1.046451f}},
    {Ease::InOutBack, {-0.099682f, 0.500000f, 1.092556f}},
    {Ease::InElastic, {-0.005524f, -0.015625f, -0.125000f}},
    {Ease::OutElastic, {0.911612f, 1.015625f, 1.001953f}},
    {Ease::InOutElastic, {0.011969f, 0.500000f, 1.003906f}},
    {Ease::InBounce, {0.027344f, 0.234375f, 0.697500f}},
    {Ease::OutBounce, {0.472656f, 0.765625f, 0.940000f}},
    {Ease::InOutBounce, {0.117188f, 0.500000f, 0.886250f}},
};

std::string NameOf(Ease e) { return reflect::EnumTraits<Ease>::Table().Name(static_cast<long long>(e)); }

TEST(Ease, MatchesKnownValuesAndEndpoints) {
    // Every ease is listed, so a new one cannot slip in untested.
    ASSERT_EQ(kKnown.size(), reflect::EnumTraits<Ease>::Table().names.size());
    const float ts[3] = {0.25f, 0.5f, 0.8f};
    for (const Known& k : kKnown) {
        SCOPED_TRACE(NameOf(k.ease));
        EXPECT_NEAR(Eases::Evaluate(k.ease, 0), 0, 1e-6);
        EXPECT_NEAR(Eases::Evaluate(k.ease, 1), 1, 1e-6);
        // The table is rounded to six decimals, so these checks are looser than those at the
        // endpoints.
        for (int i = 0; i < 3; i++) EXPECT_NEAR(Eases::Evaluate(k.ease, ts[i]), k.at[i], 2e-5) << "t=" << ts[i];
    }
}

TEST(Ease, InOutEasesArePointSymmetricAboutTheMiddle) {
    for (const Known& k : kKnown) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "InOutSine" passes and "InSine" is skipped.
        if (NameOf(k.ease).rfind("InOut", 0) != 0) continue;
        SCOPED_TRACE(NameOf(k.ease));
        // Points equally far from the middle must add up to 1: InOutQuad gives 0.125 at 0.25 and
        // 0.875 at 0.75.
        for (float t = 0; t <= 0.5f; t += 0.05f)
            EXPECT_NEAR(Eases::Evaluate(k.ease, t) + Eases::Evaluate(k.ease, 1 - t), 1, 2e-5) << "t=" << t;
    }
}

TEST(Ease, NamesParseFromContentCaseInsensitively) {
    long long v = 0;
    // Parse returns the value through v, which both enums share. The ASSERT stops the test before
    // a stale number could be cast.
    ASSERT_TRUE(reflect::EnumTraits<Ease>::Table().Parse("outelastic", v));
    EXPECT_EQ(Ease(v), Ease::OutElastic);
    ASSERT_TRUE(reflect::EnumTraits<LoopType>::Table().Parse("Yoyo", v));
    EXPECT_EQ(LoopType(v), LoopType::Yoyo);
}
}  // namespace
