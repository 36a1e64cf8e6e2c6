// The fixture script linked into this executable as the program's own resources.
#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "platform/kernel/resources.h"

TEST(ProgramResources, LinkedContainerIsTheProgramInstance) {
    char buf[16];
    // LoadString returns the length without the terminator: string 0 is "3", so 1.
    EXPECT_EQ(LoadString(nullptr, 0, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "3");
    EXPECT_EQ(LoadString(res::ProgramInstance(), 1, buf, sizeof buf), 9);
    res::DialogTemplate dialog;
    EXPECT_TRUE(res::FindDialog(res::ProgramInstance(), "Configure", dialog));
    EXPECT_EQ(dialog.caption, "Configure Exercises");
    HICON icon = LoadIcon(res::ProgramInstance(), MAKEINTRESOURCE(250));
    EXPECT_NE(icon, nullptr);
    // Both lookups must give the same handle: a null instance and ProgramInstance() stand for one
    // container, not for two copies of the icon.
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(250)), icon);
}
