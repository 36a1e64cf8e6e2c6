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

// Loading the bus's module for a bus that surely is not there would cost
// every start of a session without one its libraries.
TEST(Session, ASessionBusIsLookedForOnlyWhereOneMayAnswer) {
    const auto exists = [](const std::string& path) { return path == "/run/user/7/bus" || path == "/tmp/a b"; };
    const struct {
        const char* address;
        const char* runtimeDir;
        bool may;
    } cases[] = {
        {nullptr, "/run/user/7", true},
        {nullptr, "/run/user/8", false},
        {nullptr, nullptr, false},
        {nullptr, "", false},
        {"unix:path=/run/user/7/bus", nullptr, true},
        {"unix:path=/nonexistent", "/run/user/7", false},
        {"unix:path=/tmp/a%20b,guid=0123", nullptr, true},
        {"unix:guid=0123,path=/tmp/a%20b", nullptr, true},
        {"unix:path=/nonexistent;unix:path=/run/user/7/bus", nullptr, true},
        {"unix:path=/nonexistent;;unix:path=/gone", nullptr, false},
        {"unix:abstract=/tmp/dbus-x", nullptr, true},
        {"tcp:host=localhost,port=1234", nullptr, true},
        {"unix:path=/tmp/a%2", nullptr, true},
        {"unix:path=", nullptr, true},
        {"", "/run/user/7", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(x11::SessionBusMayAnswer(c.address, c.runtimeDir, exists), c.may)
            << (c.address ? c.address : "(unset)") << " / " << (c.runtimeDir ? c.runtimeDir : "(unset)");
}

}  // namespace
