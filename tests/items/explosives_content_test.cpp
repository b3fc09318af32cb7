// The authored numbers of every explosive template, read as the game reads them: radii and
// fuses that can work, thrust bounds in order, bomblet counts within reason, and a drone whose
// hover point lies within its reach (else it would hover over a unit for ever).
#include <string>

#include "bomb_world.h"
#include "items/explosives/air_target.h"
#include "items/explosives/bomb_force.h"
#include "items/explosives/bomb_kinds.h"
#include "items/explosives/bomb_move.h"
#include "items/explosives/cluster_bomb.h"
#include "items/explosives/effect_base.h"
#include "platform/assets/resources.h"

namespace {
// Instantiates each JSON template under Prefabs/Explosives and checks the fields of the bomb,
// effect and carrier components found on it and its children. Nothing is run: the values are read
// straight after loading, and each failure names the template's path. The limit of 60 applies both
// to bombs that burst in the air and to cluster bombs.
constexpr int MaxBomblets = 60;

TEST_F(BombTest, EveryExplosiveTemplateHasNumbersThatWork) {
    // Counts the bombs and effects checked; without it an empty folder would pass.
    int seen = 0;
    for (const std::string& f : Resources::List("Prefabs/Explosives", {".json"})) {
        // Cuts the five characters of ".json", since templates are loaded by a path without
        // extension: A/B.json becomes A/B.
        std::string path = f.substr(0, f.size() - 5);
        SceneObject* o = Template::Load(path)->Instantiate();
        for (auto* b : o->GetComponentsInChildren<BaseBombController>(true)) {
            seen++;
            EXPECT_GT(b->RangeExplosion, 0) << path;
            EXPECT_GE(b->DmgExplosion, 0) << path;
            EXPECT_GE(b->PowerExplosion, 0) << path;
            EXPECT_GT(b->ScaleFX, 0) << path;
            // The casts give null for other kinds, so each bomb gets the common checks plus those
            // of its own kind.
            if (auto* charge = dynamic_cast<BombDamePerTime*>(b)) {
                EXPECT_GE(charge->FuseSeconds, 0) << path;
            }
            if (auto* burst = dynamic_cast<BombsExplodeInAir*>(b)) {
                EXPECT_GE(burst->ChillBombsTotal, 0) << path;
                EXPECT_LE(burst->ChillBombsTotal, MaxBomblets) << path;
            }
            if (auto* cluster = dynamic_cast<ClusterBomb*>(b)) {
                EXPECT_TRUE(cluster->Projectile && cluster->Shell) << path;
                EXPECT_GE(cluster->vollum, 0) << path;
                EXPECT_LE(cluster->vollum, MaxBomblets) << path;
                EXPECT_GE(cluster->range, 0) << path;
                EXPECT_GT(cluster->SplitHeight, 0) << path;
            }
        }
        for (auto* e : o->GetComponentsInChildren<EffectBase>(true)) {
            seen++;
            EXPECT_GT(e->range, 0) << path;
            EXPECT_GT(e->DurationEffect, 0) << path;
        }
        for (auto* m : o->GetComponentsInChildren<BombForce>(true)) {
            EXPECT_LE(0, m->MinForce) << path;
            EXPECT_LE(m->MinForce, m->MaxForce) << path;
            // Must be above zero because the time to full thrust is the span of the bounds divided
            // by it.
            EXPECT_GT(m->parameterScaleForce, 0) << path;
            EXPECT_GT(m->DurationExplosion, 0) << path;
        }
        for (auto* d : o->GetComponentsInChildren<AirTarget>(true)) {
            EXPECT_GT(d->Speed, 0) << path;
            EXPECT_GE(d->TimeActive, 0) << path;
            // A Height of 3 less a RangeMoveToTarget of 0.5 puts the hover point 2.5 above the
            // unit; with a RangeActive of 2 the drone would never drop.
            EXPECT_LT(d->Height - d->RangeMoveToTarget, d->RangeActive) << path << ": its hover point is out of its reach";
        }
        for (auto* m : o->GetComponentsInChildren<BombMove>(true)) {
            EXPECT_GT(m->movementForce, 0) << path;
            EXPECT_GT(m->RangeActive, 0) << path;
            // The mine has to notice a unit from farther off than it explodes, or it would have no
            // distance to crawl.
            EXPECT_GT(m->RangeLockAt, m->RangeActive) << path;
        }
        DestroyImmediate(o);
    }
    // Read after the loop, so it covers the whole folder.
    EXPECT_GT(seen, 20) << "the explosive templates were seen";
}
}  // namespace
