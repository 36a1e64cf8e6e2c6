// A fresh ring on a headless clock.
#pragma once

#include <gtest/gtest.h>

#include "activity/activity_ring.h"
#include "platform/backend/headless/headless.h"

class Ring : public ::testing::Test {
protected:
    // The ring and both previous hooks are globals, so each test starts by clearing what the last
    // one left. A derived SetUp must call this one first.
    void SetUp() override {
        be = &headless::Install();
        be->SetTickMs(0);
        activityRing = ActivityRing{};
        previousKeyboardHook = nullptr;
        previousMouseHook = nullptr;
    }
    void Fill(int16_t value) {
        for (int16_t& count : activityRing.minuteCounts) count = value;
    }
    headless::HeadlessBackend* be = nullptr;
};
