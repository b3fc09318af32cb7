#pragma once
// A clean engine with a fixed frame step of 1/8 s (exact in binary, so times add up exactly).
#include <gtest/gtest.h>

#include "platform/time/loop.h"
#include "platform/time/time.h"

class TimeTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.125f;
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().SetDeterministic(true, kStep, 7);
    }
    void TearDown() override { Engine::Get().Reset(); }
    // Runs whole frames covering `seconds` of unscaled time.
    static void Run(float seconds) {
        for (int i = 0; i < int(seconds / kStep + 0.5f); i++) Engine::Get().Frame(kStep);
    }
};
