// The activity panels on spawned things: one panel of a class at a time, panels that let go of a
// thing that was despawned, died or came back from its pool, one control panel at a time, the size
// sliders and a flip, the size panel following its thing, the team chooser, the unit panel acting
// on the whole unit, the fire button and the vehicle's controls.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "items/activity_driving.h"
#include "items/activity_object.h"
#include "items/item_hooks.h"
#include "items/machines/machine_controller.h"
#include "items/vehicles/driving_controller.h"
#include "panel_world.h"
#include "platform/physics/colliders.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widget_script.h"
#include "pools/base_item_controller.h"
#include "ui/popup_activity_item.h"
#include "ui/popup_activity_machine.h"
#include "ui/popup_activity_object.h"
#include "ui/popup_activity_unit.h"
#include "ui/popup_avtivity_driving.h"
#include "util/extension_physics.h"

namespace {
// Drives the panels directly, without the sandbox: a test spawns a thing, opens a panel on its
// activity with Create, calls the panel's own methods or presses its widgets, and then checks the
// thing and the list from Shown. Time moves only when a test calls Frames or Seconds, so a check
// before such a call sees the state in the same frame, and several tests depend on that
// difference. Each panel class keeps its open panel in a static Instance, which is how a second
// Create finds the one to replace.
class Panels : public PanelWorld {
protected:
    // A spawned thing's root through the registry, as a player's spawn is made.
    SceneObject* Thing(const std::string& code, Vector2 at) {
        // SpamItem can fail, and a failed EXPECT does not stop the function, so null is returned
        // and callers assert on it. ASSERT cannot be used here because it needs a function that
        // returns nothing.
        auto d = bm->SpamItem(code, {at.x, at.y, 0});
        EXPECT_TRUE(d) << code;
        if (!d) return nullptr;
        // The spawn is initialised here by hand, so callers get a thing that is ready for a panel.
        d->MainScript->OnInit({});
        return d->MainScript->gameObject();
    }
    // A small cart: one body that drives, switches and freezes.
    ActivityDriving* Cart(Vector2 at) {
        // Built by hand instead of from a template, so its values are known to the tests: the mass
        // of 4 is where the weight slider must start, and the code name is what the panel's header
        // must show.
        SceneObject* root = SceneObject::Create("Cart");
        root->transform()->SetPosition({at.x, at.y, 0});
        root->AddComponent<RigidBody>()->SetMass(4);
        root->AddComponent<BoxCollider>()->SetSize({2, 0.8f});
        root->AddComponent<BaseItemController>();
        root->AddComponent<DrivingController>()->CodeName = "Cart";
        auto* a = root->AddComponent<ActivityDriving>();
        // Marks the cart as one that drives. The vehicle test clears it later to see the drive
        // controls hidden.
        a->IsActiveAvlid = true;
        return a;
    }
    // Looks at the body on this very object, so it suits things with a single body on their root
    // and not a unit, whose parts each have their own.
    static bool Frozen(SceneObject* o) { return ExtensionPhysics::IsFrozen(o->GetComponent<RigidBody>()); }
};

TEST_F(Panels, OneOfAClassAtATimeTheReplacedOneLingersAndObjectPanelsCloseTheRest) {
    ItemController* a = SpawnItem("Glock", {-3, 0});
    ItemController* b = SpawnItem("Glock", {-1, 0});
    SceneObject* coil = Thing("TeslaCoil", {2, 0});
    SceneObject* crate = Thing("WoodenCrate", {4, 0});
    ASSERT_TRUE(a && b && coil && crate);

    // Both guns use the same panel class, so the second Create replaces the first panel. Instance
    // points to the new one at once, although the old one is still shown until some time within
    // the next 0.15 s.
    PopupActivityItem* first = PopupActivityItem::Create(a->Activity());
    ASSERT_TRUE(first);
    PopupActivityItem* second = PopupActivityItem::Create(b->Activity());
    EXPECT_EQ(Shown().size(), 2u) << "the replaced panel lingers";
    EXPECT_EQ(PopupActivityItem::Instance.Get(), second);
    Seconds(0.15f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"PopupActivityItem"}));
    ASSERT_TRUE(PopupActivityItem::Instance);
    EXPECT_EQ(PopupActivityItem::Instance->TargetObject(), b->gameObject());

    ASSERT_TRUE(PopupActivityMachine::Create(coil->GetComponent<MachineController>()));
    EXPECT_EQ(Shown().size(), 2u) << "panels of other classes stay";
    // The flag decides whether the machine panel goes too: with false the item panel closes and
    // the machine panel stays, with true nothing is left.
    ActivityPanels::CloseAll(false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"PopupActivityMachine"})) << "undo leaves the machine panel";
    ActivityPanels::CloseAll(true);
    EXPECT_TRUE(Shown().empty()) << "clearing closes it too";

    // Opens two panels of different classes again, so that the object panel has something to close
    // besides its own kind.
    PopupActivityItem::Create(a->Activity());
    PopupActivityMachine::Create(coil->GetComponent<MachineController>());
    ASSERT_TRUE(PopupActivityObject::Create(crate->GetComponent<ActivityObject>()));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"PopupActivityObject"})) << "an object panel closes every popup";
    // The closed panels leave the shown list immediately, but the Instance references are checked
    // only after a frame has passed.
    Frames(1);
    EXPECT_FALSE(PopupActivityItem::Instance);
    EXPECT_FALSE(PopupActivityMachine::Instance);
}

TEST_F(Panels, AControlOnADespawnedOrReusedTargetDoesNothingAndThePanelCloses) {
    ItemController* gun = SpawnItem("Glock", {0, 0});
    ASSERT_TRUE(gun);
    PopupActivityItem* panel = PopupActivityItem::Create(gun->Activity());
    ASSERT_TRUE(panel);
    // The raw pointer stays usable after the despawn because the pool keeps the object; the
    // assertion below that the next Glock has the same address relies on this.
    SceneObject* old = gun->gameObject();
    GameObjectExtension::Despawn(old);
    // Back in play at once, as the next spawn of a Glock: the same instance, another spawn.
    ItemController* again = SpawnItem("Glock", {3, 0});
    // The premise of the test: if the pool gave out another object, the clicks below would prove
    // nothing about a reused one.
    ASSERT_EQ(again->gameObject(), old) << "the pool hands the instance out again";
    // No frame has run since the despawn, so the panel has not had its chance to close. Each
    // control therefore has to notice by itself that the object now belongs to another spawn, or
    // the new gun would be frozen, flipped or set aiming.
    panel->ClickFreeze();
    panel->ClickFlip();
    panel->ClickAutoAtk();
    EXPECT_FALSE(Frozen(old)) << "the new spawn is not the panel's";
    EXPECT_EQ(old->transform()->localScale().x, 1);
    EXPECT_FALSE(again->Activity()->isAimming);
    EXPECT_EQ(panel->TargetObject(), nullptr);
    Frames(1);
    EXPECT_TRUE(Shown().empty()) << "the panel closes itself";
    EXPECT_FALSE(PopupActivityItem::Instance);

    // A unit's panel goes with the unit's death, and a dead unit takes no orders.
    Unit* u = SpawnUnit("Human", {-4, -0.2f});
    PopupActivityUnit* unitPanel = PopupActivityUnit::Create(u->activityUnit.Get());
    ASSERT_TRUE(unitPanel);
    // The death and the click fall in the same frame, so the order is refused by the control
    // itself and not because the panel is gone.
    u->OnShockDeath();
    unitPanel->ClickFreeze();
    EXPECT_FALSE(u->IsPinned());
    Frames(1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Panels, TheUnitPanelClosesOnlyForItsOwnUnit) {
    // With this connected, the panel is gone right after the death, without a frame in between,
    // unlike in the test above.
    ActivityPanels::Connect();
    Unit* mine = SpawnUnit("Human", {-2, -0.2f});
    Unit* other = SpawnUnit("Human", {2, -0.2f});
    ASSERT_TRUE(PopupActivityUnit::Create(mine->activityUnit.Get()));
    // Both units share the name Human, so a panel that matched by name would close here.
    other->OnShockDeath();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"PopupActivityUnit"})) << "another unit of the same name died";
    mine->OnShockDeath();
    EXPECT_TRUE(Shown().empty()) << "its own unit died";
    // Pairs with the Connect above, so that it does not reach into the tests that follow.
    ActivityPanels::Disconnect();
}

TEST_F(Panels, OneControlPanelAtATimeAndSizeSlidersThatKeepAFlipDepthOneAndAMinimumAboveZero) {
    // One row per panel class, since flip and weight are separate methods in each class and have
    // to be called through a cast, while resizing and the sliders are reached through
    // PopupActivity.
    struct Case {
        const char* name;
        std::function<PopupActivity*()> open;
        std::function<void(PopupActivity*)> flip, weigh;
        Transform* (*scaled)(PopupActivity*);
        bool together;  // one slider sizes both axes
    };
    ItemController* gun = SpawnItem("Glock", {-6, 0});
    SceneObject* crate = Thing("WoodenCrate", {-3, 0});
    SceneObject* coil = Thing("TeslaCoil", {0, 0});
    Unit* unit = SpawnUnit("Human", {3, -0.2f});
    ActivityDriving* cart = Cart({6, 0});
    ASSERT_TRUE(gun && crate && coil && unit);
    // Finds the transform through the panel's current target. It captures nothing, which lets it
    // convert to the plain function pointer in the table.
    auto root = [](PopupActivity* p) { return p->TargetObject()->transform(); };
    const Case cases[] = {
        {"item", [&] { return PopupActivityItem::Create(gun->Activity()); },
         [](PopupActivity* p) { static_cast<PopupActivityItem*>(p)->ClickFlip(); },
         [](PopupActivity* p) { static_cast<PopupActivityItem*>(p)->ClickWeght(); }, root, true},
        {"object", [&] { return PopupActivityObject::Create(crate->GetComponent<ActivityObject>()); },
         [](PopupActivity* p) { static_cast<PopupActivityObject*>(p)->ClickFlip(); },
         [](PopupActivity* p) { static_cast<PopupActivityObject*>(p)->ClickWeght(); }, root, true},
        {"machine", [&] { return PopupActivityMachine::Create(coil->GetComponent<MachineController>()); },
         [](PopupActivity* p) { static_cast<PopupActivityMachine*>(p)->ClickFlip(); },
         [](PopupActivity* p) { static_cast<PopupActivityMachine*>(p)->ClickWeght(); }, root, true},
        {"unit", [&] { return PopupActivityUnit::Create(unit->activityUnit.Get()); },
         [](PopupActivity* p) { static_cast<PopupActivityUnit*>(p)->SetFlip(); },
         [](PopupActivity* p) { static_cast<PopupActivityUnit*>(p)->ClickWeght(); }, root, true},
        {"vehicle", [&] { return PopupAvtivityDriving::Create(cart); },
         [](PopupActivity* p) { static_cast<PopupAvtivityDriving*>(p)->ClickFlip(); },
         [](PopupActivity* p) { static_cast<PopupAvtivityDriving*>(p)->ClickWeght(); }, root, false},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure inside the loop, as all rows share the same lines.
        SCOPED_TRACE(c.name);
        PopupActivity* p = c.open();
        ASSERT_TRUE(p && p->sliderX && p->sliderY && p->sliderWeght && p->RectSize);
        // One control panel at a time: weight, then size, then weight again.
        auto shown = [&] {
            // Weight slider first, size panel second; the two may never both be true.
            return std::pair{p->sliderWeght->gameObject()->activeSelf(), p->RectSize->gameObject()->activeSelf()};
        };
        EXPECT_EQ(shown(), std::pair(false, false)) << "both hidden when it opens";
        c.weigh(p);
        EXPECT_EQ(shown(), std::pair(true, false));
        p->ClickResize();
        EXPECT_EQ(shown(), std::pair(false, true));
        c.weigh(p);
        EXPECT_EQ(shown(), std::pair(true, false));
        Transform* t = c.scaled(p);
        c.flip(p);
        // The checks on the sign below would mean nothing if the flip had not made x negative, so
        // the test stops here if it did not.
        ASSERT_LT(t->localScale().x, 0) << "flipped";
        p->ClickResize();
        EXPECT_TRUE(p->isShowResize);
        // The scale is -1 across at this point and the slider has to show 1, its size without the
        // sign.
        EXPECT_FLOAT_EQ(p->sliderX->value, 1) << "the slider shows a size, not the mirroring";
        EXPECT_FLOAT_EQ(p->sliderY->value, 1);
        p->sliderX->SetValue(2);
        // Sliding x to 2 on a scale of (-1, 1, 1) gives (-2, 2, 1) where one slider sizes both
        // axes, and (-2, 1, 1) for the vehicle, which sizes them apart.
        EXPECT_EQ(t->localScale(), (Vector3{-2, c.together ? 2.0f : 1.0f, 1})) << "still flipped, depth 1";
        EXPECT_FLOAT_EQ(p->sliderY->value, c.together ? 2 : 1);
        // Asks for zero, which would flatten the thing and lose the sign that records its flip.
        // The slider holds at its minimum, and x has to stay negative even where this slider sizes
        // both axes.
        p->sliderY->SetValue(0);
        EXPECT_GT(p->sliderY->value, 0) << "the slider stops above zero";
        EXPECT_GT(std::fabs(t->localScale().y), 0);
        EXPECT_LT(t->localScale().x, 0);
        // Calls the method directly, past the slider and its minimum, so the method must keep the
        // scale away from zero on its own.
        p->SetSizeX(0);  // however it is called
        EXPECT_NE(t->localScale().x, 0);
        // Closes the panel so that the next row starts without it.
        p->OnCloseBtnClick();
    }
}

TEST_F(Panels, TheSizePanelFollowsItsTargetOnlyOnceItMovedMoreThanTheStep) {
    SceneObject* crate = Thing("WoodenCrate", {0, 0});
    ASSERT_TRUE(crate);
    // Freezing keeps the crate from falling, so the only moves are those the test makes.
    crate->GetComponent<ActivityObject>()->Freeze();
    PopupActivityObject* p = PopupActivityObject::Create(crate->GetComponent<ActivityObject>());
    ASSERT_TRUE(p && p->RectSize);
    Frames(1);
    p->ClickResize();
    Frames(1);
    // Read anew at each call, as the panel's place changes from frame to frame.
    auto screenX = [&] { return p->RectSize->ScreenCenter().x; };
    float targetX = Camera::main()->WorldToScreenPoint(crate->transform()->position()).x;
    EXPECT_NEAR(screenX(), targetX, 2) << "placed over the crate when shown";
    float placed = screenX();
    crate->transform()->SetPosition({0.04f, 0, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(screenX(), placed) << "0.04 is within the step";
    // One unit from where the panel was placed, far beyond the step. The check for more than 50
    // pixels rules out a panel that passes by barely moving.
    crate->transform()->SetPosition({1, 0, 0});
    Frames(2);
    float moved = Camera::main()->WorldToScreenPoint(crate->transform()->position()).x;
    EXPECT_NEAR(screenX(), moved, 2) << "past the step it follows";
    EXPECT_GT(screenX(), placed + 50);
    // Hides the size panel, so the move by two units that follows must leave it at the last place
    // it had.
    p->ClearAllSlider();
    crate->transform()->SetPosition({-1, 0, 0});
    Frames(2);
    EXPECT_NEAR(screenX(), moved, 0.01f) << "a hidden size panel stays put";
}

TEST_F(Panels, TheTeamChooserSetsTeamsOneToNineOnlyAndClosesOnAChoice) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    PopupActivityUnit* p = PopupActivityUnit::Create(u->activityUnit.Get());
    ASSERT_TRUE(p && p->SetTeamObj);
    const struct {
        // The rows run in order on one unit: after 9 is accepted, the refused 0, 10 and -2 must
        // leave it at 9 and the chooser open. The row for 10 thus calls ClickTeam with the chooser
        // already showing, so ClickTeam has to open it and not toggle it.
        int chosen, team;
        bool chooserStays;
    } cases[] = {{3, 3, false}, {1, 1, false}, {9, 9, false}, {0, 9, true}, {10, 9, true}, {-2, 9, true}};
    for (const auto& c : cases) {
        p->ClickTeam();
        EXPECT_TRUE(p->SetTeamObj->activeSelf());
        p->SetTeam(c.chosen);
        EXPECT_EQ(u->teamID, c.team) << "chose " << c.chosen;
        EXPECT_EQ(p->SetTeamObj->activeSelf(), c.chooserStays) << "chose " << c.chosen;
    }
    // The template's buttons carry their team and its flag.
    p->ClickTeam();
    // Checks that every button from Team1 to Team9 has an icon with a sprite; a missing one stops
    // the loop before it is used.
    for (int i = 1; i <= 9; i++) {
        Transform* icon = p->SetTeamObj->transform()->Find("Team" + std::to_string(i) + "/Icon");
        ASSERT_TRUE(icon && icon->gameObject()->GetComponent<UIImage>()) << i;
        EXPECT_TRUE(icon->gameObject()->GetComponent<UIImage>()->sprite) << "team " << i << " shows its flag";
    }
}

TEST_F(Panels, TheUnitPanelFreezesWeighsAndSizesTheWholeUnit) {
    Unit* u = SpawnUnit("Human", {0, -0.2f});
    Seconds(0.5f);
    // Each part's mass is noted before the panel touches it, as the reference for both weight
    // steps.
    std::vector<std::pair<RigidBody*, float>> masses;
    for (const Ref<BodyParts>& bp : u->bodyParts) masses.emplace_back(bp->rgBody.Get(), bp->rgBody->mass());
    // Guards the loops below, which would pass without checking anything if the unit had no parts.
    ASSERT_GT(masses.size(), 5u);
    PopupActivityUnit* p = PopupActivityUnit::Create(u->activityUnit.Get());
    ASSERT_TRUE(p);

    p->ClickFreeze();
    for (const Ref<BodyParts>& bp : u->bodyParts) EXPECT_TRUE(ExtensionPhysics::IsFrozen(bp->rgBody.Get())) << bp->Codename;
    // The button's colour follows the state, on while frozen and off after the second press.
    EXPECT_EQ(p->buttonFreeze->GetComponent<UIImage>()->color, p->OnColorAutoAtk);
    p->ClickFreeze();
    for (const Ref<BodyParts>& bp : u->bodyParts) EXPECT_FALSE(ExtensionPhysics::IsFrozen(bp->rgBody.Get())) << bp->Codename;
    EXPECT_EQ(p->buttonFreeze->GetComponent<UIImage>()->color, p->OffColorAutoAtk);

    p->ClickWeght();
    ASSERT_TRUE(p->sliderWeght->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(p->sliderWeght->value, 1);
    p->sliderWeght->SetValue(2);
    for (auto& [rb, mass] : masses) EXPECT_FLOAT_EQ(rb->mass(), 2 * mass);
    // Slid from 2 down to 0.5, a part of mass 1 must weigh 0.5. If the factor were applied to the
    // current mass, it would weigh 0.5 x 2 = 1.
    p->sliderWeght->SetValue(0.5f);
    for (auto& [rb, mass] : masses) EXPECT_FLOAT_EQ(rb->mass(), 0.5f * mass) << "weighed against the unit's own masses";

    // Taken before sizing, because scaling about a root that lies away from the body would shift
    // the whole unit.
    Vector2 before = u->PosMain();
    p->ClickResize();
    EXPECT_FALSE(p->sliderWeght->gameObject()->activeSelf()) << "one control panel at a time";
    p->sliderX->SetValue(1.5f);
    EXPECT_EQ(u->transform()->localScale(), (Vector3{1.5f, 1.5f, 1}));
    EXPECT_LT(Vector2::Distance(u->PosMain(), before), 0.05f) << "it grows where it stands";
    // Gives physics a second to act on the enlarged joints and colliders; a unit torn apart by the
    // change would die in that time.
    Seconds(1);
    EXPECT_FALSE(u->isDeath) << "a grown unit holds together";
}

TEST_F(Panels, TheFireButtonFiresOnceOnAPressAndAtTheItemsPaceWhileHeld) {
    ItemController* gun = SpawnItem("Glock", {0, 0});
    ASSERT_TRUE(gun && PopupActivityItem::Create(gun->Activity()));
    int shots = 0;
    // Counts each time the gun is set off, whichever way the panel caused it.
    gun->OnActive.AddListener([&](const Ref<ActivityItem>&) { shots++; });
    const std::string fire = "PopupActivityItem/Panel/Buttons/ButtonFire";
    std::string error;
    ASSERT_TRUE(Widgets::Press(fire, &error)) << error;
    // A few more frames after the press, so that a second shot from the same press would be
    // counted.
    Frames(5);
    EXPECT_EQ(shots, 1) << "a press is one shot";

    shots = 0;
    ASSERT_TRUE(Widgets::PressDown(fire, &error)) << error;
    Seconds(2);
    ASSERT_TRUE(Widgets::Release(&error)) << error;
    // Copied at the moment of release, so that the last check can tell whether more shots follow.
    int held = shots;
    // Held past the press delay for 1.7 s at one shot per reload time and a bit more.
    float reload = gun->Activity()->RateReload;
    // The lower bound allows each shot to come up to a frame late, the upper one assumes no delay,
    // and both leave one shot of slack. With a reload time of 0.25 s, for example, the upper bound
    // would be int(6.8) + 1 = 7.
    EXPECT_GE(held, int(1.7f / (reload + kFrame)) - 1);
    EXPECT_LE(held, int(1.7f / reload) + 1);
    Frames(10);
    EXPECT_EQ(shots, held) << "letting go fires no extra shot";
}

TEST_F(Panels, TheVehiclePanelDrivesSwitchesFreezesAndShowsItsDriveControls) {
    ActivityDriving* cart = Cart({0, 0});
    DrivingController* d = cart->GetComponent<DrivingController>();
    Frames(1);
    PopupAvtivityDriving* p = PopupAvtivityDriving::Create(cart);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Header->text, "Cart");
    ASSERT_FALSE(p->ActionGroup.empty());
    for (const Ref<SceneObject>& o : p->ActionGroup) EXPECT_TRUE(o->activeSelf()) << "a vehicle that drives";

    // Driving is a toggle here: the first click starts the cart and the second stops it.
    p->ClickActiveDriving();
    EXPECT_TRUE(d->IsMoving);
    p->ClickActiveDriving();
    EXPECT_FALSE(d->IsMoving);
    // A held control sends a signed amount, and a negative one counts as moving too; the value 0
    // is what stops the cart.
    p->ClickControllMoveHold(DataFloatEvent{-2});
    EXPECT_TRUE(d->IsMoving);
    p->ClickControllMove(0);
    EXPECT_FALSE(d->IsMoving);

    // The switch changes IsActive, a state apart from IsMoving, and the button takes the on colour
    // with it.
    p->ClickActive();
    EXPECT_TRUE(d->IsActive);
    EXPECT_EQ(p->buttonActive->GetComponent<UIImage>()->color, p->OnColorAutoAtk);
    p->ClickActive();
    EXPECT_FALSE(d->IsActive);

    p->ClickFreeze();
    EXPECT_TRUE(Frozen(cart->gameObject())) << "the freeze button freezes the vehicle";
    p->ClickFreeze();
    EXPECT_FALSE(Frozen(cart->gameObject()));

    // The weight slider weighs the part the selecting tap landed on, starting from its mass.
    RigidBody* body = cart->GetComponent<RigidBody>();
    // Stands in for the tap that selected the vehicle, as no touch happens in this test. The
    // pointer is captured by value, so the hook does not depend on the local variable.
    ItemHooks::Get().TouchedBody = [body] { return body; };
    p->ClickWeght();
    ASSERT_TRUE(p->sliderWeght->gameObject()->activeSelf());
    // The slider starts at the mass of 4 and sets the mass itself, so 6 gives 6. For the unit the
    // slider starts at 1 and multiplies.
    EXPECT_FLOAT_EQ(p->sliderWeght->value, 4);
    p->sliderWeght->SetValue(6);
    EXPECT_FLOAT_EQ(body->mass(), 6);
    EXPECT_TRUE(p->sliderWeght->gameObject()->activeSelf()) << "the slider stays while it moves";

    // The flag is changed before a new panel is created, and the check is made on that new panel,
    // whose drive controls must all be hidden.
    cart->IsActiveAvlid = false;
    p = PopupAvtivityDriving::Create(cart);
    for (const Ref<SceneObject>& o : p->ActionGroup) EXPECT_FALSE(o->activeSelf()) << "a vehicle that does not drive";
}
}  // namespace
