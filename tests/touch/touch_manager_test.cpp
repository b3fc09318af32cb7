// Touch control: gestures and their points, the one spawn a touch may make, the unit limit, the
// free-area check, what a spawn costs, tools that follow the finger, and the camera's bounds.
#include "touch/touch_world.h"

#include "platform/physics/colliders.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/widget_system.h"

REFLECT(CountingTool, ItemControl)

namespace {
using R = TouchManager::SpawnResult;

TEST_F(TouchWorld, EachGestureHandsItsPointsToTheSpawnedThing) {
    struct Case {
        ControlType control;
        size_t points;
    };
    // A tap gives where it began; a drag its start and end; a stroke of five moves six points.
    for (Case c : {Case{ControlType::CLICK, 1}, Case{ControlType::DRAG, 2}, Case{ControlType::DRAW, 6}}) {
        Select("Pen", TabType::EXPLOSIVES, c.control);
        if (c.control == ControlType::CLICK) Input::Script::Tap({400, 100});
        else if (c.control == ControlType::DRAG) Input::Script::Drag({100, 100}, {300, 100}, 0.2f);
        else Input::Script::Stroke({{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}, {600, 100}}, 5.0f / 60);
        bool sawLine = false;
        for (int i = 0; i < 600 && !Input::Script::Idle(); i++) {
            Run(1);
            sawLine |= line->positionCount() > 0;
        }
        Run(3);
        ASSERT_EQ(tm->LastSpawnResult(), R::Spawned) << int(c.control);
        auto* pen = dynamic_cast<BaseItemController*>(bm->CacheSpawns.back()->GetComponent<BaseItemController>());
        ASSERT_NE(pen, nullptr);
        EXPECT_EQ(pen->WorldList.size(), c.points) << int(c.control);
        EXPECT_EQ(sawLine, c.control == ControlType::DRAW) << "only a stroke draws its line";
        EXPECT_EQ(line->positionCount(), 0) << "the line goes when the touch ends";
        EXPECT_TRUE(tm->curentScreenPos.empty());
    }
    // The stroke's points are where the finger went, in order.
    auto* pen = bm->CacheSpawns.back()->GetComponent<BaseItemController>();
    EXPECT_LT(pen->WorldList.front().x, pen->WorldList.back().x);
}

TEST_F(TouchWorld, TheEleventhUnitIsRefusedWithAMessageWhileItemsStillSpawn) {
    Select("Soldier", TabType::MONSTER);
    for (int i = 0; i < 10; i++) TapWorld({float(i) - 4.5f, 3});
    EXPECT_EQ(bm->CurLimitUnit, 10);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(uses, 10);

    TapWorld({0, 3});
    EXPECT_EQ(tm->LastSpawnResult(), R::UnitLimit);
    EXPECT_EQ(bm->CurLimitUnit, 10);
    EXPECT_EQ(Count("Soldier"), 10);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Limited Unit");
    EXPECT_EQ(messages[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(messages[0].seconds, 3);
    EXPECT_EQ(uses, 10) << "a refused unit costs no use";
    EXPECT_EQ(cooldowns, 10);

    Select("Gun", TabType::MILITARY);
    TapWorld({0, 3});
    EXPECT_EQ(tm->LastSpawnResult(), R::Spawned);
    EXPECT_EQ(Count("Gun"), 1);
}

TEST_F(TouchWorld, AnyUnitTakesTheUnitPathWhateverItsTab) {
    // The catalog lists units under UNIT: they are counted and kept with the units all the same.
    Select("Soldier", TabType::UNIT);
    TapWorld({0, 3});
    EXPECT_EQ(tm->LastSpawnResult(), R::Spawned);
    EXPECT_EQ(bm->CurLimitUnit, 1);
    EXPECT_EQ(bm->units.size(), 1u);
    EXPECT_TRUE(bm->ObjectSpawns.empty());
}

TEST_F(TouchWorld, AnOccupiedPlaceSpawnsNothingAndCostsNothing) {
    SceneObject* wall = SceneObject::Create("Wall");
    wall->AddComponent<BoxCollider>()->SetSize({2, 2});
    Select("Crate", TabType::BUILDING);
    Run(2);
    TapWorld({0.5f, 0});
    EXPECT_EQ(tm->LastSpawnResult(), R::Occupied);
    EXPECT_EQ(Count("Crate"), 0);
    EXPECT_EQ(uses, 0);
    EXPECT_EQ(cooldowns, 0);

    TapWorld({0, 4});
    EXPECT_EQ(tm->LastSpawnResult(), R::Spawned);
    EXPECT_EQ(bm->ObjectSpawns.size(), 1u) << "a placed building is a map object";
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(cooldowns, 1);
}

TEST_F(TouchWorld, TheMenuCanRefuseASpawn) {
    Select("Gun", TabType::MILITARY);
    usedUp = true;
    TapWorld({0, 3});
    EXPECT_EQ(tm->LastSpawnResult(), R::LimitItem);
    usedUp = false;
    cooled = false;
    TapWorld({0, 3});
    EXPECT_EQ(tm->LastSpawnResult(), R::CoolDown);
    EXPECT_EQ(Count("Gun"), 0);
    cooled = true;
    TapWorld({0, 3});
    EXPECT_EQ(Count("Gun"), 1);
}

TEST_F(TouchWorld, ATouchThatBeganOnTheMenuNeverSpawnsEvenWithAPermissionLeftOver) {
    // A panel of the interface over the left quarter of the screen.
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* panel = SceneObject::Create("Panel", canvas->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0.25f, 1});
    rt->sizeDelta = {0, 0};
    panel->AddComponent<UIImage>();
    panel->SetLayer(kInterfaceLayer);
    WidgetSystem::Install();
    Run(2);

    // A touch with a tool selected ends without a spawn: its permission is not kept.
    Select("Torch", TabType::ALIEN_TECH, ControlType::USE);
    Input::Script::Tap({600, 300});
    Play();
    Select("Gun", TabType::MILITARY);
    // From the menu onto the field.
    Input::Script::Drag({50, 300}, {600, 300}, 0.2f);
    Play();
    EXPECT_EQ(Count("Gun"), 0);
    EXPECT_FALSE(tm->CanSpawnItem);
    // A touch that ends over the menu does not spawn either, and leaves nothing behind.
    Input::Script::Drag({600, 300}, {50, 300}, 0.2f);
    Play();
    EXPECT_EQ(Count("Gun"), 0);
    EXPECT_FALSE(tm->CanSpawnItem);
    TapWorld({0, 3});
    EXPECT_EQ(Count("Gun"), 1);
}

TEST_F(TouchWorld, ATapBetweenPhysicsStepsSpawnsExactlyOnce) {
    Select("Gun", TabType::MILITARY);
    // Frames shorter than a physics step: the tap's frames see no step of their own.
    Input::Script::Tap({400, 200});
    for (int i = 0; i < 12; i++) Run(1, 0.005f);
    EXPECT_EQ(Count("Gun"), 1);
    // Frames with two physics steps each: still one spawn per tap.
    Input::Script::Tap({400, 200});
    for (int i = 0; i < 6; i++) Run(1, 0.045f);
    EXPECT_EQ(Count("Gun"), 2);
}

TEST_F(TouchWorld, AToolFollowsTheFingerFromTouchToReleaseAndChangingToolsSwapsThem) {
    Select("Torch", TabType::ALIEN_TECH, ControlType::USE);
    Input::Script::Drag({100, 300}, {500, 300}, 0.3f);
    Run(4);
    ASSERT_TRUE(tm->ItemControlUse);
    auto* torch = static_cast<CountingTool*>(tm->ItemControlUse.Get());
    SceneObject* torchObj = torch->gameObject();
    Play();
    EXPECT_GT(torch->uses.size(), 5u);
    EXPECT_FALSE(torchObj->activeSelf()) << "back in its pool when the touch ends";
    EXPECT_FALSE(tm->ItemControlUse);
    EXPECT_EQ(uses, 0) << "a tool is not a spawn";

    // The menu changes tools while one is out: the old goes, the new stays.
    tm->SpawnItemControlUse(selection);
    SceneObject* first = tm->ItemControlUse->gameObject();
    tm->SpawnItemControlUse({"Lamp", TabType::ALIEN_TECH, ControlType::USE});
    ASSERT_TRUE(tm->ItemControlUse);
    EXPECT_EQ(tm->ItemControlUse->gameObject()->name().rfind("Lamp", 0), 0u);
    EXPECT_TRUE(tm->ItemControlUse->gameObject()->activeSelf());
    EXPECT_FALSE(first->activeSelf());
    tm->ReMoveItemUse();
    EXPECT_FALSE(tm->ItemControlUse);
}

TEST_F(TouchWorld, TouchesAreIgnoredWhileTouchUseIsOff) {
    Select("Gun", TabType::MILITARY);
    tm->TouchUse = false;
    TapWorld({0, 3});
    EXPECT_EQ(Count("Gun"), 0);
    tm->TouchUse = true;
    TapWorld({0, 3});
    EXPECT_EQ(Count("Gun"), 1);
}

TEST_F(TouchWorld, TheCameraStaysInsideItsAreaAndCentresOnANarrowOne) {
    // 800 x 600: aspect 4/3. With size 5 the view is 5 high and 6.67 wide either side.
    tm->LockRangeCam = {40, 20, 0};
    tm->PivotRangeCam = {0, 0, 0};
    tm->SetCameraBounds();
    Vector3 c = tm->ClampCamera({100, -100, -10});
    EXPECT_NEAR(c.x, 20 - 5 * 4.0f / 3, 1e-4);
    EXPECT_NEAR(c.y, -10 + 5, 1e-4);
    EXPECT_EQ(c.z, -10);
    // A map narrower than the view: the camera stays on its middle.
    tm->LockRangeCam = {10, 8, 0};
    tm->PivotRangeCam = {3, 1, 0};
    tm->SetCameraBounds();
    c = tm->ClampCamera({-50, 50, -10});
    EXPECT_NEAR(c.x, 3, 1e-4);
    EXPECT_NEAR(c.y, 1, 1e-4);
    EXPECT_NEAR(cam->transform()->position().x, 3, 1e-4) << "the camera is moved inside at once";
}

TEST_F(TouchWorld, TheHorizontalMarginIsHeightTimesAspect) {
    // Size 5 on a 2:1 screen: the view is 10 either side of its centre.
    ASSERT_TRUE(Renderer::Init({.headless = true, .width = 1000, .height = 500}));
    tm->LockRangeCam = {100, 100, 0};
    tm->PivotRangeCam = {0, 0, 0};
    tm->SetCameraBounds();
    EXPECT_NEAR(tm->ClampCamera({-1000, 0, -10}).x, -50 + 10, 1e-4);
}
}  // namespace
