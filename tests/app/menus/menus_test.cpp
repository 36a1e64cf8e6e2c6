// The menu bar's items in order with their mnemonics, and the system menu's
// three items of the program's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program.h"

namespace {

struct Item {
    int depth;
    std::string text;  // "-" for a separator
    UINT id;           // 0 for a popup and a separator
    bool help;
};

// The main window's menu as the program loaded it, items in order.
void Walk(HMENU menu, int depth, std::vector<Item>& out) {
    // Depth first: a popup is recorded before its own items, which follow at depth + 1. Under File
    // at depth 0, Icon Text comes at depth 1 and its two choices at depth 2.
    for (int pos = 0; pos < GetMenuItemCount(menu); ++pos) {
        UINT state = GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION);
        char text[64] = "";
        GetMenuString(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, pos);
        bool separator = (state & MF_SEPARATOR) != 0;
        // GetMenuItemID gives -1 for a popup, so the id is set to 0 here instead.
        UINT id = sub || separator ? 0 : GetMenuItemID(menu, pos);
        out.push_back({depth, separator ? "-" : text, id, (state & MF_HELP) != 0});
        if (sub) Walk(sub, depth + 1, out);
    }
}

TEST(Menus, TheMenuBarHoldsItsItemsInOrderWithTheirMnemonics) {
    kvtest::Program p("[Kestravoln]\nstart=0\n", 10, 0, 0);
    std::vector<Item> got;
    Walk(GetMenu(p.main()), 0, got);
    const std::vector<Item> want = {
        {0, "&File", 0, false},
        {1, "&Dactyleon...", 116, false},
        {1, "S&ettings...", 110, false},
        {1, "E&rgonomics...", 113, false},
        {1, "&Icon Text", 0, false},
        {2, "S&tatic Time", 114, false},
        {2, "C&ountdown", 115, false},
        {1, "-", 0, false},
        {1, "E&xit", 111, false},
        {1, "-", 0, false},
        {1, "&About...", 3, false},
        {0, "&Snooze", 108, false},
        {0, "&Cancel", 109, false},
        {0, "\b&Help", 2, true},
    };
    // The loop below indexes got by the length of want, so a different count has to end the test
    // here.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i) + " \"" + want[i].text + "\"");
        EXPECT_EQ(got[i].depth, want[i].depth);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_EQ(got[i].help, want[i].help);
    }
}

TEST(Menus, TheSystemMenuEndsWithTheProgramsThreeItems) {
    kvtest::Program p("[Kestravoln]\nstart=0\n", 10, 0, 0);
    HMENU sys = GetSystemMenu(p.main(), FALSE);
    int n = GetMenuItemCount(sys);
    // Keeps n - 4 from going negative. With n = 10 the separator is at position 6 and the three
    // items at 7 to 9.
    ASSERT_GE(n, 4);
    EXPECT_TRUE(GetMenuState(sys, static_cast<UINT>(n - 4), MF_BYPOSITION) & MF_SEPARATOR);
    const std::pair<const char*, UINT> want[] = {{"&Settings...", 1}, {"&Help...", 2}, {"&About...", 3}};
    for (int i = 0; i < 3; ++i) {
        char text[64] = "";
        GetMenuString(sys, static_cast<UINT>(n - 3 + i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, want[i].first);
        EXPECT_EQ(GetMenuItemID(sys, n - 3 + i), want[i].second);
    }
}

}  // namespace
