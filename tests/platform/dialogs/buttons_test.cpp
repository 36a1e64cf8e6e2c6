// Radio, check and owner-drawn buttons in dialogs, and the simple combo box's
// field.
#include <string>

#include "harness.h"

namespace {

// One WM_DRAWITEM request. The defaulted comparison lets a test match a whole sequence of
// requests, order included, against a vector literal.
struct Drawn {
    UINT action;
    UINT state;
    bool operator==(const Drawn&) const = default;
};
// Global because a dialog procedure is a plain function without access to the fixture.
std::vector<Drawn> drawn;

BOOL ButtonsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        EXPECT_EQ(d->CtlType, ODT_BUTTON);
        // 40 is the one BS_OWNERDRAW item in the template, so another id here would be a
        // misdirected request.
        EXPECT_EQ(d->CtlID, 40u);
        EXPECT_NE(d->hDC, nullptr);
        // The rectangle is in the button's own coordinates: the button sits 5 units into the
        // dialog, yet its left edge is 0.
        EXPECT_EQ(d->rcItem.left, 0);
        // Other state bits are masked off, so the tests compare press and focus alone.
        drawn.push_back({d->itemAction, d->itemState & (ODS_SELECTED | ODS_FOCUS)});
        return TRUE;
    }
    return RecordingProc(dlg, msg, wParam, lParam);
}

res::DialogTemplate ButtonsTemplate() {
    res::DialogTemplate t;
    t.cx = 200;
    t.cy = 150;
    t.style = WS_POPUP | WS_CAPTION;
    t.caption = "Buttons";
    // WS_GROUP starts a group that runs up to the next item with that style: 10 and 11, then 20
    // alone, then 30 to 32. Arrow keys and automatic unchecking stay within such a group.
    t.items = {
        Item("button", "Plain &one", 10, 5, 5, 60, 10, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Item("button", "Plain two", 11, 5, 17, 60, 10, BS_RADIOBUTTON),
        Item("button", "&Check", 20, 5, 30, 60, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP),
        Item("button", "A", 30, 80, 5, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Item("button", "B", 31, 80, 17, 40, 10, BS_AUTORADIOBUTTON),
        Item("button", "C", 32, 80, 30, 40, 10, BS_AUTORADIOBUTTON),
        Item("button", "", 40, 5, 50, 30, 20, BS_OWNERDRAW | WS_GROUP | WS_TABSTOP),
        Item("combobox", "", 50, 80, 50, 60, 60, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP),
        Item("button", "OK", IDOK, 5, 120, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
    };
    return t;
}

class Buttons : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The vector outlives each test, so requests of an earlier dialog must go before a new one
        // runs.
        drawn.clear();
    }
    HWND Ctl(int id) { return GetDlgItem(dlg, id); }
};

TEST_F(Buttons, PlainRadioButtonsOnlyNotifyAndAutomaticOnesCheckThemselves) {
    Then([&] { Click(Ctl(10), 3, 3); });
    Then([&] {
        EXPECT_EQ(IsDlgButtonChecked(dlg, 10), 0u);
        Click(Ctl(20), 3, 3);
    });
    Then([&] {
        EXPECT_EQ(IsDlgButtonChecked(dlg, 20), 1u);
        Click(Ctl(20), 3, 3);
    });
    Then([&] {
        EXPECT_EQ(IsDlgButtonChecked(dlg, 20), 0u);
        Press(Ctl(20), 3, 3);
    });
    // Let go outside: no click. The layer picks the target of a mouse event as
    // it arrives, so the release must come after the press has taken the capture.
    Then([&] { Release(Ctl(20), 300, 3); });
    Then([&] {
        EXPECT_EQ(IsDlgButtonChecked(dlg, 20), 0u);
        // Checks 30 without a click, so no command is recorded for it; the click on 31 must then
        // clear it.
        CheckDlgButton(dlg, 30, BST_CHECKED);
        Click(Ctl(31), 3, 3);
    });
    Then([&] {
        EXPECT_EQ(IsDlgButtonChecked(dlg, 30), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dlg, 31), 1u);
        Key(VK_DOWN);  // arrows move through the group and check
    });
    Then([&] {
        EXPECT_EQ(GetFocus(), Ctl(32));
        EXPECT_EQ(IsDlgButtonChecked(dlg, 32), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dlg, 31), 0u);
        Key(VK_DOWN);
    });
    Then([&] {
        EXPECT_EQ(GetFocus(), Ctl(30)) << "the group wraps around";
        SetFocus(Ctl(20));
        Key('O', 'o');  // a plain letter is a mnemonic where the control wants no characters
    });
    Then([&] {
        // O is the mnemonic of "Plain &one". It moves the focus to 10 and clicks it, but a plain
        // radio button stays unchecked until the program checks it.
        EXPECT_EQ(GetFocus(), Ctl(10));
        EXPECT_EQ(IsDlgButtonChecked(dlg, 10), 0u);
        // Checks 11 and clears the rest of the range 10 to 11, without a notification.
        CheckRadioButton(dlg, 10, 11, 11);
        EXPECT_EQ(IsDlgButtonChecked(dlg, 11), 1u);
        // The focus is on a radio button, so Enter goes to the default push button, IDOK, which
        // ends the dialog.
        Key(VK_RETURN);
    });
    Run(ButtonsTemplate(), ButtonsProc);
    // 20 is listed twice, not three times, because the press that was let go outside made no
    // click. The two entries after 31 come from the arrow keys: down to 32, then round to 30.
    EXPECT_EQ(commands, (std::vector<Command>{{10, BN_CLICKED},
                                              {20, BN_CLICKED},
                                              {20, BN_CLICKED},
                                              {31, BN_CLICKED},
                                              {32, BN_CLICKED},
                                              {30, BN_CLICKED},
                                              {10, BN_CLICKED},
                                              {IDOK, BN_CLICKED}}));
}

TEST_F(Buttons, OwnerDrawButtonsAreToldOfPressAndFocus) {
    Then([&] {
        // The assertion leaves this step early, since front() on an empty vector is undefined.
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front(), (Drawn{ODA_DRAWENTIRE, 0}));
        drawn.clear();
        Press(Ctl(40), 5, 5);
    });
    Then([&] {
        // The focus arrives before the press is drawn, so the second request already carries both
        // flags.
        EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_FOCUS, ODS_FOCUS}, {ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}));
        EXPECT_TRUE(commands.empty()) << "a click is made on release";
        drawn.clear();
        Release(Ctl(40), 5, 5);
    });
    Then([&] {
        EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_SELECT, ODS_FOCUS}}));
        EXPECT_EQ(commands, (std::vector<Command>{{40, BN_CLICKED}}));
        // No item has the id IDCANCEL, yet Escape still sends that command and so ends the dialog.
        Key(VK_ESCAPE);
    });
    Run(ButtonsTemplate(), ButtonsProc);
}

TEST_F(Buttons, SimpleComboShowsThePickedItemInItsField) {
    HWND list = nullptr;
    Then([&] {
        for (const char* s : {"08:30:00 am", "10:30:00 am", "02:30:00 pm"})
            SendDlgItemMessage(dlg, 50, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendDlgItemMessage(dlg, 50, CB_SETCURSEL, 0, 0);
        char buf[32];
        // Inside the combo box, child 1001 is the text field and child 1000 the list.
        GetWindowText(GetDlgItem(Ctl(50), 1001), buf, sizeof buf);
        EXPECT_STREQ(buf, "08:30:00 am");
        list = GetDlgItem(Ctl(50), 1000);
        ASSERT_NE(list, nullptr);
        TEXTMETRIC tm{};
        HDC dc = GetDC(list);
        // The template names no font, so rows are measured in the system font.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        GetTextMetrics(dc, &tm);
        ReleaseDC(list, dc);
        // Aims a few pixels into the second row. With a text height of 16, y is 21, past the first
        // row even if the rows start 2 pixels down.
        Click(list, 10, 2 + tm.tmHeight + 3);
    });
    Then([&] {
        // One entry: the click notified, while CB_SETCURSEL in the step before did not.
        EXPECT_EQ(commands, (std::vector<Command>{{50, CBN_SELCHANGE}}));
        EXPECT_EQ(SendDlgItemMessage(dlg, 50, CB_GETCURSEL, 0, 0), 1);
        char buf[32];
        GetWindowText(GetDlgItem(Ctl(50), 1001), buf, sizeof buf);
        EXPECT_STREQ(buf, "10:30:00 am");
        // The focus is on a child of the combo box, not on a direct child of the dialog, so the
        // search has to go on from control 50 to reach OK.
        EXPECT_EQ(GetNextDlgTabItem(dlg, GetFocus(), FALSE), Ctl(IDOK)) << "its field counts as the combo box";
        Key(VK_ESCAPE);
    });
    Run(ButtonsTemplate(), ButtonsProc);
}

}  // namespace
