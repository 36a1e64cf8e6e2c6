// The fixture module compiled by rc at build time, loaded for each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"

class FixtureModule : public ::testing::Test {
protected:
    void SetUp() override {
        inst = LoadLibrary("fixture.dll");
        ASSERT_GE(HandleValue(inst), 32u) << "fixture.dll beside the test binary";
    }
    void TearDown() override {
        if (HandleValue(inst) >= 32) FreeLibrary(inst);
    }
    HINSTANCE inst = nullptr;
};
