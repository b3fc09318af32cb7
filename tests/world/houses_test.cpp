// Building pieces and houses: frozen until a frozen piece breaks, collision damage, destruction.
#include "platform/base/random.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"
#include "world/destroy_cty_material.h"
#include "world/home_controller.h"
#include "world_fixture.h"

namespace {

// Builds houses from JSON so that the references between pieces are resolved as for a real prefab.
// A house has a wall, a roof jointed to it, and a sign that is neither jointed nor frozen at the
// start.
class HouseTest : public WorldTest {
protected:
    // A piece of the given name: body, box, hit points, picture, chunks, and a fixed joint to `to`.
    static Json Piece(const std::string& name, Vector2 at, const char* to, bool freeze = true) {
        Json components = Json::array({
            {{"type", "RigidBody"}},
            {{"type", "BoxCollider"}, {"size", {0.9, 0.9}}},
            {{"type", "MaterialCustom"}, {"MaxHp", 20}},
        });
        // The joint reaches its neighbour by a path through the common parent, so the pieces must
        // be siblings and the name passed in must be one of theirs.
        if (to) components.push_back({{"type", "FixedJoint"}, {"connectedBody", std::string("@../") + to + ":RigidBody"}});
        Json piece = {{"type", "DestroyCtyMaterial"}, {"body", "@.:MaterialCustom"}, {"Visual", "@Visual:SpriteRenderer"},
                      {"Col", "@.:BoxCollider"}, {"rgBody", "@.:RigidBody"}, {"chucks", "@Chunks"},
                      {"FreezeStart", freeze}, {"IsDespawn", true}, {"DeSpawmDelay", 0.5},
                      {"CrackColliderWalls", {"@Chunks/Bit:BoxCollider"}}};
        // The reference is written only if the joint was added above; a piece without one, such as
        // the wall, has nothing for it to point at.
        if (to) piece["fixedJoint"] = "@.:FixedJoint";
        components.push_back(piece);
        // The chunks start inactive and hold one small collider, Bit, which is also the piece's
        // sole crack collider.
        return {{"name", name}, {"position", {at.x, at.y}}, {"components", components},
                {"children", {{{"name", "Visual"}, {"components", {{{"type", "SpriteRenderer"}}}}},
                              {{"name", "Chunks"}, {"active", false}, {"children", {{{"name", "Bit"},
                                 {"components", {{{"type", "BoxCollider"}, {"size", {0.3, 0.3}}}}}}}}}}}};
    }
    // The roof sits at height 1.5, one unit above the wall, with no ground below, so a piece that
    // is not held falls freely.
    SceneObject* MakeHouse() {
        Json house = {{"name", "House"},
                      {"components", {{{"type", "HomeController"},
                                       {"materials", {"@Wall:DestroyCtyMaterial", "@Roof:DestroyCtyMaterial",
                                                      "@Sign:DestroyCtyMaterial"}}}}},
                      {"children", {Piece("Wall", {0, 0.5f}, nullptr), Piece("Roof", {0, 1.5f}, "Wall"),
                                    Piece("Sign", {1, 0.5f}, nullptr, false)}}};
        return Template::FromJson(house, "test house")->Instantiate();
    }
    // The name must belong to a piece of this house, since the search result is used without a
    // check.
    static DestroyCtyMaterial* PieceOf(SceneObject* house, const char* name) {
        return house->transform()->Find(name)->gameObject()->GetComponent<DestroyCtyMaterial>();
    }
};

TEST_F(HouseTest, AHouseStandsFrozenUntilAFrozenPieceBreaks) {
    SceneObject* house = MakeHouse();
    DestroyCtyMaterial* wall = PieceOf(house, "Wall");
    DestroyCtyMaterial* roof = PieceOf(house, "Roof");
    DestroyCtyMaterial* sign = PieceOf(house, "Sign");
    for (DestroyCtyMaterial* p : {wall, roof}) {
        EXPECT_TRUE(p->_isFreeze);
        EXPECT_EQ(p->rgBody->bodyType(), RigidBodyType::Kinematic);
    }
    // The joint is off while the house is frozen, and it is switched on when the house wakes.
    EXPECT_FALSE(roof->fixedJoint->enabled());
    EXPECT_FALSE(sign->_isFreeze) << "a piece that may not be frozen";
    EXPECT_EQ(sign->rgBody->bodyType(), RigidBodyType::Dynamic);
    // Gravity acts during these frames, so a roof that was dynamic by mistake would have dropped.
    Frames(30);
    EXPECT_NEAR(roof->transform()->position().y, 1.5f, 1e-4) << "held in the air while frozen";
    // The never-frozen piece breaking does not wake the house.
    sign->Body()->TakeDmg(100);
    // The sign has just been broken with 100 damage against its 20 hit points. Its death must not
    // reach the frozen pieces, because it was not frozen itself.
    EXPECT_EQ(wall->rgBody->bodyType(), RigidBodyType::Kinematic);
    EXPECT_EQ(roof->rgBody->bodyType(), RigidBodyType::Kinematic);
    // A frozen one does: everything is dynamic and jointed, and the house falls.
    wall->Body()->TakeDmg(100);
    // The broken wall leaves the simulation, so the roof, though jointed to it, has nothing to
    // rest on.
    EXPECT_FALSE(wall->rgBody->simulated());
    EXPECT_EQ(roof->rgBody->bodyType(), RigidBodyType::Dynamic);
    EXPECT_TRUE(roof->fixedJoint->enabled());
    EXPECT_FALSE(roof->_isFreeze);
    Frames(30);
    // Falling from 1.5 to below 0.5 means more than one unit, well beyond what a settling joint
    // would allow.
    EXPECT_LT(roof->transform()->position().y, 0.5f);
}

TEST_F(HouseTest, ABrokenPieceHidesStopsAndShedsItsChunksHalfTheTime) {
    int shown = 0;
    // Each break is a coin toss, so about 20 of 40 show chunks with a standard deviation of about
    // 3.2. The limits, above 10 and below 30, lie roughly three deviations out.
    const int houses = 40;
    std::vector<Ref<SceneObject>> bits;
    for (int i = 0; i < houses; i++) {
        DestroyCtyMaterial* sign = PieceOf(MakeHouse(), "Sign");
        // No frame runs inside this loop, so the houses standing on the same spot do not collide,
        // and the breaks share one moment, which lets a single wait below serve them all.
        EXPECT_FALSE(sign->chucks->activeSelf());
        sign->Body()->TakeDmg(20);
        EXPECT_FALSE(sign->Visual->enabled());
        EXPECT_FALSE(sign->Col->enabled());
        EXPECT_FALSE(sign->rgBody->simulated());
        // A piece that shed no chunks has no timed removal to follow, so just the shown ones are
        // collected.
        if (!sign->chucks->activeSelf()) continue;
        shown++;
        bits.emplace_back(sign->chucks->transform()->Find("Bit")->gameObject());
    }
    EXPECT_GT(shown, houses / 4);
    EXPECT_LT(shown, houses * 3 / 4);
    // The removal delay in the prefab is 0.5 seconds. The checks fall at about 0.4 and 0.6, one on
    // each side of it.
    Frames(int(0.4f / kFrame));
    for (const Ref<SceneObject>& b : bits) EXPECT_TRUE(b);
    Frames(int(0.2f / kFrame));
    for (const Ref<SceneObject>& b : bits) EXPECT_FALSE(b) << "crack colliders go after the delay";
}

TEST_F(HouseTest, APieceLosesTheSpeedOfEveryImpactInHitPoints) {
    SceneObject* ground = SceneObject::Create("Ground");
    // The ground is 1 high and centred at -0.5, which puts its top at 0. It is centred at x 5 and
    // 20 wide, so the sign can be dropped well away from the rest of the house.
    ground->transform()->SetPosition({5, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1});
    DestroyCtyMaterial* sign = PieceOf(MakeHouse(), "Sign");
    // With 20 hit points a hard landing could break the sign and hide it. At 1000 it survives, and
    // the loss is easy to read off.
    sign->Body()->MaxHp = sign->Body()->CurrentHp = 1000;
    // The box is 0.9 high, so a centre at 4.45 puts the lower side 4 above the ground. The fall
    // then ends at sqrt(2 * 9.81 * 4), about 8.9.
    sign->transform()->SetPosition({5, 4.45f, 0});
    float lastSpeed = 0;
    for (int i = 0; i < 120 && sign->Body()->CurrentHp == 1000; i++) {
        // The speed is read before each frame because the collision changes it within the frame.
        // When the loop ends, this is the speed just before the landing.
        lastSpeed = sign->rgBody->velocity().Magnitude();
        Frames(1);
    }
    float lost = 1000 - sign->Body()->CurrentHp;
    // Four metres of fall: about 8.9 m/s at the ground.
    EXPECT_NEAR(lost, 8.9f, 0.6f);
    // Compares the loss with the measured speed too, so the rule of one hit point per unit of
    // speed does not rest on the computed fall alone.
    EXPECT_NEAR(lost, lastSpeed, 0.6f);
}
}  // namespace
