// Scripted fly-overs from the shipped templates: a bomber pass drops exactly its bombs and leaves,
// entering (with its escort) at the map's edge and bomber height; a ground column touched in the
// sky is gone at once; the beam ship lifts units and lets go, also when it is taken away; its bolt
// shoves a body down and bursts on the ground; the digger follows its path and eats the cells on it.
#include <algorithm>
#include <cmath>

#include "fight_world.h"
#include "items/vehicles/bomber_plane.h"
#include "items/vehicles/tunnel_military.h"
#include "items/vehicles/ufo_action.h"
#include "items/vehicles/ufo_light.h"
#include "items/vehicles/ufo_line.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "pools/pool.h"
#include "util/audio_manager.h"
#include "world/block_module.h"
#include "world/map_generate_manager.h"
#include "world/material_custom.h"

namespace {
class FlyoverTest : public FightWorld {
protected:
    template <typename T> T* SpawnVehicle(const char* code, Vector2 at = {0, 0}) {
        SceneObject* o = GameObjectExtension::Spawn(Template::Load(std::string("Vehicles/") + code), {at.x, at.y, 0});
        T* v = o->GetComponent<T>();
        EXPECT_TRUE(v) << code;
        return v;
    }
    static std::vector<SceneObject*> Live(const std::string& path) {
        std::vector<SceneObject*> out;
        if (Pool* p = GameObjectExtension::Manager().FindPool(Template::Load(path).get()))
            for (const Ref<SceneObject>& o : p->activeInstances)
                if (o) out.push_back(o.Get());
        return out;
    }
    // A map of `width` columns of dirt, `rows` deep, its top row at y = -0.5 and centred on x = 0,
    // its bomber start point at `bomberY`; generated over a few frames.
    MapGenerateManager* DirtMap(int width, int rows, float bomberY) {
        Json map = {
            {"type", "MapGenerateManager"},
            {"Zones", {{{"VollumFloor", rows}, {"MaterialsPool", {{{"WeightRandom", 1}, {"CodeName", "Dirt"}}}}}}},
            {"materialPrefabs", {{{"CodeName", "Dirt"}, {"Prefabs", "template:BlockDirt"}}}},
            {"SizeHorizontal", width},
            {"PivotSpawn", {-width / 2.0f + 0.5f, -0.5f}},
            {"bomberPlanePosStart", "@BomberStart"}};
        Json node = {{"name", "Map"},
                     {"components", Json::array({map})},
                     {"children", Json::array({{{"name", "BomberStart"}, {"position", {0, bomberY}}}})}};
        auto* m = Template::FromJson(node, "test map")->Instantiate()->GetComponent<MapGenerateManager>();
        Frames(5);
        return m;
    }
    static bool Broken(MapGenerateManager* map, Vector2Int cell) {
        DataMaterial* d = map->GetNeighbor(cell);
        return d && d->module && d->module->Body() && d->module->Body()->IsDeath;
    }
    static float Y(const Unit* u) { return u->PosMain().y; }
    static std::vector<RigidBody*> Bodies(Unit* u) { return u->gameObject()->GetComponentsInChildren<RigidBody>(); }
};

TEST_F(FlyoverTest, APassDropsExactlyItsTotalOfBombsThenLeaves) {
    DirtMap(24, 2, 1000);  // high enough that no bomb lands while they are counted
    for (int total : {0, 1, 3, 20}) {
        auto* plane = SpawnVehicle<BomberPlane>("Bomber");
        plane->bombTotal = total;
        plane->deviceFollow = {};
        plane->timeMove = 3;
        plane->OnInit({{0, 5, 0}});
        // 20 bombs 0.25 s apart after 0.6 s are all out by 5.35 s; the plane goes at 6 s.
        Seconds(5.6f);
        EXPECT_EQ(Live("Explosives/Bomb").size(), size_t(total)) << total;
        EXPECT_TRUE(plane->gameObject()->activeSelf()) << "still waiting to leave: " << total;
        Seconds(0.6f);
        EXPECT_FALSE(plane->gameObject()->activeSelf()) << "gone after crossing and its wait: " << total;
        EXPECT_EQ(Live("Explosives/Bomb").size(), size_t(total)) << "not one more: " << total;
        for (SceneObject* b : Live("Explosives/Bomb")) GameObjectExtension::Despawn(b);
    }
}

TEST_F(FlyoverTest, BomberAndEscortEnterAtTheMapsEdgeAndBomberHeightWhereverTheTouchWas) {
    struct Case {
        int width;
        float bomberY;
        bool startLeft;
    };
    for (Case c : {Case{24, 30, true}, Case{80, 55, true}, Case{40, 20, false}}) {
        MapGenerateManager* map = DirtMap(c.width, 1, c.bomberY);
        float edge = c.startLeft ? -c.width / 2.0f : c.width / 2.0f;
        auto* plane = SpawnVehicle<BomberPlane>("Bomber");
        plane->StartLeft = c.startLeft;
        plane->OnInit({{3, -4, 0}});
        Vector3 at = plane->transform()->position();
        EXPECT_FLOAT_EQ(at.x, edge) << c.width;
        EXPECT_NEAR(at.y, c.bomberY, plane->_rangePosYStart + 1e-4f) << c.width;
        EXPECT_EQ(plane->transform()->localScale().x > 0, c.startLeft) << "faces the way it flies";
        // Its crossing ends beyond the far edge however wide the map is.
        EXPECT_GT(std::fabs(plane->EndX()), c.width / 2.0f) << c.width;
        EXPECT_EQ(plane->EndX() > 0, c.startLeft);
        Seconds(plane->timeDelayDropBomb + 0.05f);
        std::vector<BomberPlane*> escorts;
        for (SceneObject* o : Live("Vehicles/BomberEscort")) escorts.push_back(o->GetComponent<BomberPlane>());
        ASSERT_EQ(escorts.size(), 1u) << c.width;
        Vector3 e = escorts[0]->transform()->position();
        EXPECT_NEAR(e.x, edge, 1.5f) << "comes in behind the bomber, at its edge";
        EXPECT_NEAR(e.y, c.bomberY, escorts[0]->_rangePosYStart + 1e-4f) << "at the map's bomber height";
        Seconds(2 * std::max(plane->timeMove, escorts[0]->timeMove));
        EXPECT_FALSE(plane->gameObject()->activeSelf());
        EXPECT_TRUE(Live("Vehicles/BomberEscort").empty()) << "the escort leaves too";
        for (SceneObject* b : Live("Explosives/Bomb")) GameObjectExtension::Despawn(b);
        DestroyImmediate(map->gameObject());
        Frames(1);
    }
}

TEST_F(FlyoverTest, AGroundColumnTouchedInTheSkyIsGoneAtOnceAndOnTheGroundDrivesAtTheTouchedHeight) {
    auto* sky = SpawnVehicle<BomberPlane>("TankColumn");
    sky->OnInit({{-4, 0.5f, 0}});
    EXPECT_FALSE(sky->gameObject()->activeSelf()) << "gone without crossing";
    Seconds(sky->timeDelayDropBomb + 0.5f);
    EXPECT_TRUE(Live("Explosives/Bomblet").empty()) << "and without firing";
    EXPECT_TRUE(Live("Vehicles/ColumnJeep").empty()) << "or its escort";

    auto* ground = SpawnVehicle<BomberPlane>("TankColumn");
    ground->OnInit({{-4, -0.5f, 0}});
    ASSERT_TRUE(ground->gameObject()->activeSelf());
    Vector3 at = ground->transform()->position();
    EXPECT_FLOAT_EQ(at.y, -0.5f);
    EXPECT_FLOAT_EQ(at.z, 1);
    Seconds(2);
    EXPECT_FLOAT_EQ(ground->transform()->position().y, -0.5f) << "it keeps to the touched height";
    EXPECT_GT(ground->transform()->position().x, at.x + 5) << "it drives across";
    std::vector<SceneObject*> jeeps = Live("Vehicles/ColumnJeep");
    ASSERT_EQ(jeeps.size(), 1u);
    EXPECT_FLOAT_EQ(jeeps[0]->transform()->position().y, -0.5f) << "its escort drives on the same ground";
}

TEST_F(FlyoverTest, TheBeamLiftsAUnitLetsGoOfItAndHoldsNobodyUpOnceTheShipIsGone) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    Frames(30);
    float standing = Y(u);
    auto* ship = SpawnVehicle<UFOLight>("BeamShip");
    ship->OnInit({{0, 0, 0}});
    ASSERT_TRUE(ship->UFOAction);
    UFOAction* action = ship->UFOAction.Get();
    // The beam reaches down in its grow time; then the unit rises in it until the hold is over.
    Seconds(ship->_timeScaleLightY + ship->_timeScaleLightX + 0.1f);
    EXPECT_FALSE(action->collidersStay.empty()) << "caught";
    Seconds(action->DurationAtk - 0.5f);
    EXPECT_GT(Y(u), standing + 1) << "lifted";
    Seconds(0.6f);
    for (RigidBody* rb : Bodies(u)) {
        EXPECT_FLOAT_EQ(rb->gravityScale(), 1) << "let go";
    }
    EXPECT_FALSE(Live("Vehicles/UFOBolt").empty()) << "the bolt follows it down";
    Seconds(2.5f);
    EXPECT_LT(Y(u), standing + 0.5f) << "back down";
    EXPECT_FALSE(u->isDeath) << "a fall from this height is survived";
    Seconds(ship->timeMove + ship->_timeScaleLightX + ship->_timeScaleLightY);
    EXPECT_FALSE(ship->gameObject()->activeSelf()) << "it leaves after its hover";
    for (RigidBody* rb : Bodies(u)) {
        EXPECT_FLOAT_EQ(rb->gravityScale(), 1) << "nobody is left floating";
    }

    // Taken away mid-lift (the battle cleared): the beam lets go of whatever it holds.
    auto* second = SpawnVehicle<UFOLight>("BeamShip");
    second->OnInit({{0, 0, 0}});
    Seconds(second->_timeScaleLightY + second->_timeScaleLightX + 0.5f);
    bool held = false;
    for (RigidBody* rb : Bodies(u)) held |= rb->gravityScale() < 0;
    ASSERT_TRUE(held);
    GameObjectExtension::Despawn(second->gameObject());
    for (RigidBody* rb : Bodies(u)) {
        EXPECT_FLOAT_EQ(rb->gravityScale(), 1);
    }
    EXPECT_TRUE(second->UFOAction->collidersStay.empty());
    EXPECT_EQ(second->UFOAction->Spam->childCount(), 0) << "its bolts went with it";
}

TEST_F(FlyoverTest, TheBoltShovesABodyDownAndBurstsOnTheGround) {
    SceneObject* box = SceneObject::Create("Box");
    box->transform()->SetPosition({0, 3, 0});
    box->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
    RigidBody* rb = box->AddComponent<RigidBody>();
    rb->SetGravityScale(0);
    SceneObject* bolt = GameObjectExtension::Spawn(Template::Load("Vehicles/UFOBolt"), {0, 4.5f, 0});
    Seconds(0.3f);
    EXPECT_LT(rb->velocity().y, -3) << "shoved down";
    EXPECT_TRUE(bolt->activeSelf()) << "a body does not stop it";
    Seconds(1);  // 9 units a second down to the floor at y = -1.5
    EXPECT_FALSE(bolt->activeSelf()) << "burst on the ground";
    EXPECT_FALSE(Live("Explosion").empty()) << "its burst shows";
}

// A beam swept onto a unit's side touches a hand first: the unit is taken whole, and let go whole
// only once its last part in the beam has left.
TEST_F(FlyoverTest, ABeamTouchingOnePartOfAUnitTakesTheWholeUnitAndLetsItGoWhenItHasLeft) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    Frames(30);
    float edge = -1e9f;
    for (const Ref<BodyParts>& bp : u->bodyParts)
        if (bp && bp->polygonCollider) edge = std::max(edge, bp->polygonCollider->bounds().max().x);
    SceneObject* beamObj = SceneObject::Create("Beam");
    auto* action = beamObj->AddComponent<UFOAction>();
    beamObj->transform()->SetPosition({edge + 0.2f, 0, 0});
    auto* box = beamObj->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({0.6f, 6});
    auto* line = beamObj->AddComponent<UFOLine>();
    line->UFOAction.Reset(action);
    line->gravityLift = -0.3f;
    Frames(2);
    ASSERT_FALSE(action->collidersStay.empty()) << "the beam reaches the unit's outermost part";
    for (const Ref<BodyParts>& bp : u->bodyParts) {
        if (!bp || !bp->polygonCollider) continue;
        EXPECT_TRUE(std::any_of(action->collidersStay.begin(), action->collidersStay.end(),
                                [&](const Ref<Collider>& c) { return c == bp->polygonCollider; }))
            << bp->Codename << " is caught with the rest";
        EXPECT_LT(bp->polygonCollider->attachedRigidbody()->gravityScale(), 0) << bp->Codename << " floats";
    }
    beamObj->transform()->SetPosition({edge + 10, 0, 0});
    Frames(2);
    EXPECT_TRUE(action->collidersStay.empty()) << "out of the beam, nothing of it stays listed";
    for (RigidBody* rb : Bodies(u)) EXPECT_FLOAT_EQ(rb->gravityScale(), 1);
}

// Dropped from a driven ship's hatch, the bolt starts inside the ship's own beam.
TEST_F(FlyoverTest, TheBoltLeavesTheShipThatDropsItAlone) {
    SceneObject* ship = SceneObject::Create("Ship");
    ship->transform()->SetPosition({0, 4, 0});
    RigidBody* rb = ship->AddComponent<RigidBody>();
    rb->SetGravityScale(0);
    SceneObject* beam = SceneObject::Create("Beam");
    beam->transform()->SetParent(ship->transform(), false);
    auto* box = beam->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({1, 4});
    SceneObject* bolt = GameObjectExtension::Spawn(Template::Load("Vehicles/UFOBolt"), {0, 4, 0}, ship->transform());
    ASSERT_TRUE(bolt);
    Seconds(0.2f);
    EXPECT_NEAR(rb->velocity().y, 0, 0.01f) << "the ship is not shoved";
    EXPECT_TRUE(bolt->activeSelf());
}

TEST_F(FlyoverTest, TheDiggerFollowsItsPathPointByPointAndEatsTheCellsOnIt) {
    MapGenerateManager* map = DirtMap(24, 8, 30);
    auto* digger = SpawnVehicle<TunnelMilitary>("Digger");
    const std::vector<Vector3> path = {{-8, -1, 0}, {-2, -5, 0}, {6, -2, 0}};
    digger->OnInit(path);
    EXPECT_EQ(digger->transform()->position(), path[0]);
    // The step that reaches a point within reach heads on from there: where the digger stands when
    // it first heads for the last point is how close it came to the middle one.
    float atTurn = -1, farthestBack = 0;
    int steps = 0;
    while (digger->gameObject()->activeSelf() && steps++ < 2000) {
        Frames(1);
        Vector2 p = digger->transform()->position();
        if (digger->MoveIndex >= 1 && atTurn < 0) atTurn = Vector2::Distance(p, path[1]);
        // Heading on, it goes straight for the last point: never farther from it than the middle is.
        if (atTurn >= 0)
            farthestBack = std::max(farthestBack, Vector2::Distance(p, path[2]) - Vector2::Distance(path[1], path[2]));
    }
    EXPECT_GE(atTurn, 0) << "it headed on";
    EXPECT_LE(atTurn, TunnelMilitary::Reach);
    EXPECT_LE(farthestBack, TunnelMilitary::Reach);
    EXPECT_FALSE(digger->gameObject()->activeSelf()) << "gone at the end of its path";
    float length = Vector2::Distance(path[0], path[1]) + Vector2::Distance(path[1], path[2]);
    EXPECT_NEAR(steps * kFrame, length / digger->speed, 0.1f) << "at its speed";
    // Every cell the path runs through is eaten; cells well off it are whole.
    int eaten = 0, spared = 0;
    for (int x = 0; x < 24; x++)
        for (int y = 0; y < 8; y++) {
            Vector2 c = map->CellToWorld({x, y});
            float off = 1e9f;
            for (size_t i = 0; i + 1 < path.size(); i++) {
                Vector2 a = path[i], b = path[i + 1], ab = b - a;
                float t = std::clamp(Vector2::Dot(c - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
                off = std::min(off, Vector2::Distance(c, a + ab * t));
            }
            if (off < 0.5f) {
                EXPECT_TRUE(Broken(map, {x, y})) << "on the path: " << x << "|" << y;
                eaten++;
            } else if (off > 2.5f) {
                EXPECT_FALSE(Broken(map, {x, y})) << "off the path: " << x << "|" << y;
                spared++;
            }
        }
    EXPECT_GT(eaten, 10);
    EXPECT_GT(spared, 50);
}

TEST_F(FlyoverTest, MotorAndLoopSoundsStopWhenTheirMachineGoesHoweverItGoes) {
    Ref<SceneObject> manager = Template::Load("Managers/AudioManager")->Instantiate();
    Frames(1);  // its sources are made
    AudioManager* audio = manager->GetComponent<AudioManager>();
    ASSERT_TRUE(audio);
    auto playing = [&](const std::string& code) {
        for (const Sound& s : audio->sounds)
            if (s.CodeName == code) return s.Source && s.Source->isPlaying();
        ADD_FAILURE() << "no sound " << code;
        return false;
    };
    // Leaving by itself after its pass; a second one a second behind keeps the shared motor going.
    auto* plane = SpawnVehicle<BomberPlane>("FighterPass");
    plane->OnInit({{0, 5, 0}});
    Frames(2);
    EXPECT_TRUE(playing(plane->NameSoundMove));
    Seconds(1);
    auto* next = SpawnVehicle<BomberPlane>("FighterPass");
    next->OnInit({{0, 5, 0}});
    Seconds(2 * plane->timeMove - 1 + 0.1f);
    EXPECT_FALSE(plane->gameObject()->activeSelf());
    EXPECT_TRUE(playing(plane->NameSoundMove)) << "the second is still crossing";
    Seconds(1);
    EXPECT_FALSE(next->gameObject()->activeSelf());
    EXPECT_FALSE(playing(plane->NameSoundMove)) << "both passes are over";
    // At the end of its path.
    auto* digger = SpawnVehicle<TunnelMilitary>("Digger");
    digger->OnInit({{0, 3, 0}, {1, 3, 0}});
    Frames(2);
    EXPECT_TRUE(playing(digger->CodeName));
    Seconds(1);
    EXPECT_FALSE(digger->gameObject()->activeSelf());
    EXPECT_FALSE(playing(digger->CodeName)) << "the path is done";
    // Taken away mid-way, as clearing the battle does.
    auto* ship = SpawnVehicle<UFOLight>("BeamShip");
    ship->OnInit({{0, 0, 0}});
    Frames(2);
    EXPECT_TRUE(playing(ship->NameSoundMove));
    GameObjectExtension::Despawn(ship->gameObject());
    EXPECT_FALSE(playing(ship->NameSoundMove)) << "cleared away";
}

TEST_F(FlyoverTest, ADiggerThatHasNowhereToGoOrCannotMoveEndsAtOnce) {
    struct Case {
        std::vector<Vector3> path;
        float speed;
    };
    const std::vector<Vector3> twoPoints = {{2, -1, 0}, {5, -1, 0}};
    for (const Case& c : {Case{{}, 4}, Case{{{2, -1, 0}}, 4}, Case{twoPoints, 0}, Case{twoPoints, -3}}) {
        auto* digger = SpawnVehicle<TunnelMilitary>("Digger");
        digger->speed = c.speed;
        digger->OnInit(c.path);
        EXPECT_FALSE(digger->gameObject()->activeSelf()) << c.path.size() << " points at " << c.speed;
        EXPECT_FALSE(digger->_isMove);
        Frames(3);
    }
}
}  // namespace
