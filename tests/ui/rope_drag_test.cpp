// A rope as a player ties one, run headless by the sandbox binary: the Rope picked from the Alien
// tab, a drag from a unit's head to the ground ties them; a drag that ends in the air ties nothing.
#include <gtest/gtest.h>

#include "support/dump_json.h"
#include "support/into_battle.h"
#include "support/run_sandbox.h"
#include "support/temp_dir.h"

namespace {
// At 1280 x 720 the battle camera shows 34.6 units top to bottom around (0, -9.2): the unit's head
// at (0, 1.2) is (640, 144), the ground at (3, -0.1) is (702, 171), the sky at (3, 6) is (702, 44).
const std::string kScript = std::string(kIntoBattle) + R"(spawn-unit Human 0 1.5
wait 1
select Rope
drag 640 144 702 171 0.3
wait 1
dump tied.json
drag 640 144 702 44 0.3
wait 1
dump air.json
)";

size_t Ropes(const Json& dump) {
    size_t n = 0;
    for (const Json& o : dump["objects"])
        if (o["name"].get<std::string>().rfind("Rope", 0) == 0 && o["active"].get<bool>() && o.contains("children"))
            n++;
    return n;
}
}  // namespace

TEST(RopeDrag, ADragFromAUnitToTheGroundTiesThemAndOneIntoTheAirTiesNothing) {
    TempDir dir;
    std::ofstream(dir.File("rope.txt")) << kScript;
    ASSERT_EQ(RunSandbox("--seed 1 --scene Bootstrap --services consent=none --width 1280 --height 720 --script rope.txt --data-dir data",
                         dir.Path().string(), dir.File("log.txt")),
              0);
    Json tied = LoadJson(dir.Path() / "tied.json"), air = LoadJson(dir.Path() / "air.json");
    EXPECT_EQ(tied["touch"]["lastSpawn"]["codeName"], "Rope");
    EXPECT_EQ(tied["touch"]["lastSpawn"]["result"], "spawned");
    EXPECT_EQ(Ropes(tied), 1u);
    EXPECT_EQ(Ropes(air), 1u) << "the second rope found nothing to hold in the air and went back to its pool";
}
