/*
 * Checks that a component counting down 0.05 s ends its object's use, with frames of 0.02 s
 * driving the count. An object from the pools is switched off and taken back, while one
 * instantiated outside them is destroyed, so the helper loop stops on either outcome.
 */
#include <gtest/gtest.h>

#include "battle/destroy_self_timer.h"
#include "pool_probe.h"

namespace {
using PoolAwareTest = PoolWorld;

const Json kPuff = Json::parse(R"({"name": "Puff", "components": [{"type": "DestroySelfTimer", "timer": 0.05}]})");

class TimerTest : public PoolAwareTest {
protected:
    // Frames (0.02 s each) until the object is switched off or gone, at most 20.
    int Run(const Ref<SceneObject>& o) {
        int n = 0;
        while (o && o->activeSelf() && n < 20) {
            Frames(1);
            n++;
        }
        return n;
    }
};

TEST_F(TimerTest, EveryUseOfAPooledInstanceEndsAfterTheTimer) {
    auto puff = Make(kPuff);
    Ref<SceneObject> o(pools->Spawn(puff, {}, nullptr));
    // Two frames make 0.04 s, short of 0.05 s, and the third makes 0.06 s.
    EXPECT_EQ(Run(o), 3);
    ASSERT_TRUE(o) << "taken back, not destroyed";
    EXPECT_EQ(pools->FindPool(puff.get())->pooledInstances.back().Get(), o.Get());
    ASSERT_EQ(pools->Spawn(puff, {}, nullptr), o.Get());
    EXPECT_EQ(Run(o), 3) << "the second use counts again";
}

TEST_F(TimerTest, AnInstanceOutsideThePoolsIsDestroyedAfterTheTimer) {
    Ref<SceneObject> o(Make(kPuff)->Instantiate());
    EXPECT_EQ(Run(o), 3);
    EXPECT_FALSE(o);
}

TEST_F(TimerTest, SettingTheTimerRestartsTheCount) {
    auto puff = Make(kPuff);
    Ref<SceneObject> o(pools->Spawn(puff, {}, nullptr));
    Frames(2);
    o->GetComponent<DestroySelfTimer>()->SetTimer(0.05f);
    // Two frames had left 0.01 s, so without the restart one more frame would end it.
    EXPECT_EQ(Run(o), 3);
}

TEST_F(TimerTest, ADespawnedTimerStopsCounting) {
    auto puff = Make(kPuff);
    SceneObject* o = pools->Spawn(puff, {}, nullptr);
    auto* t = o->GetComponent<DestroySelfTimer>();
    Frames(1);
    pools->Kill(o);
    EXPECT_FALSE(t->isEnable);
    // 0.05 s less the single 0.02 s frame run before Kill.
    EXPECT_FLOAT_EQ(t->remaining, 0.03f);
}
}  // namespace
