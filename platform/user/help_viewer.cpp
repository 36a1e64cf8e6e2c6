// The help viewer window WinHelp opens: a topic laid out and drawn, its links,
// Back and Contents.
#include "platform/user/help_viewer.h"

#include <algorithm>
#include <optional>

#include "platform/gdi/gdi.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/help_file.h"
#include "platform/user/user.h"

namespace user::help {

namespace {

constexpr char kClass[] = "KvHelpViewer";
constexpr char kCannotOpen[] = "Cannot open the help file.";
constexpr int kMargin = 8;
constexpr int kBar = 16;  // scroll bar width
constexpr int kIndent = 16;
// The strip of buttons above the page: Back and Contents. Their Alt keys
// are ones a program's accelerators are unlikely to take (Alt+C often is).
constexpr int kTop = 28;
constexpr int kButtonW = 72, kButtonH = 22;
enum : int { kBackButton = 1, kContentsButton = 2 };
constexpr COLORREF kLinkColour = RGB(0, 128, 0);

enum class Face { Body, Bold, Title, Fixed };

// One piece of text placed in the document.
struct Run {
    std::string text;
    Face face = Face::Body;
    // Document coordinates: y counts from the top of the topic, before scrolling.
    int x = 0, y = 0, width = 0, height = 0;
    int link = -1;     // index into Viewer::links
    bool bullet = false;
};

struct Viewer {
    HWND hwnd = nullptr;
    std::optional<File> file;
    std::string message;
    int topic = 0;
    // Topic indexes to go back to, the latest last.
    std::vector<int> history;
    std::vector<Run> runs;
    std::vector<int> linkTopics;  // per link of the topic shown
    int height = 0;               // of the laid-out document
    int scroll = 0;
    // An index into linkTopics, or -1 when no link has the focus.
    int focused = -1;
    int lineHeight = 13;
};

Viewer viewer;
const kv::StateReset reset([] { viewer = Viewer{}; });

HGDIOBJ FontOf(Face f) {
    switch (f) {
    case Face::Bold:
    case Face::Title: return GetStockObject(SYSTEM_FONT);
    case Face::Fixed: return GetStockObject(ANSI_FIXED_FONT);
    case Face::Body: break;
    }
    return GetStockObject(ANSI_VAR_FONT);
}

// Leaves the font of f selected in dc, so a caller that draws afterwards must have the font it
// wants selected.
int Width(HDC dc, Face f, const std::string& s) {
    SelectObject(dc, FontOf(f));
    return LOWORD(GetTextExtent(dc, s.c_str(), static_cast<int>(s.size())));
}

int LineHeight(HDC dc, Face f) {
    SelectObject(dc, FontOf(f));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The two extra pixels leave room under the text for the link underline, which Paint draws at
    // height - 2, the first row below the characters.
    return tm.tmHeight + 2;
}

RECT Client() {
    RECT c{};
    GetClientRect(viewer.hwnd, &c);
    return c;
}

int PageBottom() { return std::max<int>(Client().bottom - kTop, 0); }  // the page's height
// Paging moves one line less than the page, so the last line read stays in view. The result is at
// least one line, even in a very low window.
int PageHeight() { return std::max<int>(PageBottom() - viewer.lineHeight, viewer.lineHeight); }
int MaxScroll() { return std::max<int>(viewer.height - PageBottom(), 0); }

// Word-wraps the spans of one paragraph from x0 to right, starting at *y.
void Flow(HDC dc, const std::vector<Span>& spans, int x0, int right, int* y) {
    int x = x0, h = LineHeight(dc, Face::Body);
    for (const Span& s : spans) {
        Face face = s.bold ? Face::Bold : Face::Body;
        int link = -1;
        if (s.link >= 0) {
            // Links are numbered in the order they are laid out. Two links to the same topic get
            // separate numbers, so Tab stops at both.
            link = static_cast<int>(viewer.linkTopics.size());
            viewer.linkTopics.push_back(s.link);
        }
        size_t i = 0;
        while (i < s.text.size()) {
            size_t end = s.text.find(' ', i);
            // A word takes its following blank with it, so the run's width already includes the
            // gap to the next word.
            end = end == std::string::npos ? s.text.size() : end + 1;
            std::string word = s.text.substr(i, end - i);
            i = end;
            int w = Width(dc, face, word);
            // A word wider than the whole line is still placed when it is the first on the line;
            // wrapping it again would gain no room.
            if (x > x0 && x + w > right) {
                x = x0;
                *y += h;
                // A lone blank that would open the new line is dropped.
                if (word == " ") continue;
            }
            viewer.runs.push_back(Run{word, face, x, *y, w, h, link, false});
            x += w;
        }
    }
    *y += h;
}

// A preformatted line wider than the page is broken at a blank, and goes on
// under its last column, so a table's right column stays a column.
void FlowFixed(HDC dc, const std::string& line, int right, int* y) {
    int fh = LineHeight(dc, Face::Fixed);
    int charW = std::max(Width(dc, Face::Fixed, "M"), 1);
    // The number of characters that fit: with right at 448 and 8-pixel characters, (448 - 8) / 8
    // gives 55. At least 8 are assumed, however narrow the window.
    size_t room = static_cast<size_t>(std::max((right - kMargin) / charW, 8));
    size_t lead = line.find_first_not_of(' ');
    size_t hang = lead == std::string::npos ? 0 : lead + 2;
    // The hang ends up at the last text that follows two or more blanks. In "  ab   cd" that is
    // first column 2, then column 7, so the continuation starts under "cd".
    for (size_t i = 2; i < line.size(); ++i)
        if (line[i] != ' ' && line[i - 1] == ' ' && line[i - 2] == ' ') hang = i;
    // A column that starts beyond half the line would leave too little width for the continuation,
    // so the line's own indent plus two is used instead.
    if (hang > room / 2) hang = lead == std::string::npos ? 0 : lead + 2;
    std::string rest = line;
    for (;;) {
        if (rest.size() <= room) {
            viewer.runs.push_back(Run{rest, Face::Fixed, kMargin, *y, Width(dc, Face::Fixed, rest), fh, -1, false});
            *y += fh;
            return;
        }
        size_t cut = rest.rfind(' ', room);
        // A blank at or before the hang may lie in the indent just added. Cutting there could
        // leave the rest as long as before, so the line is cut at full width.
        if (cut == std::string::npos || cut <= hang) cut = room;
        std::string head = rest.substr(0, cut);
        viewer.runs.push_back(Run{head, Face::Fixed, kMargin, *y, Width(dc, Face::Fixed, head), fh, -1, false});
        *y += fh;
        size_t next = rest.find_first_not_of(' ', cut);
        // Just blanks are left, which need no line of their own.
        if (next == std::string::npos) return;
        rest = std::string(hang, ' ') + rest.substr(next);
    }
}

void Layout() {
    viewer.runs.clear();
    viewer.linkTopics.clear();
    // An information context is enough to measure text, and lets Layout run outside WM_PAINT.
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    viewer.lineHeight = LineHeight(dc, Face::Body);
    // The scroll bar's width is set aside even if the topic fits, so the wrapping does not depend
    // on the resulting height.
    int right = Client().right - kBar - kMargin;
    int y = kMargin;
    if (!viewer.file) {
        Flow(dc, {Span{viewer.message}}, kMargin, right, &y);
    } else {
        const Topic& t = viewer.file->topics[viewer.topic];
        int th = LineHeight(dc, Face::Title);
        viewer.runs.push_back(Run{t.title, Face::Title, kMargin, y, Width(dc, Face::Title, t.title), th, -1, false});
        y += th + viewer.lineHeight / 2;
        for (const Paragraph& p : t.paragraphs) {
            if (p.kind == Paragraph::Kind::Preformatted) {
                for (const std::string& l : p.lines) FlowFixed(dc, l, right, &y);
            } else if (p.kind == Paragraph::Kind::Item) {
                // The bullet is a run without text, placed in the indent to the left of the item's
                // words.
                viewer.runs.push_back(Run{"", Face::Body, kMargin + 4, y, 4, viewer.lineHeight, -1, true});
                Flow(dc, p.spans, kMargin + kIndent, right, &y);
            } else {
                Flow(dc, p.spans, kMargin, right, &y);
            }
            y += viewer.lineHeight / 2;
        }
    }
    DeleteDC(dc);
    viewer.height = y + kMargin;
    // MaxScroll needs the new height, so this comes last. After the window grows, the old position
    // may lie past the end and is pulled back.
    viewer.scroll = std::clamp(viewer.scroll, 0, MaxScroll());
}

void Redraw() { InvalidateRect(viewer.hwnd, nullptr, TRUE); }

// Back passes remember as false; otherwise the topic just left would be pushed again and Back
// would swing between two topics. An index out of range, or no file, changes nothing.
void ShowTopic(int topic, bool remember) {
    if (!viewer.file || topic < 0 || topic >= static_cast<int>(viewer.file->topics.size())) return;
    if (remember && topic != viewer.topic) viewer.history.push_back(viewer.topic);
    viewer.topic = topic;
    viewer.scroll = 0;
    viewer.focused = -1;
    Layout();
    SetWindowText(viewer.hwnd, ("Help - " + viewer.file->topics[topic].title).c_str());
    EnableWindow(GetDlgItem(viewer.hwnd, kBackButton), !viewer.history.empty());
    Redraw();
}

void ScrollTo(int y) {
    int s = std::clamp(y, 0, MaxScroll());
    if (s == viewer.scroll) return;
    viewer.scroll = s;
    Redraw();
}

// Where a run of the document is in the client area.
int ClientY(int docY) { return docY - viewer.scroll + kTop; }
RECT LinkRect(const Run& r) { return RECT{r.x, ClientY(r.y), r.x + r.width, ClientY(r.y) + r.height}; }

// Tab moves the focus from link to link, scrolling it into view.
void FocusLink(int dir) {
    int n = static_cast<int>(viewer.linkTopics.size());
    if (n == 0) return;
    // Wraps round at both ends. With three links, going forward from 2 gives (2 + 1 + 3) % 3 = 0,
    // and going back from 0 gives (0 - 1 + 3) % 3 = 2. With no focus yet, it starts at the first
    // or the last link.
    viewer.focused = viewer.focused < 0 ? (dir > 0 ? 0 : n - 1) : (viewer.focused + dir + n) % n;
    for (const Run& r : viewer.runs)
        if (r.link == viewer.focused) {
            // The first run of the link decides the scrolling; a link wrapped over several lines
            // has more runs after it.
            if (r.y < viewer.scroll) ScrollTo(r.y - kMargin);
            else if (r.y + r.height > viewer.scroll + PageBottom()) ScrollTo(r.y + r.height - PageBottom() + kMargin);
            break;
        }
    // ScrollTo redraws only when the position changes, but the focus rectangle has moved in any
    // case.
    Redraw();
}

void Follow(int link) {
    // The lower bound also covers Enter pressed while no link has the focus, when link is -1.
    if (link >= 0 && link < static_cast<int>(viewer.linkTopics.size())) ShowTopic(viewer.linkTopics[link], true);
}

void Back() {
    if (viewer.history.empty()) return;
    int t = viewer.history.back();
    viewer.history.pop_back();
    ShowTopic(t, false);
}

void Contents() { ShowTopic(0, true); }

RECT ThumbRect() {
    RECT c = Client();
    int track = PageBottom();
    int total = std::max(viewer.height, 1);
    // The thumb is to the track as the page is to the document: a track of 300 and a height of 600
    // give 150. The inner max keeps the divisor above zero and, for a short document, the thumb no
    // longer than the track.
    int h = std::max(track * track / std::max(total, std::max(track, 1)), 8);
    // Continuing the example, MaxScroll is 300, so a scroll of 150 puts the thumb at (300 - 150) *
    // 150 / 300 = 75.
    int top = MaxScroll() ? (track - h) * viewer.scroll / MaxScroll() : 0;
    return RECT{c.right - kBar, kTop + top, c.right, kTop + top + h};
}

void CreateButtons(HWND hwnd) {
    const std::pair<int, const char*> buttons[] = {{kBackButton, "&Back"}, {kContentsButton, "C&ontents"}};
    int x = kMargin;
    for (const auto& [id, text] : buttons) {
        // For a child window the menu argument carries its id, which comes back in WM_COMMAND and
        // is what GetDlgItem looks for.
        CreateWindow("button", text, WS_CHILD | WS_VISIBLE, x, (kTop - kButtonH) / 2, kButtonW, kButtonH, hwnd,
                     HandleFromValue<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
        x += kButtonW + 4;
    }
}

// A click on a button leaves the keys with the page.
void Command(int id) {
    if (id == kBackButton) Back();
    if (id == kContentsButton) Contents();
    SetFocus(viewer.hwnd);
}

void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(viewer.hwnd, &ps);
    RECT c = Client();
    RECT strip{0, 0, c.right, kTop};
    FillRect(dc, &strip, GetStockObject(LTGRAY_BRUSH));
    RECT page{0, kTop, c.right - kBar, c.bottom};
    FillRect(dc, &page, GetStockObject(WHITE_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    // Saved before the clip is set, so RestoreDC can lift it again; the scroll bar lies outside
    // the clipped page.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, kTop, c.right - kBar, c.bottom);
    for (size_t i = 0; i < viewer.runs.size(); ++i) {
        const Run& r = viewer.runs[i];
        int y = ClientY(r.y);
        if (y + r.height < kTop || y > c.bottom) continue;
        if (r.bullet) {
            RECT b{r.x, y + r.height / 2 - 2, r.x + 4, y + r.height / 2 + 2};
            FillRect(dc, &b, GetStockObject(BLACK_BRUSH));
            continue;
        }
        SelectObject(dc, FontOf(r.face));
        SetTextColor(dc, r.link >= 0 ? kLinkColour : GetSysColor(COLOR_WINDOWTEXT));
        TextOut(dc, r.x, y, r.text.c_str(), static_cast<int>(r.text.size()));
        if (r.link >= 0) {
            // One line under a link: its blanks are underlined too, but for
            // the one after its last word on the line.
            const Run* next = i + 1 < viewer.runs.size() ? &viewer.runs[i + 1] : nullptr;
            // The link goes on if the next run has the same number and the same y. Its trailing
            // blank is then underlined too, to join the two words.
            bool goesOn = next && next->link == r.link && next->y == r.y;
            int w = r.text.ends_with(' ') && !goesOn ? r.width - Width(dc, r.face, " ") : r.width;
            SelectObject(dc, FontOf(r.face));
            HPEN pen = CreatePen(PS_SOLID, 1, kLinkColour);
            HGDIOBJ old = SelectObject(dc, pen);
            MoveTo(dc, r.x, y + r.height - 2);
            LineTo(dc, r.x + w, y + r.height - 2);
            // The pen must be out of the DC before it can be deleted.
            SelectObject(dc, old);
            DeleteObject(pen);
        }
        if (r.link >= 0 && r.link == viewer.focused) {
            RECT f = LinkRect(r);
            DrawFocusRect(dc, &f);
        }
    }
    RestoreDC(dc, saved);
    RECT track{c.right - kBar, kTop, c.right, c.bottom};
    FillRect(dc, &track, GetStockObject(LTGRAY_BRUSH));
    if (MaxScroll() > 0) {
        RECT thumb = ThumbRect();
        FillRect(dc, &thumb, GetStockObject(GRAY_BRUSH));
        FrameRect(dc, &thumb, GetStockObject(BLACK_BRUSH));
    }
    EndPaint(viewer.hwnd, &ps);
}

void Click(int x, int y) {
    RECT c = Client();
    if (y < kTop) return;
    if (x >= c.right - kBar) {
        RECT thumb = ThumbRect();
        // A click above or below the thumb pages; one on the thumb itself does nothing.
        if (y < thumb.top) ScrollTo(viewer.scroll - PageHeight());
        else if (y >= thumb.bottom) ScrollTo(viewer.scroll + PageHeight());
        return;
    }
    for (const Run& r : viewer.runs) {
        RECT lr = LinkRect(r);
        if (r.link >= 0 && PtInRect(&lr, POINT{x, y})) {
            // Following a link rebuilds viewer.runs, so the loop must not go on afterwards.
            Follow(r.link);
            return;
        }
    }
}

void Key(WPARAM vk) {
    switch (vk) {
    case VK_UP: ScrollTo(viewer.scroll - viewer.lineHeight); break;
    case VK_DOWN: ScrollTo(viewer.scroll + viewer.lineHeight); break;
    case VK_PRIOR: ScrollTo(viewer.scroll - PageHeight()); break;
    case VK_NEXT: ScrollTo(viewer.scroll + PageHeight()); break;
    case VK_HOME: ScrollTo(0); break;
    case VK_END: ScrollTo(MaxScroll()); break;
    // GetKeyState is negative while the key is held down, so Shift+Tab goes backwards.
    case VK_TAB: FocusLink(GetKeyState(VK_SHIFT) < 0 ? -1 : 1); break;
    case VK_RETURN: Follow(viewer.focused); break;
    case VK_BACK: Back(); break;
    case VK_ESCAPE: DestroyWindow(viewer.hwnd); break;
    default: break;
    }
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // While CreateWindow runs, viewer.hwnd is still null, so the creation messages take the
    // default path. The first layout is therefore left to WinHelp.
    if (hwnd != viewer.hwnd) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE: Layout(); return 0;
    case WM_COMMAND: Command(LOWORD(wParam)); return 0;
    case WM_KEYDOWN: Key(wParam); return 0;
    case WM_SYSCHAR:
        if (wParam == 'b' || wParam == 'B') Command(kBackButton);
        else if (wParam == 'o' || wParam == 'O') Command(kContentsButton);
        else return DefWindowProc(hwnd, msg, wParam, lParam);
        return 0;
    // The casts to short keep the sign of coordinates left of or above the client area.
    case WM_LBUTTONDOWN: Click(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); return 0;
    case WM_MOUSEWHEEL: {
        // One notch is 120. A wheel value of 240 gives 2 notches and scrolls six lines up.
        int notches = static_cast<short>(HIWORD(wParam)) / 120;
        ScrollTo(viewer.scroll - notches * 3 * viewer.lineHeight);
        return 0;
    }
    // Clears the handle along with the file and the history, so the next WinHelp starts with a new
    // window.
    case WM_DESTROY: viewer = Viewer{}; return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

bool EnsureWindow() {
    if (IsWindow(viewer.hwnd)) return true;
    WNDCLASS wc{};
    wc.lpfnWndProc = ViewerProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
    // Must come before CreateWindow: ViewerProc compares against the handle held here.
    viewer = Viewer{};
    int w = std::min(480, GetSystemMetrics(SM_CXSCREEN));
    int h = std::min(400, GetSystemMetrics(SM_CYSCREEN));
    HWND hwnd = CreateWindow(kClass, "Help", WS_OVERLAPPEDWINDOW, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                             (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, nullptr, nullptr);
    // The handle is stored before the buttons are made, so messages they cause reach the viewer's
    // own handling.
    viewer.hwnd = hwnd;
    if (hwnd) CreateButtons(hwnd);
    return hwnd != nullptr;
}

}  // namespace

View Current() {
    View v;
    if (!IsWindow(viewer.hwnd)) return v;
    v.hwnd = viewer.hwnd;
    // Either the message or the topic id is filled in, depending on whether a file is loaded.
    v.message = viewer.file ? "" : viewer.message;
    v.topic = viewer.file ? viewer.file->topics[viewer.topic].id : "";
    v.scroll = viewer.scroll;
    v.maxScroll = MaxScroll();
    v.focusedLink = viewer.focused;
    for (const Run& r : viewer.runs) v.right = std::max(v.right, r.x + r.width);
    // A link of several words is found by its first.
    for (const Run& r : viewer.runs)
        if (r.link == static_cast<int>(v.links.size())) v.links.push_back(View::Link{LinkRect(r), viewer.linkTopics[r.link]});
    return v;
}

}  // namespace user::help

// The viewer is a window of its own, not owned: it outlives a closed owner.
BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, DWORD) {
    using namespace user::help;
    // Quitting succeeds even when no viewer is open, and does not create one.
    if (command == HELP_QUIT) {
        if (IsWindow(viewer.hwnd)) DestroyWindow(viewer.hwnd);
        return TRUE;
    }
    if (!EnsureWindow()) return FALSE;
    viewer.file = helpFile ? Load(helpFile) : std::nullopt;
    // The remembered indexes belong to the previous file and would point at unrelated topics in
    // the new one.
    viewer.history.clear();
    viewer.topic = 0;
    viewer.scroll = 0;
    viewer.focused = -1;
    if (viewer.file) {
        // ShowTopic sets the title, lays out and redraws; the other branch has to do these steps
        // itself.
        ShowTopic(0, false);
    } else {
        viewer.message = kCannotOpen;
        SetWindowText(viewer.hwnd, "Help");
        Layout();
        Redraw();
    }
    ShowWindow(viewer.hwnd, SW_SHOWNORMAL);
    // The window is shown in both cases, with the message if loading failed; the result tells the
    // caller which it was.
    return viewer.file ? TRUE : FALSE;
}
