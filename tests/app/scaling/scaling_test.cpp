// The program drawn at scale 1 and at scale 2: the same logical layout, every
// edge, fill and picture place exactly doubled on the device pixels, text
// drawn from a face twice the size, the large pictures, and clicks that land
// by device pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "activity/activity_dialog.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "exercises/configure_dialog.h"
#include "exercises/modules.h"
#include "exercises/player.h"
#include "platform/backend/backend.h"
#include "platform/gdi/surface.h"
#include "platform/user/window.h"
#include "resources/settings.h"
#include "support/modal_script.h"
#include "support/program.h"

namespace {

using kvtest::ModalScript;
using kvtest::Program;

// A break is due at nine; the program shows it at once.
const char* kBreakIni = "[Kestravoln]\ntime=160\nTimeList=09:00:05\nSeqList0=100,105,111\nanimate=0\nsound=0\n";
// Shown, no break for hours.
const char* kQuietIni = "[Kestravoln]\nanimate=0\nstart=0\nsound=0\n";

// What a top-level window presented, and where its text and pictures lie
// (logical surface rectangles: what may differ between the scales).
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::vector<RECT> content;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Shot Take(headless::HeadlessBackend& desk, HWND top) {
    const headless::WindowState* s = desk.Window(static_cast<backend::WindowId>(HandleValue(top)));
    Shot shot;
    if (!s) return shot;
    shot.width = s->presentedWidth;
    shot.height = s->presentedHeight;
    shot.pixels = s->presented;
    return shot;
}

// A child's rectangle on its top-level window's surface.
RECT OnSurface(HWND child, int menuBar) {
    RECT r;
    GetWindowRect(child, &r);
    POINT o{0, 0};
    ClientToScreen(GetParent(child), &o);
    return RECT{r.left - o.x, r.top - o.y + menuBar, r.right - o.x, r.bottom - o.y + menuBar};
}

RECT Deflated(RECT r, int by) {
    InflateRect(&r, -by, -by);
    return r;
}

// Text and pictures of a dialog lie inside its controls, within their borders.
void AddControls(Shot& shot, HWND dlg) {
    for (HWND c : user::Find(dlg)->children) {
        bool framed = user::Find(c)->cls->name != "static";
        shot.content.push_back(Deflated(OnSurface(c, 0), framed ? 2 : 0));
    }
}

// The logical pixels outside the content whose block of device pixels at the
// scale is not the pixel of scale 1; prints the first few.
int Unscaled(const Shot& one, const Shot& big, int scale) {
    int bad = 0;
    for (int y = 0; y < one.height; ++y) {
        for (int x = 0; x < one.width; ++x) {
            bool content = std::any_of(one.content.begin(), one.content.end(), [&](const RECT& r) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
            if (content) continue;
            uint32_t want = one.At(x, y);
            bool same = true;
            for (int k = 0; k < scale * scale; ++k) same = same && big.At(scale * x + k % scale, scale * y + k / scale) == want;
            if (!same && ++bad <= 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << want << " became "
                              << big.At(scale * x, scale * y);
        }
    }
    return bad;
}

// Rows of r (device pixels) that hold dark text: the ink's height.
int InkHeight(const Shot& s, const RECT& r) {
    int first = -1, last = -1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            uint32_t p = s.At(x, y);
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 80) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return first < 0 ? 0 : last - first + 1;
}

RECT Times(RECT r, int s) { return RECT{r.left * s, r.top * s, r.right * s, r.bottom * s}; }

// The main window during a break, at a scale.
Shot BreakAt(int scale) {
    Program p(kBreakIni, 9, 0, 0, 1024 * scale, 768 * scale, scale);
    p.RunUntil([&] { return !IsIconic(p.main()); }, 60000);
    p.Run(200);
    Shot shot = Take(p.desk(), p.main());
    int bar = GetSystemMetrics(SM_CYMENU);
    for (RECT r : {rcText, rcPicture, rcStatus}) shot.content.push_back(RECT{r.left, r.top + bar, r.right, r.bottom + bar});
    shot.content.push_back(RECT{0, 0, shot.width / scale, bar - 1});
    for (int id = static_cast<int>(IDM_TOSTART); id <= static_cast<int>(IDM_TOEND); ++id)
        shot.content.push_back(Deflated(OnSurface(GetDlgItem(p.main(), id), bar), 3));
    if (scale == 2) {
        // The frame's own large picture, at twice its place.
        HBITMAP big = LoadBitmap(currentModule, MAKEINTRESOURCE(player.frame));
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(gdi::BitmapPixels(big, px, w, h));
        DeleteObject(big);
        EXPECT_EQ(w, 2 * (rcPicture.right - rcPicture.left));
        int mismatched = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mismatched += shot.At(2 * rcPicture.left + x, 2 * (rcPicture.top + bar) + y) != (px[y * w + x] & 0xFFFFFF);
        EXPECT_EQ(mismatched, 0) << "the large picture at twice the picture's place";
    }
    return shot;
}

TEST(Scaling, TheScaleComesFromGdkScaleElseXftDpi) {
    struct Case {
        const char* gdk;
        int dpi, scale;
    } cases[] = {
        {nullptr, 0, 1}, {nullptr, 96, 1},  {nullptr, 143, 1}, {nullptr, 144, 2}, {nullptr, 192, 2},
        {nullptr, 240, 3}, {nullptr, 384, 3}, {"2", 0, 2},      {"1", 192, 1},    {"3", 96, 3},
        {"4", 0, 3},      {"", 192, 2},     {"x", 192, 2},     {"0", 96, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backend::ChooseScale(c.gdk, c.dpi), c.scale) << (c.gdk ? c.gdk : "unset") << " " << c.dpi;
}

TEST(Scaling, TheProgramSeesTheSameLogicalScreen) {
    Program p(kQuietIni, 10, 0, 0, 3840, 2160, 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    RECT r;
    GetWindowRect(p.main(), &r);
    const headless::WindowState* s = p.desk().Window(static_cast<backend::WindowId>(HandleValue(p.main())));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frame.left, 2 * r.left);
    EXPECT_EQ(s->frame.right, 2 * r.right);
    EXPECT_EQ(s->frame.bottom, 2 * r.bottom);
    EXPECT_EQ(s->iconWidth, 64) << "the icon at the scale";
}

TEST(Scaling, ABreakIsTheSameWindowAtEachScale) {
    Shot one = BreakAt(1);
    ASSERT_GT(one.width, 0);
    int bar = GetSystemMetrics(SM_CYMENU);
    RECT status{rcStatus.left, rcStatus.top + bar, rcStatus.right, rcStatus.bottom + bar};
    int h1 = InkHeight(one, status);
    EXPECT_GT(h1, 5);
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        Shot big = BreakAt(scale);
        EXPECT_EQ(big.width, scale * one.width);
        EXPECT_EQ(big.height, scale * one.height);
        EXPECT_EQ(Unscaled(one, big, scale), 0);
        int h = InkHeight(big, Times(status, scale));
        EXPECT_LE(std::abs(h - scale * h1), scale - 1) << "status text " << h1 << " then " << h;
    }
}

struct DialogCase {
    const char* name;
    std::function<void(Program&)> open;
    RECT drawn;  // a picture the dialog draws itself, inside its frame
    bool chart;  // the activity chart: its sloping lines are walked on the device grid, and reach its frame
};

// Opens a dialog at a scale, lets check look at it, then closes it.
Shot DialogAt(int scale, const DialogCase& c, const std::function<void(HWND, Shot&)>& check = {}) {
    Program p(kQuietIni, 10, 0, 0, 1024 * scale, 768 * scale, scale);
    ModalScript s(p.desk());
    Shot shot;
    s.Then([&] {});
    s.Then([&] {
        HWND dlg = ModalScript::Top();
        shot = Take(p.desk(), dlg);
        AddControls(shot, dlg);
        shot.content.push_back(c.chart ? Deflated(chartRect, -1) : c.drawn);
        if (check) check(dlg, shot);
        s.Key(VK_ESCAPE);
    });
    c.open(p);
    return shot;
}

const DialogCase kDialogs[] = {
    {"Settings", [](Program& p) { SendMessage(p.main(), WM_COMMAND, IDM_SETTINGS, 0); }, {}, false},
    {"Keyboard Activity", [](Program& p) { SendMessage(p.main(), WM_COMMAND, IDM_ACTIVITY, 0); }, {}, true},
    {"Ergonomics", [](Program& p) { SendMessage(p.main(), WM_COMMAND, IDM_ERGONOMICS, 0); }, {6, 6, 502, 302}, false},
    {"About", [](Program& p) { SendMessage(p.main(), WM_COMMAND, IDM_ABOUT, 0); }, {}, false},
    {"Configure Exercises",
     [](Program& p) {
         configureModule = 3;
         DialogBox(hInst, "Configure", p.main(), CONFIGUREDLGPROC);
     },
     {},
     false},
};

TEST(Scaling, EachDialogIsTheSameDialogDoubled) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        Shot one = DialogAt(1, c), two = DialogAt(2, c);
        ASSERT_GT(one.width, 0);
        EXPECT_EQ(two.width, 2 * one.width);
        EXPECT_EQ(two.height, 2 * one.height);
        EXPECT_EQ(Unscaled(one, two, 2), 0);
    }
}

TEST(Scaling, TextIsDrawnAtTwiceTheHeight) {
    RECT version{};
    auto measure = [&](HWND dlg, Shot&) { version = OnSurface(GetDlgItem(dlg, ABOUT_VERSION), 0); };
    Shot one = DialogAt(1, kDialogs[3], measure);
    int h1 = InkHeight(one, version);
    Shot two = DialogAt(2, kDialogs[3], measure);
    int h2 = InkHeight(two, Times(version, 2));
    EXPECT_GT(h1, 5);
    EXPECT_LE(std::abs(h2 - 2 * h1), 1) << h1 << " then " << h2;
    // Drawn from the larger face, not the small one blown up: its edges fall
    // inside the 2 x 2 blocks.
    int split = 0;
    for (int y = version.top; y < version.bottom; ++y)
        for (int x = version.left; x < version.right; ++x)
            split += two.At(2 * x, 2 * y) != two.At(2 * x + 1, 2 * y + 1);
    EXPECT_GT(split, 20);
}

TEST(Scaling, AClickAtADevicePixelReachesTheControlUnderIt) {
    Program p(kQuietIni, 10, 0, 0, 2048, 1536, 2);
    ModalScript s(p.desk());
    bool before = true, after = false;
    s.Then([&] {});
    s.Then([&] {
        HWND box = GetDlgItem(ModalScript::Top(), SET_ANIMATE);
        before = SendMessage(box, BM_GETCHECK, 0, 0) != 0;
        s.Click(box, 4, 4);
    });
    s.Then([&] {
        after = SendMessage(GetDlgItem(ModalScript::Top(), SET_ANIMATE), BM_GETCHECK, 0, 0) != 0;
        s.Key(VK_ESCAPE);
    });
    SendMessage(p.main(), WM_COMMAND, IDM_SETTINGS, 0);
    EXPECT_NE(before, after) << "the check box under the click toggled";
}

}  // namespace
