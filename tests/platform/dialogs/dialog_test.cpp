// Dialogs from templates: opening over their owner, focus, mouse and keyboard
// on their controls, Tab and mnemonics.
#include <cstdio>
#include <string>

#include "harness.h"

namespace {

constexpr int kList = 141, kCombo = 143, kDefault = 152, kChangeAll = 149;

res::DialogTemplate ConfigureTemplate() {
    res::DialogTemplate t;
    // Position and size are in dialog units, which depend on the font; the first test maps the
    // same four numbers to pixels.
    t.x = 53;
    t.y = 26;
    t.cx = 188;
    t.cy = 177;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME;
    t.caption = "Configure Exercises";
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // The order of the items is the tab order. Six of them have WS_TABSTOP, from the list box to
    // Change All.
    t.items = {
        Item("listbox", "", kList, 14, 78, 44, 90, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY),
        Item("combobox", "", kCombo, 52, 52, 28, 80, WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT),
        Item("button", "&OK", IDOK, 142, 76, 40, 14, WS_TABSTOP),
        Item("button", "&Cancel", IDCANCEL, 142, 93, 40, 14, WS_TABSTOP),
        Item("button", "&Default", kDefault, 142, 111, 40, 14, WS_TABSTOP),
        Item("button", "C&hange All", kChangeAll, 142, 129, 40, 14, WS_TABSTOP),
        Item("static", "Countdown:", 144, 10, 55, 40, 8, SS_LEFT | WS_GROUP),
        Item("static", "To change countdowns, highlight the exercise countdown in the listbox.", 150, 11, 12, 165,
             30, SS_LEFT | WS_GROUP),
        Item("static", "", 145, 65, 77, 67, 89, SS_BLACKFRAME),
    };
    // Item adds WS_VISIBLE to what it makes, so a hidden control has to lose it afterwards. The
    // frame must stay the last item for back() to reach it.
    t.items.back().style &= ~WS_VISIBLE;
    return t;
}

// Reads item i of either control; msg is LB_GETTEXT or CB_GETLBTEXT to suit it. The buffer starts
// empty, so a call that writes nothing gives an empty string. Neither message carries a buffer
// size, so texts must stay below 64 characters.
std::string ItemText(HWND dlg, int id, UINT msg, int i) {
    char buf[64] = "";
    SendDlgItemMessage(dlg, id, msg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return buf;
}

// Shows the selected row's value in the combo box. The search starts after item 0 and wraps, so
// "00" is found too, and as the values have two digits a prefix match is a whole match. Without a
// match CB_ERR, which is -1, goes to CB_SETCURSEL and clears the selection.
void SelectMatchingValue(HWND dlg) {
    int row = static_cast<int>(SendDlgItemMessage(dlg, kList, LB_GETCURSEL, 0, 0));
    std::string text = ItemText(dlg, kList, LB_GETTEXT, row);
    LRESULT i = SendDlgItemMessage(dlg, kCombo, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessage(dlg, kCombo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// Does with its controls what the program's countdown dialog does.
BOOL ConfigureProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        for (const char* row : {"15", "10", "20", "03", "45"})
            SendDlgItemMessage(dlg, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        // Added from 60 down, but CBS_SORT orders them by text. Two digits with a leading zero
        // make that the numeric order, so an item's index equals its value: "20" is item 20.
        for (int v = 60; v >= 0; --v) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%02d", v);
            SendDlgItemMessage(dlg, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(buf));
        }
        // A selection set by message sends no LBN_SELCHANGE, so the combo box has to be matched by
        // a direct call.
        SendDlgItemMessage(dlg, kList, LB_SETCURSEL, 0, 0);
        SelectMatchingValue(dlg);
    }
    if (msg == WM_COMMAND && wParam == kList && HIWORD(static_cast<uintptr_t>(lParam)) == LBN_SELCHANGE)
        SelectMatchingValue(dlg);
    if (msg == WM_COMMAND && wParam == kCombo && HIWORD(static_cast<uintptr_t>(lParam)) == CBN_SELCHANGE) {
        // The row index is read first, because deleting the selected row drops the selection. With
        // "20" at row 2 and "21" picked, row 2 is deleted, "21" goes in at 2 and is selected
        // again, and the other rows keep their places.
        int row = static_cast<int>(SendDlgItemMessage(dlg, kList, LB_GETCURSEL, 0, 0));
        int v = static_cast<int>(SendDlgItemMessage(dlg, kCombo, CB_GETCURSEL, 0, 0));
        std::string text = ItemText(dlg, kCombo, CB_GETLBTEXT, v);
        SendDlgItemMessage(dlg, kList, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
        SendDlgItemMessage(dlg, kList, LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.c_str()));
        SendDlgItemMessage(dlg, kList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
    // RecordingProc answers WM_INITDIALOG with TRUE, which leaves it to the dialog to focus its
    // first tab stop.
    return RecordingProc(dlg, msg, wParam, lParam);
}

class ConfigureDialog : public DialogTest {
protected:
    HWND Ctl(int id) { return GetDlgItem(dlg, id); }
    int RowHeight() {
        TEXTMETRIC tm{};
        HDC dc = GetDC(Ctl(kList));
        // A new device context has the default font, so the dialog's font must be selected before
        // the text is measured.
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0)));
        GetTextMetrics(dc, &tm);
        ReleaseDC(Ctl(kList), dc);
        return tm.tmHeight;
    }
};

TEST_F(ConfigureDialog, OpensOverItsOwnerWithTheFocusOnTheFirstTabStop) {
    Then([&] {
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(GetFocus(), Ctl(kList));
        EXPECT_TRUE(commands.empty()) << "the program's own selections notify nothing";
        EXPECT_EQ(ItemText(dlg, kCombo, CB_GETLBTEXT, static_cast<int>(SendDlgItemMessage(dlg, kCombo, CB_GETCURSEL, 0, 0))), "15");
        // The fields hold x, y, width and height, not four edges. MapDialogRect scales each one
        // separately, so right and bottom come out as the client size in pixels.
        RECT r{53, 26, 188, 177};
        MapDialogRect(dlg, &r);
        // The template's position counts from the owner's client area, so the origin of that area
        // is added to compare with screen coordinates.
        POINT o{0, 0};
        ClientToScreen(owner, &o);
        RECT wr, cr;
        GetWindowRect(dlg, &wr);
        GetClientRect(dlg, &cr);
        EXPECT_EQ(wr.left, o.x + r.left);
        EXPECT_EQ(wr.top, o.y + r.top);
        EXPECT_EQ(cr.right, r.right);
        EXPECT_EQ(cr.bottom, r.bottom);
        // The value of a window handle also serves as the backend's id for that window.
        const headless::WindowState* s = be->Window(static_cast<backend::WindowId>(HandleValue(dlg)));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->dialog);
        EXPECT_EQ(s->owner, static_cast<backend::WindowId>(HandleValue(owner)));
        EXPECT_EQ(s->title, "Configure Exercises");
        Key(VK_ESCAPE);
    });
    EXPECT_EQ(Run(ConfigureTemplate(), ConfigureProc), IDCANCEL + 10);
    // A modal dialog disables its owner; closing must enable and activate it again.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(commands, (std::vector<Command>{{IDCANCEL, BN_CLICKED}}));
}

TEST_F(ConfigureDialog, ClickingARowAndPickingAValueReplacesTheRow) {
    // The third row starts two row heights down, and 4 pixels more land inside it, on "20".
    Then([&] { Click(Ctl(kList), 10, RowHeight() * 2 + 4); });
    Then([&] {
        EXPECT_EQ(commands, (std::vector<Command>{{kList, LBN_SELCHANGE}}));
        EXPECT_EQ(ItemText(dlg, kCombo, CB_GETLBTEXT, static_cast<int>(SendDlgItemMessage(dlg, kCombo, CB_GETCURSEL, 0, 0))), "20");
        // Cleared so that the next step sees only what opening the list causes.
        commands.clear();
        Click(Ctl(kCombo), 5, 5);
    });
    Then([&] {
        EXPECT_TRUE(commands.empty());
        // The open list shows rows from the selected 20; the next row down is 21.
        RECT r;
        GetClientRect(Ctl(kCombo), &r);
        // Counted from the top of the field: r.bottom passes the field, 1 the edge of the list,
        // one row height the row 20, and half a row reaches the middle of 21.
        Click(Ctl(kCombo), 5, r.bottom + 1 + RowHeight() + RowHeight() / 2);
    });
    Then([&] {
        EXPECT_EQ(commands, (std::vector<Command>{{kCombo, CBN_SELCHANGE}}));
        EXPECT_EQ(ItemText(dlg, kList, LB_GETTEXT, 2), "21");
        EXPECT_EQ(SendDlgItemMessage(dlg, kList, LB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(SendDlgItemMessage(dlg, kList, LB_GETCOUNT, 0, 0), 5);
        // No button has BS_DEFPUSHBUTTON, and Enter then sends IDOK.
        Key(VK_RETURN);
    });
    EXPECT_EQ(Run(ConfigureTemplate(), ConfigureProc), IDOK + 10);
}

TEST_F(ConfigureDialog, KeyboardMovesTheSelectionsAndNotifies) {
    // Moves from row 0 to row 1, which is the first of the three notifications expected below.
    Then([&] { Key(VK_DOWN); });
    Then([&] {
        EXPECT_EQ(SendDlgItemMessage(dlg, kList, LB_GETCURSEL, 0, 0), 1);
        Key('4', '4');  // first letter: the row 45
        Key(VK_TAB);
    });
    Then([&] {
        EXPECT_EQ(SendDlgItemMessage(dlg, kList, LB_GETCURSEL, 0, 0), 4);
        EXPECT_EQ(GetFocus(), Ctl(kCombo));
        // On the closed combo box this steps from 45 to 44, and ConfigureProc writes the new value
        // into row 4.
        Key(VK_UP);
    });
    Then([&] {
        EXPECT_EQ(ItemText(dlg, kList, LB_GETTEXT, 4), "44");
        EXPECT_EQ(commands, (std::vector<Command>{{kList, LBN_SELCHANGE}, {kList, LBN_SELCHANGE}, {kCombo, CBN_SELCHANGE}}));
        Key(VK_ESCAPE);
    });
    Run(ConfigureTemplate(), ConfigureProc);
}

TEST_F(ConfigureDialog, TabVisitsTabStopsInTemplateOrderAndMnemonicsPressButtons) {
    std::vector<int> order;
    // Six equal steps, each noting the focused control before it tabs on. They share order by
    // reference, which works because Run finishes inside this function.
    for (int i = 0; i < 6; ++i)
        Then([&] {
            order.push_back(GetDlgCtrlID(GetFocus()));
            Key(VK_TAB);
        });
    Then([&] {
        EXPECT_EQ(order, (std::vector<int>{kList, kCombo, IDOK, IDCANCEL, kDefault, kChangeAll}));
        EXPECT_EQ(GetFocus(), Ctl(kList)) << "six tabs go round the six tab stops";
        Shift(true);
    });
    Then([&] { Key(VK_TAB); });
    Then([&] {
        Shift(false);
        // Shift and Tab went back from the first tab stop to the last one.
        EXPECT_EQ(GetFocus(), Ctl(kChangeAll));
        EXPECT_EQ(GetNextDlgTabItem(dlg, Ctl(kCombo), FALSE), Ctl(IDOK));
        // OK stays disabled while Cancel is hidden further down, so the last search passes over
        // both and reaches Default.
        EnableWindow(Ctl(IDOK), FALSE);
        EXPECT_EQ(GetNextDlgTabItem(dlg, Ctl(kCombo), FALSE), Ctl(IDCANCEL)) << "disabled controls are skipped";
        ShowWindow(Ctl(IDCANCEL), SW_HIDE);
        EXPECT_EQ(GetNextDlgTabItem(dlg, Ctl(kCombo), FALSE), Ctl(kDefault)) << "hidden controls are skipped";
        // Alt+H is the mnemonic of "C&hange All".
        Key('H', 'h', true);
    });
    Then([&] {
        EXPECT_EQ(commands, (std::vector<Command>{{kChangeAll, BN_CLICKED}}));
        Key(VK_RETURN);  // on the focused push button
    });
    Then([&] {
        EXPECT_EQ(commands.back(), (Command{kChangeAll, BN_CLICKED}));
        Key(VK_ESCAPE);
    });
    Run(ConfigureTemplate(), ConfigureProc);
}

}  // namespace
