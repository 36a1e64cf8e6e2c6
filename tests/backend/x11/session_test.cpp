// The kind of session, and whose keys the program sees in each.
#include <gtest/gtest.h>

#include "platform/backend/x11/session.h"

namespace {

TEST(Session, AWaylandSessionIsToldByEitherVariable) {
    EXPECT_TRUE(x11::IsWaylandSession("wayland-0", nullptr));
    EXPECT_TRUE(x11::IsWaylandSession(nullptr, "wayland"));
    EXPECT_FALSE(x11::IsWaylandSession("", "x11"));
    EXPECT_FALSE(x11::IsWaylandSession(nullptr, "tty"));
    EXPECT_FALSE(x11::IsWaylandSession(nullptr, nullptr));
}

TEST(Session, WhoseKeysAreSeenDependsOnTheSessionAndWhatCanBeRead) {
    using R = backend::InputReach;
    const struct {
        bool wayland, xinput, devices;
        R reach;
    } cases[] = {
        {false, true, false, R::AllPrograms},  {false, false, false, R::OwnWindows},
        {false, true, true, R::AllPrograms},   {true, true, false, R::XPrograms},
        {true, false, false, R::OwnWindows},   {true, true, true, R::AllPrograms},
        {true, false, true, R::AllPrograms},
    };
    for (const auto& c : cases)
        EXPECT_EQ(x11::ReachOf(c.wayland, c.xinput, c.devices), c.reach)
            << c.wayland << c.xinput << c.devices;
}

}  // namespace
