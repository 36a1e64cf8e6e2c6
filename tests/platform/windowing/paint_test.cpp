// Invalid regions, erasing, the order of paints, children clipped out of their
// parent, the menu bar outside the client area.
#include "platform/gdi/surface.h"
#include "platform/windowing/desk.h"

namespace {

// COLORREF keeps red in the low byte, while the presented surface is 0xRRGGBB: kBlue is 0xFF0000
// as a COLORREF but reads as 0x0000FF through At.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Paints the whole client area in one colour; records the colour found at
// (12, 12) before painting, and the erase flag.
struct Painter {
    // Static because Answer is a plain function without an object; the test and the paint handler
    // meet only in these fields.
    static inline COLORREF colour = kGreen;
    static inline COLORREF before = 0;
    static inline BOOL fErase = FALSE;
    static LRESULT Answer(HWND h, UINT m, WPARAM, LPARAM) {
        if (m != WM_PAINT) return 0;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        // Read before the fill, so it shows what erasing left: the class brush's blue, or the old
        // colour if nothing was erased.
        before = GetPixel(dc, 12, 12);
        fErase = ps.fErase;
        RECT c;
        GetClientRect(h, &c);
        HBRUSH b = CreateSolidBrush(colour);
        FillRect(dc, &c, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 1;
    }
};

class Paint : public Desk {
protected:
    void SetUp() override {
        Desk::SetUp();
        // The colour outlives a test, so it is reset before Top creates the window and its first
        // paint.
        Painter::colour = kGreen;
        answer = Painter::Answer;
        blue = CreateSolidBrush(kBlue);
        hwnd = Top();
        SetClassWord(hwnd, GCW_HBRBACKGROUND, HandleValue(blue));
    }
    void TearDown() override { DeleteObject(blue); }
    uint32_t At(int x, int y) const { return Pixel(Shown(hwnd), x, y); }
    int Paints() const { return static_cast<int>(Of(WM_PAINT).size()); }
    HWND hwnd = nullptr;
    HBRUSH blue = nullptr;
};

struct EraseCase {
    BOOL erase;
    COLORREF seenBeforePainting;
    int erases;
};

class PaintErase : public Paint, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(PaintErase, InvalidateRepaintsOnlyTheRectangle) {
    ASSERT_EQ(At(200, 200), 0x00FF00u);
    Painter::colour = kRed;
    // Right and bottom are exclusive: pixels 10 to 19 turn red in both directions and 20 stays
    // green. The rectangle contains (12, 12), where Painter samples.
    RECT r{10, 10, 20, 20};
    InvalidateRect(hwnd, &r, GetParam().erase);
    headless::RunFor(5);
    EXPECT_EQ(Paints(), 1);
    EXPECT_EQ(static_cast<int>(Of(WM_ERASEBKGND).size()), GetParam().erases);
    EXPECT_EQ(Painter::before, GetParam().seenBeforePainting);
    EXPECT_EQ(Painter::fErase, FALSE);
    EXPECT_EQ(At(10, 10), 0xFF0000u);
    EXPECT_EQ(At(19, 19), 0xFF0000u);
    EXPECT_EQ(At(20, 19), 0x00FF00u) << "right edge exclusive";
    EXPECT_EQ(At(9, 10), 0x00FF00u);
    EXPECT_EQ(At(200, 200), 0x00FF00u);
}

// Without the erase flag the old green is still there and no WM_ERASEBKGND comes; with it, one
// erase puts blue under the paint.
INSTANTIATE_TEST_SUITE_P(Erase, PaintErase,
                         ::testing::Values(EraseCase{FALSE, kGreen, 0}, EraseCase{TRUE, kBlue, 1}));

TEST_F(Paint, ChildrenAreClippedOutOfTheirParent) {
    HWND child = Child(hwnd, 5, RECT{100, 100, 140, 130});
    headless::RunFor(5);
    EXPECT_EQ(At(120, 110), 0x00FF00u);
    Painter::colour = kRed;
    InvalidateRect(hwnd, nullptr, TRUE);
    headless::RunFor(5);
    EXPECT_EQ(At(50, 50), 0xFF0000u);
    EXPECT_EQ(At(120, 110), 0x00FF00u) << "the parent's paint leaves the child alone";
    InvalidateRect(child, nullptr, FALSE);
    headless::RunFor(5);
    EXPECT_EQ(At(120, 110), 0xFF0000u);
    // Nothing is invalidated by hand after this, so the blue found below shows that destroying the
    // child makes the parent repaint the spot.
    DestroyWindow(child);
    Painter::colour = kBlue;
    headless::RunFor(5);
    EXPECT_EQ(At(120, 110), 0x0000FFu) << "a destroyed child's place is the parent's again";
}

TEST_F(Paint, ValidateUpdateAndTheOrderOfPaints) {
    InvalidateRect(hwnd, nullptr, TRUE);
    ValidateRect(hwnd, nullptr);
    headless::RunFor(5);
    EXPECT_EQ(Paints(), 0);

    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    EXPECT_EQ(Paints(), 1) << "UpdateWindow paints at once";
    UpdateWindow(hwnd);
    EXPECT_EQ(Paints(), 1) << "nothing left to paint";

    seen.clear();
    InvalidateRect(hwnd, nullptr, FALSE);
    // Posted after the invalidation but received first, because WM_PAINT is only produced once no
    // posted message is waiting.
    PostMessage(hwnd, WM_USER, 0, 0);
    headless::RunFor(5);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, WM_USER) << "posted messages come before the paint";
    EXPECT_EQ(Paints(), 1);
}

TEST_F(Paint, AMenuBarIsOutsideTheClientArea) {
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "&One");
    SetMenu(hwnd, bar);
    headless::RunFor(5);
    int h = GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(At(300, h - 1), 0x000000u) << "the bar's bottom line";
    EXPECT_EQ(At(300, 2), 0xC0C0C0u) << "the bar's face, not the green client";
    EXPECT_EQ(At(300, h), 0x00FF00u);
    RECT c;
    GetClientRect(hwnd, &c);
    // The surface has no other frame, so the client height is the full height less the bar.
    EXPECT_EQ(c.bottom, Shown(hwnd).presentedHeight - h);
}

TEST_F(Paint, PaintingLeaksNoContexts) {
    // Compared with a starting count rather than zero, so contexts that already exist do not
    // matter.
    int dcs = gdi::LiveObjects().dcs;
    for (int i = 0; i < 3; ++i) {
        InvalidateRect(hwnd, nullptr, TRUE);
        headless::RunFor(5);
    }
    EXPECT_EQ(gdi::LiveObjects().dcs, dcs);
}

}  // namespace
