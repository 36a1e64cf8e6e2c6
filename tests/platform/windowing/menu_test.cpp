// The menu bar and popups by mouse and keys: drawing, commands sent, closing
// and what it restores.
#include <functional>

#include "platform/user/menu.h"
#include "platform/user/menu_draw.h"
#include "platform/windowing/desk.h"

namespace {

// The main window's menu: File with a nested Icon Text, Snooze, Cancel and
// the right-aligned Help.
struct MainMenu {
    HMENU bar, file, iconText;
};

// Tests address items by position, so the order matters. In File, 0 to 3 are the items 116, 110,
// 113 and Icon Text, 4 and 6 are separators, 5 is Exit and 7 is About. On the bar, 0 is File and 3
// is Help.
MainMenu BuildMainMenu() {
    MainMenu m{CreateMenu(), CreatePopupMenu(), CreatePopupMenu()};
    AppendMenu(m.iconText, MF_STRING, 114, "S&tatic Time");
    AppendMenu(m.iconText, MF_STRING, 115, "C&ountdown");
    AppendMenu(m.file, MF_STRING, 116, "&Dactyleon...");
    AppendMenu(m.file, MF_STRING, 110, "S&ettings...");
    AppendMenu(m.file, MF_STRING, 113, "E&rgonomics...");
    AppendMenu(m.file, MF_POPUP, HandleValue(m.iconText), "&Icon Text");
    AppendMenu(m.file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m.file, MF_STRING, 111, "E&xit");
    AppendMenu(m.file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m.file, MF_STRING, 3, "&About...");
    AppendMenu(m.bar, MF_POPUP, HandleValue(m.file), "&File");
    AppendMenu(m.bar, MF_STRING, 108, "&Snooze");
    AppendMenu(m.bar, MF_STRING, 109, "&Cancel");
    AppendMenu(m.bar, MF_STRING | MF_HELP, 2, "\b&Help");
    return m;
}

// A pixel is ink when all three channels are below 96. Black text passes; the gray face 0xC0C0C0
// and the highlight 0x000080, whose blue is 128, do not.
bool Ink(uint32_t p) { return ((p >> 16) & 0xFF) < 96 && ((p >> 8) & 0xFF) < 96 && (p & 0xFF) < 96; }

class Menus : public Desk {
protected:
    void SetUp() override {
        Desk::SetUp();
        menu = BuildMainMenu();
        hwnd = Top(menu.bar);
        width = Shown(hwnd).presentedWidth;
        // The bar is laid out for the presented width, because the place of the right-aligned item
        // depends on it.
        bar = user::LayoutBar(*user::FindMenu(menu.bar), width);
    }
    // Where a popup of the bar opens, and its item rectangles on the surface.
    RECT FileItem(int i) const {
        // LayoutPopup gives rectangles relative to the popup. The popup opens under the File item,
        // so they are shifted by that item's left edge and the bar's height.
        user::PopupLayout l = user::LayoutPopup(*user::FindMenu(menu.file));
        RECT r = l.items[i];
        OffsetRect(&r, bar[0].left, GetSystemMetrics(SM_CYMENU));
        return r;
    }
    int InitPopups() const { return static_cast<int>(Of(WM_INITMENUPOPUP).size()); }
    // Runs the script; look is called once the menu waits for more input.
    void Run(std::function<void()> look = {}) {
        // Assigned on every run, so the empty default also removes the look of an earlier Run.
        snap = std::move(look);
        headless::RunFor(50);
    }

    MainMenu menu{};
    HWND hwnd = nullptr;
    int width = 0;
    std::vector<RECT> bar;
};

TEST_F(Menus, BarDrawsHelpAtTheRightEnd) {
    const headless::WindowState& s = Shown(hwnd);
    // The last row of the bar is its dividing line. The scan stops above it, or every column would
    // count as ink.
    int bottom = GetSystemMetrics(SM_CYMENU) - 1;
    std::vector<bool> column(width, false);
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < width; ++x)
            if (Ink(Pixel(s, x, y))) column[x] = true;
    int lastBeforeHelp = 0, firstHelp = width;
    for (int x = 0; x < width; ++x)
        if (column[x]) {
            // Ink is split at the left edge of Help's rectangle, so the two values hold the last
            // inked column before Help and the first one in it.
            if (x < bar[3].left) lastBeforeHelp = x;
            else firstHelp = std::min(firstHelp, x);
        }
    EXPECT_GT(firstHelp, width - 50) << "Help stands at the right end";
    EXPECT_LT(lastBeforeHelp, width / 2) << "File, Snooze and Cancel stand at the left";
    EXPECT_TRUE(Ink(Pixel(s, width / 2, bottom))) << "the bar ends in a line";
    EXPECT_EQ(Pixel(s, width / 2, bottom + 1), 0xC0C0C0u) << "the client area starts below it";
}

TEST_F(Menus, MouseOpensAPopupAndAClickOnAnItemSendsItsId) {
    Click(hwnd, bar[0].left + 4, 8);
    RECT settings = FileItem(1);
    Click(hwnd, settings.left + 10, (settings.top + settings.bottom) / 2);
    Run();
    EXPECT_EQ(InitPopups(), 1);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{110});
    EXPECT_EQ(stuck, 0);
}

TEST_F(Menus, ClickOnABarCommandSendsItAndAClickOutsideClosesTheMenu) {
    Click(hwnd, bar[1].left + 4, 8);
    Run();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{108});
    // Forgets the Snooze command, so that the empty list below speaks only for the second click
    // sequence.
    seen.clear();
    Click(hwnd, bar[0].left + 4, 8);
    Click(hwnd, 300, 300);
    Run();
    EXPECT_EQ(InitPopups(), 1);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(stuck, 0);
}

TEST_F(Menus, ClosingRestoresWhatThePopupCovered) {
    std::vector<uint32_t> before = Shown(hwnd).presented;
    std::vector<uint32_t> open;
    AltKey('f');
    // The copy has to be made inside look: when Run returns, the menu is closed and the covered
    // pixels are back.
    Run([&] { open = Shown(hwnd).presented; });
    EXPECT_NE(open, before) << "the popup was drawn";
    RECT first = FileItem(0);
    EXPECT_EQ(Pixel(Shown(hwnd), first.left + 2, first.top + 2), 0xC0C0C0u);
    EXPECT_EQ(Shown(hwnd).presented, before);
}

TEST_F(Menus, AProgramPaintUnderAnOpenPopupIsKeptForItsClosing) {
    // The handler below captures nothing, so whatever it shares with the test is static. Statics
    // outlive a test, hence shown and ticks are set again here.
    static std::vector<uint32_t> open, repainted;
    static const headless::WindowState* shown;
    static int ticks;
    shown = &Shown(hwnd);
    ticks = 0;
    // The first tick asks for a paint, the second looks at the result.
    answer = [](HWND h, UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_TIMER) {
            // With a 20 ms timer the ticks fall at about 20 and 40 ms, both before the Escapes at
            // 50 ms. The paint requested by the first tick is handled between them, while the
            // popup is still open.
            if (++ticks == 1) {
                open = shown->presented;
                InvalidateRect(h, nullptr, FALSE);
            } else if (ticks == 2) {
                repainted = shown->presented;
            }
            return 1;
        }
        if (m != WM_PAINT) return 0;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT c;
        GetClientRect(h, &c);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &c, red);
        DeleteObject(red);
        EndPaint(h, &ps);
        return 1;
    };
    SetTimer(hwnd, 9, 20, nullptr);
    AltKey('f');
    backend::Event esc{};
    esc.kind = backend::Event::Kind::KeyDown;
    esc.vk = VK_ESCAPE;
    // Two Escapes are needed: the first closes the popup, the second leaves the bar.
    for (int i = 0; i < 2; ++i) be->Inject(esc, be->NowMs() + 50);
    Run();
    KillTimer(hwnd, 9);
    ASSERT_EQ(ticks, 2);
    RECT first = FileItem(0);
    // The surface holds 0xRRGGBB, so the red brush reads as 0xFF0000 here. Finding the gray from
    // before the paint would mean that closing put back a stale copy.
    EXPECT_EQ(Pixel(Shown(hwnd), first.left + 2, first.top + 2), 0xFF0000u) << "the new paint shows after closing";
    // Pixels are stored row by row, so (x, y) is at y * width + x. The cast widens the product
    // before it is computed.
    EXPECT_EQ(repainted[static_cast<size_t>(first.top + 2) * width + first.left + 2],
              open[static_cast<size_t>(first.top + 2) * width + first.left + 2])
        << "the popup stayed on top of the paint";
}

struct KeyCase {
    // Becomes the name of the generated test, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(Menus&)> script;
    // Ids in the order they were sent; empty when the script must choose nothing.
    std::vector<WPARAM> commands;
    int popups;  // WM_INITMENUPOPUP seen
};

class MenuKeys : public Menus, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeys, Script) {
    GetParam().script(*this);
    Run();
    EXPECT_EQ(Commands(), GetParam().commands);
    EXPECT_EQ(InitPopups(), GetParam().popups);
    EXPECT_EQ(stuck, 0) << "the menu closed by itself";
}

// Opening File by its mnemonic highlights item 0, and arrow keys skip separators. Up from 0 wraps
// to 7, About, and a second Up passes separator 6 to reach 5, Exit, which sends 111. After Escape
// from Icon Text the highlight is on item 3 again, so Down passes separator 4 and also lands on
// Exit.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, MenuKeys,
    ::testing::Values(
        KeyCase{"AltFThenEnterChoosesTheFirstItem", [](Menus& t) { t.AltKey('f'); t.Key(VK_RETURN); }, {116}, 1},
        KeyCase{"AltFThenDownDownEnter", [](Menus& t) { t.AltKey('f'); t.Key(VK_DOWN); t.Key(VK_DOWN); t.Key(VK_RETURN); }, {113}, 1},
        KeyCase{"UpWrapsPastTheSeparators", [](Menus& t) { t.AltKey('f'); t.Key(VK_UP); t.Key(VK_UP); t.Key(VK_RETURN); }, {111}, 1},
        KeyCase{"EscapeTwiceClosesWithoutACommand", [](Menus& t) { t.AltKey('f'); t.Key(VK_ESCAPE); t.Key(VK_ESCAPE); }, {}, 1},
        KeyCase{"MnemonicInsideAPopup", [](Menus& t) { t.AltKey('f'); t.Key('R', 'r'); }, {113}, 1},
        KeyCase{"NestedPopupByMnemonics", [](Menus& t) { t.AltKey('f'); t.Key('I', 'i'); t.Key('O', 'o'); }, {115}, 2},
        KeyCase{"NestedPopupByArrows",
                [](Menus& t) {
                    t.AltKey('f');
                    // Three steps lead from item 0 to item 3, Icon Text. That popup is opened
                    // twice below, which together with File makes the three WM_INITMENUPOPUP
                    // expected.
                    for (int i = 0; i < 3; ++i) t.Key(VK_DOWN);
                    t.Key(VK_RIGHT);  // opens Icon Text on its first item
                    t.Key(VK_LEFT);   // back to File
                    t.Key(VK_RIGHT);
                    t.Key(VK_DOWN);
                    t.Key(VK_RETURN);
                },
                {115}, 3},
        KeyCase{"EscapeClosesOneLevel",
                [](Menus& t) { t.AltKey('f'); t.Key('I', 'i'); t.Key(VK_ESCAPE); t.Key(VK_DOWN); t.Key(VK_RETURN); }, {111}, 2},
        KeyCase{"F10HighlightsTheBarAndRightMovesAlongIt", [](Menus& t) { t.Key(VK_F10); t.Key(VK_RIGHT); t.Key(VK_RETURN); }, {108}, 0},
        KeyCase{"F10ThenDownOpensTheFirstPopup", [](Menus& t) { t.Key(VK_F10); t.Key(VK_DOWN); t.Key(VK_RETURN); }, {116}, 1},
        KeyCase{"LeftFromTheFirstPopupWrapsToHelp",
                [](Menus& t) { t.AltKey('f'); t.Key(VK_LEFT); t.Key(VK_RETURN); }, {2}, 1},
        KeyCase{"AltPressedAndReleasedOpensTheBar", [](Menus& t) { t.Alt(true); t.Alt(false); t.Key(VK_RETURN); t.Key(VK_RETURN); }, {116}, 1},
        KeyCase{"AltWithABarCommandChoosesItAtOnce", [](Menus& t) { t.AltKey('s'); }, {108}, 0},
        KeyCase{"AltWithAnUnknownLetterOnlyBeeps", [](Menus& t) { t.AltKey('q'); }, {}, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

TEST_F(Menus, AnUnknownMnemonicBeeps) {
    AltKey('q');
    Run();
    // The table above only shows that this key sends nothing; here the beep itself is counted.
    EXPECT_EQ(be->beeps, 1);
}

TEST_F(Menus, GrayedItemsAreSkippedByEnterAndDrawnGray) {
    // The id is looked up from the bar although the item sits in File, so the search has to
    // descend into popups.
    EnableMenuItem(menu.bar, 116, MF_GRAYED);
    AltKey('f');
    Key(VK_RETURN);  // the grayed first item: nothing
    // Enter on the grayed item left the menu open, so this moves the highlight from item 0 to item
    // 1, whose id is 110.
    Key(VK_DOWN);
    Key(VK_RETURN);
    Run();
    EXPECT_EQ(Commands(), std::vector<WPARAM>{110});
}

TEST_F(Menus, CheckMarkShowsOnTheCheckedItem) {
    CheckMenuItem(menu.bar, 115, MF_CHECKED);
    std::vector<uint32_t> open;
    AltKey('f');
    Key('I', 'i');
    Run([&] { open = Shown(hwnd).presented; });
    // The nested popup opens beside the File popup, level with its item.
    user::PopupLayout file = user::LayoutPopup(*user::FindMenu(menu.file));
    user::PopupLayout nested = user::LayoutPopup(*user::FindMenu(menu.iconText));
    // The nested popup overlaps its parent's right edge by 3 pixels and starts 2 pixels above item
    // 3. These offsets must follow the menu code, or checkInk samples the wrong place.
    POINT o{bar[0].left + file.size.cx - 3, GetSystemMetrics(SM_CYMENU) + file.items[3].top - 2};
    // Counts the pixels that differ from the background in the item's leftmost 16 columns, where
    // the check mark is drawn. The caller names the background, since a highlighted row has
    // another one.
    auto checkInk = [&](int item, uint32_t background) {
        RECT r = nested.items[item];
        OffsetRect(&r, o.x, o.y);
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.left + 16; ++x) {
                uint32_t p = open[static_cast<size_t>(y) * width + x];
                if (p != background) ++ink;
            }
        return ink;
    };
    EXPECT_EQ(checkInk(0, 0x000080), 0) << "Static Time, highlighted, bears no mark";
    EXPECT_GT(checkInk(1, 0xC0C0C0), 6) << "Countdown bears the mark";
}

TEST_F(Menus, SystemMenuSendsTheAppendedIds) {
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
    AppendMenu(sys, MF_STRING, 1, "&Settings...");
    AppendMenu(sys, MF_STRING, 2, "&Help...");
    AppendMenu(sys, MF_STRING, 3, "&About...");
    AltKey(' ');
    Key('H', 'h');
    Run();
    // SC_KEYMENU is the command that opens the system menu by keyboard, so it comes before the
    // chosen id. Help's 2 arrives as WM_SYSCOMMAND here, not as WM_COMMAND.
    EXPECT_EQ(Commands(WM_SYSCOMMAND), (std::vector<WPARAM>{SC_KEYMENU, 2}));
    seen.clear();
    AltKey(' ');
    Key(VK_DOWN);  // Restore, then Minimize
    Key(VK_RETURN);
    Run();
    EXPECT_EQ(Commands(WM_SYSCOMMAND), (std::vector<WPARAM>{SC_KEYMENU, SC_MINIMIZE}));
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_EQ(stuck, 0);
}

TEST_F(Menus, TimersKeepFiringWhileTheMenuIsOpen) {
    SetTimer(hwnd, 7, 100, nullptr);
    AltKey('f');
    int ticks = 0;
    // Drops the idle hook so that the menu can stay open and wait until the Escapes at 1000 and
    // 1001 ms.
    be->onIdle = nullptr;
    backend::Event esc{};
    esc.kind = backend::Event::Kind::KeyDown;
    esc.vk = VK_ESCAPE;
    be->Inject(esc, be->NowMs() + 1000);
    be->Inject(esc, be->NowMs() + 1001);
    headless::RunFor(1100);
    for (const Seen& s : Of(WM_TIMER)) ticks += s.wParam == 7;
    // A 100 ms timer has about ten periods while the menu is open; the bound of nine leaves some
    // slack.
    EXPECT_GE(ticks, 9);
    EXPECT_EQ(InitPopups(), 1);
}

TEST_F(Menus, DrawMenuBarShowsAChangedBar) {
    AppendMenu(menu.bar, MF_STRING, 120, "&More");
    // Taken after the append, so the difference found below comes from DrawMenuBar and not from
    // AppendMenu.
    std::vector<uint32_t> before = Shown(hwnd).presented;
    DrawMenuBar(hwnd);
    headless::RunFor(1);
    EXPECT_NE(Shown(hwnd).presented, before);
}

}  // namespace
