#pragma once
// A world with a headless screen and helpers to build small canvases for the widget tests.
#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "platform/time/loop.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/event_system.h"
#include "platform/widgets/image.h"
#include "platform/widgets/widget_system.h"

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Screen(1920, 1080);
        // Frames lay the canvases out and draw them.
        WidgetSystem::Install();
    }
    void TearDown() override {
        Engine::Get().Reset();
    }

public:
    static void Screen(int w, int h) { ASSERT_TRUE(Renderer::Init({.headless = true, .width = w, .height = h})); }

    // A root canvas scaled from 1920 x 1080, matched on its height.
    static SceneObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        o->AddComponent<CanvasScaler>();
        return o;
    }

    // A rectangle under parent, anchored on one point; with an image when `image` is set.
    static RectTransform* Box(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                              bool image = true) {
        SceneObject* o = SceneObject::Create(name, parent->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = anchor;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        if (image) o->AddComponent<UIImage>();
        return r;
    }

    static void Layout() { Canvas::ForceUpdateCanvases(); }

    static void Tap(Vector2 screen, int id = 0) {
        EventSystem::PointerDown(id, screen);
        EventSystem::PointerUp(id, screen);
    }
};

#define EXPECT_NEAR2(a, b, eps)      \
    do {                             \
        EXPECT_NEAR((a).x, (b).x, eps); \
        EXPECT_NEAR((a).y, (b).y, eps); \
    } while (0)
