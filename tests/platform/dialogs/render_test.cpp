// The controls' pixels in the gray look, colours from WM_CTLCOLOR, and the
// message box's icon.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness.h"
#include "png_file.h"
#include "support/temp_dir.h"

namespace {

HBRUSH red = nullptr;
bool exemptScrollBars = false;

BOOL ColourProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // Twenty rows overflow the list: a row takes about 8 dialog units, so they need 160 and
        // the list has 80. The scroll bar then has something to scroll.
        for (int i = 0; i < 20; ++i)
            SendDlgItemMessage(dlg, 141, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("it"));
    }
    if (msg == WM_CTLCOLOR) {
        // FALSE offers no brush, so the scroll bar keeps the system's colours while the list
        // itself still turns red.
        if (exemptScrollBars && HIWORD(static_cast<uintptr_t>(lParam)) == CTLCOLOR_SCROLLBAR) return FALSE;
        // The background behind text has to match the brush, or the text would stand in boxes of
        // another colour.
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
        // The brush handle itself is the return value; the control fills its background with it.
        return static_cast<BOOL>(HandleValue(red));
    }
    return RecordingProc(dlg, msg, wParam, lParam);
}

class Rendering : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        red = CreateSolidBrush(RGB(255, 0, 0));
    }
    void TearDown() override {
        DeleteObject(red);
        DialogTest::TearDown();
    }
    // The pictures go to KV_TEST_PICTURES to be looked at, else to a folder
    // of the test's own: the build folder may not be the tester's to write.
    void Save(const char* name) {
        const headless::WindowState* s = be->Window(static_cast<backend::WindowId>(HandleValue(dlg)));
        ASSERT_NE(s, nullptr);
        const char* kept = std::getenv("KV_TEST_PICTURES");
        const std::string path = kept && *kept ? std::string(kept) + "/" + name : pictures.Path(name);
        EXPECT_TRUE(WritePng(path, s->presented, s->presentedWidth, s->presentedHeight)) << path;
    }
    TempFolder pictures;
    // A pixel of the active dialog's client area.
    uint32_t ClientPixel(int x, int y) {
        const headless::WindowState* s = be->Window(static_cast<backend::WindowId>(HandleValue(currentDialog)));
        if (!s || x < 0 || y < 0 || x >= s->presentedWidth || y >= s->presentedHeight) return 0xFFFFFFFF;
        return s->presented[static_cast<size_t>(y) * s->presentedWidth + x];
    }
};

res::DialogTemplate ListDialog() {
    res::DialogTemplate t;
    t.cx = 120;
    t.cy = 100;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.items = {Item("listbox", "", 141, 10, 10, 60, 80, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP)};
    return t;
}

// The expected colour of the scroll bar's track, gray when the dialog procedure exempts scroll
// bars and red when it colours them.
struct ColourCase {
    bool exempt;
    uint32_t track;
};

TEST_F(Rendering, ScrollBarsLeftToTheSystemKeepItsColours) {
    for (ColourCase c : {ColourCase{true, 0xC0C0C0}, ColourCase{false, 0xFF0000}}) {
        // Set before Run, because the dialog reads it while it paints.
        exemptScrollBars = c.exempt;
        Then([&] {
            HWND list = GetDlgItem(dlg, 141);
            RECT r;
            GetClientRect(list, &r);
            int bar = GetSystemMetrics(SM_CXVSCROLL);
            // 4 pixels left of the scroll bar, far from the short text "it", so the background
            // shows.
            EXPECT_EQ(Pixel(list, r.right - bar - 4, r.bottom - 6), 0xFF0000u) << "the list gets the dialog's brush";
            // Half a bar's width in from the right and 6 pixels above the lower arrow button, with
            // 2 pixels allowed for the border. The list is scrolled to its top, so the thumb is
            // away at the other end and this is bare track.
            EXPECT_EQ(Pixel(list, r.right - 2 - bar / 2, r.bottom - 2 - bar - 6), c.track) << "exempt " << c.exempt;
            EXPECT_EQ(Pixel(list, 0, 0), 0x808080u) << "a sunken border";
            Key(VK_ESCAPE);
        });
        Run(ListDialog(), ColourProc);
    }
}

BOOL ShowcaseProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        for (const char* s : {"Relaxation", "Quick full body", "Face", "Neck", "Shoulders", "Wrist", "Hands", "Back"})
            SendDlgItemMessage(dlg, 141, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendDlgItemMessage(dlg, 141, LB_SETCURSEL, 1, 0);
        for (const char* s : {"00", "15", "30", "45"})
            SendDlgItemMessage(dlg, 143, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendDlgItemMessage(dlg, 143, CB_SETCURSEL, 1, 0);
        for (const char* s : {"08:30:00 am", "10:30:00 am", "02:30:00 pm", "04:30:00 pm"})
            SendDlgItemMessage(dlg, 146, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendDlgItemMessage(dlg, 146, CB_SETCURSEL, 0, 0);
        CheckDlgButton(dlg, 140, BST_CHECKED);
        // Checks 158 and clears the rest of the range up to 162, as plain radio buttons do not do
        // this themselves.
        CheckRadioButton(dlg, 158, 162, 158);
        // Puts one button into the picture in its disabled look.
        EnableWindow(GetDlgItem(dlg, 165), FALSE);
    }
    return RecordingProc(dlg, msg, wParam, lParam);
}

res::DialogTemplate Showcase() {
    res::DialogTemplate t;
    t.x = 10;
    t.y = 10;
    t.cx = 250;
    t.cy = 180;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.caption = "Every control";
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.items = {
        Item("button", "Automatic ad&vance", 140, 10, 8, 85, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP),
        Item("button", "Sou&nd", 142, 10, 20, 59, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        Item("button", "S&tart countdown now.", 158, 10, 34, 86, 11, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Item("button", "Specific times of da&y:", 160, 10, 46, 86, 11, BS_RADIOBUTTON | WS_TABSTOP),
        Item("button", "Sta&rt countdown on", 162, 10, 58, 86, 11, BS_RADIOBUTTON | WS_TABSTOP),
        Item("combobox", "", 146, 14, 74, 58, 47, CBS_SIMPLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP),
        Item("button", "&Add", 168, 76, 74, 30, 13, WS_GROUP | WS_TABSTOP),
        Item("button", "&Delete", 165, 76, 90, 30, 13, WS_TABSTOP),
        Item("button", "Group", 300, 6, 126, 100, 46, BS_GROUPBOX),
        Item("edit", "Editable text", 301, 12, 138, 88, 12, WS_BORDER | WS_TABSTOP),
        Item("static", "Countdown:", 144, 120, 10, 40, 8, SS_LEFT | WS_GROUP),
        Item("combobox", "", 143, 162, 8, 28, 80, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP),
        Item("listbox", "", 141, 120, 26, 70, 60, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP),
        Item("static", "Centred text that wraps onto a second line", 150, 120, 90, 70, 26, SS_CENTER),
        Item("static", "Right", 151, 120, 118, 70, 8, SS_RIGHT),
        Item("static", "", 152, 196, 26, 46, 60, SS_BLACKFRAME),
        Item("button", "", 40, 200, 30, 38, 20, BS_OWNERDRAW | WS_TABSTOP),
        Item("button", "&OK", IDOK, 196, 140, 46, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP),
        Item("button", "&Cancel", IDCANCEL, 196, 158, 46, 14, WS_TABSTOP),
    };
    return t;
}

TEST_F(Rendering, EveryControlTypeDrawsInTheGrayLook) {
    // Set in the first step and compared in later ones, so it lives outside them and is captured
    // by reference.
    uint32_t under = 0;
    // Samples a point 6 pixels below the closed field of combo box 143. It lies outside the field,
    // so its colour changes when the list drops over it and must return when the list closes.
    auto below = [&] {
        RECT r;
        GetClientRect(GetDlgItem(dlg, 143), &r);
        return Pixel(GetDlgItem(dlg, 143), 3, r.bottom + 6);
    };
    Then([&] {
        under = below();
        Save("dialog_controls.png");
        RECT ok;
        GetClientRect(GetDlgItem(dlg, IDOK), &ok);
        // Half way down the left edge, away from the corners.
        EXPECT_EQ(Pixel(GetDlgItem(dlg, IDOK), 0, ok.bottom / 2), 0x000000u) << "push buttons are outlined";
        EXPECT_EQ(Pixel(GetDlgItem(dlg, 144), 39, 1), 0xC0C0C0u) << "labels sit on the gray";
        EXPECT_EQ(Pixel(GetDlgItem(dlg, 141), 4, 45), 0xFFFFFFu) << "list boxes are white inside";
        EXPECT_EQ(Pixel(GetDlgItem(dlg, 152), 0, 30), 0x000000u) << "a black frame";
        Click(GetDlgItem(dlg, 143), 5, 5);
    });
    Then([&] {
        Save("dialog_combo_open.png");
        EXPECT_NE(below(), under) << "the open list covers what is below the field";
        // With the list open Escape closes just the list. The dialog stays up for the next step,
        // and the Escape at the end of the script closes it.
        Key(VK_ESCAPE);
    });
    Then([&] {
        Save("dialog_combo_closed.png");
        EXPECT_EQ(below(), under) << "what the open list covered is back";
        // Erases the whole dialog without invalidating the controls one by one; the next step
        // checks that the edge of check box 140 survived.
        InvalidateRect(dlg, nullptr, TRUE);
    });
    Then([&] {
        EXPECT_EQ(Pixel(GetDlgItem(dlg, 140), 1, 1), 0x808080u) << "erasing the dialog leaves its controls alone";
        Key(VK_ESCAPE);
    });
    Run(Showcase(), ShowcaseProc);
}

struct IconCase {
    UINT style;
    POINT inside;  // a point of the icon's body, from the icon's corner
    uint32_t body;
    POINT mark;  // a point of its outline or mark
    uint32_t ink;
};

TEST_F(Rendering, MessageBoxDrawsItsIconBesideTheText) {
    // The icon's square starts 12 pixels in from the corner of the box.
    constexpr int kIconAt = 12, kIconSize = 32;
    // Points count from the icon's corner, so {3, 16} is the client point (15, 28).
    const IconCase cases[] = {
        {MB_ICONQUESTION | MB_OKCANCEL, {3, 16}, 0xFFFFFF, {1, 16}, 0x000000},
        {MB_ICONEXCLAMATION, {13, 20}, 0xFFFF00, {16, 15}, 0x000000},
    };
    for (const IconCase& c : cases) {
        Then([&] {
            // No WM_INITDIALOG reaches RecordingProc for a message box, so both are set by hand:
            // Save reads dlg, while ClientPixel and Key use currentDialog.
            dlg = currentDialog = GetActiveWindow();
            Save("message_box.png");
            EXPECT_EQ(ClientPixel(kIconAt, kIconAt), 0xC0C0C0u) << "the icon's corner shows the box";
            EXPECT_EQ(ClientPixel(kIconAt + c.inside.x, kIconAt + c.inside.y), c.body);
            EXPECT_EQ(ClientPixel(kIconAt + c.mark.x, kIconAt + c.mark.y), c.ink);
            // Counts black pixels in the block 60 wide and 32 high beside the icon, x from 44 to
            // 103 and y from 12 to 43. Each comparison adds 0 or 1.
            int textInk = 0;
            for (int y = kIconAt; y < kIconAt + kIconSize; ++y)
                for (int x = kIconAt + kIconSize; x < kIconAt + kIconSize + 60; ++x)
                    textInk += ClientPixel(x, y) == 0x000000u;
            EXPECT_GT(textInk, 10) << "the text begins right of the icon";
            Key(VK_ESCAPE);
        });
        MessageBox(owner, "Save keyboard activity report as file: /home/user/kestravoln/active01.txt", "Kestravoln",
                   c.style);
    }
}

}  // namespace

namespace {

// A dialog that draws a line across its black frame, as a chart does.
BOOL ChartProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(dlg, &ps);
        RECT r;
        // The frame's rectangle is in screen coordinates, while hdc draws in the dialog's client
        // area, so both corners are converted.
        GetWindowRect(GetDlgItem(dlg, 150), &r);
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ScreenToClient(dlg, &tl);
        ScreenToClient(dlg, &br);
        const int mid = (tl.y + br.y) / 2;
        // The line starts and ends 5 pixels outside the frame, so it crosses both side borders as
        // well as the inside.
        MoveTo(hdc, tl.x - 5, mid);
        LineTo(hdc, br.x + 5, mid);
        EndPaint(dlg, &ps);
        return FALSE;
    }
    return RecordingProc(dlg, msg, wParam, lParam);
}

TEST_F(Rendering, AParentDrawsInsideAFrameButNotOnItsBorder) {
    res::DialogTemplate t;
    t.cx = 120;
    t.cy = 100;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    // The two statics differ in how they treat their parent's drawing: the hollow frame lets it
    // through to the inside, the filled rectangle keeps it out.
    t.items = {Item("static", "", 150, 10, 10, 60, 60, SS_BLACKFRAME),
               Item("static", "", 151, 80, 10, 30, 30, SS_BLACKRECT)};
    // Run after the first paint and again after the dialog alone has repainted, with the same
    // expectations both times.
    auto check = [&](const char* when) {
        HWND frame = GetDlgItem(dlg, 150);
        RECT r;
        GetClientRect(frame, &r);
        EXPECT_EQ(Pixel(frame, r.right / 2, r.bottom / 2), 0x000000u) << when << ": the line inside the frame";
        // 3 pixels below the line, so the inside of the frame is the dialog's own background and
        // not a black fill.
        EXPECT_EQ(Pixel(frame, r.right / 2, r.bottom / 2 + 3), 0xC0C0C0u) << when << ": beside it the dialog's gray";
        // The line is black like the border, so what these loops catch is the dialog's gray: one
        // gray pixel means that erasing the parent reached the border.
        for (int x = 0; x < r.right; ++x)
            EXPECT_EQ(Pixel(frame, x, 0), 0x000000u) << when << ": top border at " << x;
        for (int y = 0; y < r.bottom; ++y)
            EXPECT_EQ(Pixel(frame, r.right - 1, y), 0x000000u) << when << ": right border at " << y;
    };
    Then([&] {
        check("first paint");
        RECT all;
        GetClientRect(dlg, &all);
        InvalidateRect(dlg, &all, TRUE);  // the parent erases, the frame is not invalidated
    });
    Then([&] {
        check("after the parent alone repainted");
        EXPECT_EQ(Pixel(GetDlgItem(dlg, 151), 10, 10), 0x000000u) << "a filled rectangle still clips its parent";
        Key(VK_ESCAPE);
    });
    Run(t, ChartProc);
}

}  // namespace
