// The help viewer: the index, links by mouse and keys, scrolling, Back and
// Contents, layout.
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "platform/gdi/surface.h"
#include "platform/user/help_file.h"
#include "platform/user/help_viewer.h"
#include "platform/windowing/desk.h"

namespace {

namespace fs = std::filesystem;

class Help : public Desk {
protected:
    void SetUp() override {
        Desk::SetUp();
        // The process id in the name keeps test programs that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("kv-help-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        owner = Top();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Small() {
        std::string long_topic = "@topic long A long topic\n";
        // The blank line after each makes it a paragraph of its own; eighty of them are taller
        // than the viewer, which the scrolling test needs.
        for (int i = 0; i < 80; ++i) long_topic += "Line " + std::to_string(i) + " of a topic that does not fit.\n\n";
        // The index yields three links in this order: start (0), long (1) and start again (2).
        // "Start" differs in case from the topic's id and still matches; "nowhere" has no topic
        // and adds no link.
        return Write("small.hlp",
                     "# a comment\n"
                     "@topic index Kestravoln Help\n"
                     "Start with [Getting started](Start) or read [the long one](long).\n"
                     "A [missing](nowhere) topic is plain text.\n\n"
                     "- [Keys](start)\n\n"
                     "@topic start Getting started\n"
                     "The program starts *minimized*.\n\n"
                     "  Home   first exercise\n"
                     "  End    last exercise\n\n" +
                         long_topic);
    }
    // Clicks the middle of the link's rectangle, so v must describe the page as it is shown now: a
    // rectangle from before a jump or a scroll may lie elsewhere.
    void ClickLink(const user::help::View& v, size_t i) {
        const RECT& r = v.links[i].rect;
        Click(v.hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        headless::RunFor(5);
    }
    fs::path dir;
    HWND owner = nullptr;
};

TEST_F(Help, OpensTheIndexAndFollowsLinksByClickAndByKeys) {
    EXPECT_TRUE(WinHelp(owner, Small().c_str(), HELP_INDEX, 0));
    headless::RunFor(5);
    user::help::View v = user::help::Current();
    ASSERT_NE(v.hwnd, nullptr);
    EXPECT_EQ(v.topic, "index");
    ASSERT_EQ(v.links.size(), 3u) << "the link to a missing topic is plain text";
    EXPECT_EQ(GetActiveWindow(), v.hwnd);

    ClickLink(v, 0);
    EXPECT_EQ(user::help::Current().topic, "start");
    Key(VK_BACK);
    headless::RunFor(5);
    EXPECT_EQ(user::help::Current().topic, "index");

    // Back on the index, the first Tab selects link 0 and the second link 1, so Return opens
    // "long".
    Key(VK_TAB);
    Key(VK_TAB);
    Key(VK_RETURN);
    headless::RunFor(5);
    EXPECT_EQ(user::help::Current().topic, "long");
}

TEST_F(Help, ScrollsByKeysWheelAndScrollBar) {
    WinHelp(owner, Small().c_str(), HELP_INDEX, 0);
    headless::RunFor(5);
    ClickLink(user::help::Current(), 1);
    user::help::View v = user::help::Current();
    ASSERT_EQ(v.topic, "long");
    ASSERT_GT(v.maxScroll, 0);
    Key(VK_END);
    headless::RunFor(5);
    EXPECT_EQ(user::help::Current().scroll, v.maxScroll);
    // Home and then Down leave the scroll position at exactly one line, which serves as the unit
    // for the checks below.
    Key(VK_HOME);
    Key(VK_DOWN);
    headless::RunFor(5);
    int line = user::help::Current().scroll;
    EXPECT_GT(line, 0);

    backend::Event wheel{};
    wheel.kind = backend::Event::Kind::Wheel;
    wheel.window = Id(v.hwnd);
    wheel.delta = -1;
    be->Inject(wheel);
    headless::RunFor(5);
    // One line from the Down key and three from the notch make four.
    EXPECT_EQ(user::help::Current().scroll, line * 4) << "a notch scrolls three lines";

    RECT c;
    GetClientRect(v.hwnd, &c);
    Click(v.hwnd, c.right - 4, c.bottom - 4);  // the scroll bar below its thumb
    headless::RunFor(5);
    EXPECT_GT(user::help::Current().scroll, line * 4);
}

// Back and Contents stand above the page, for the mouse and for Alt+B and
// Alt+O; Back is greyed while there is nothing to go back to.
TEST_F(Help, BackAndContentsButtonsWorkByMouseAndKeys) {
    WinHelp(owner, Small().c_str(), HELP_INDEX, 0);
    headless::RunFor(5);
    HWND hv = user::help::Current().hwnd;
    HWND back = GetDlgItem(hv, 1), contents = GetDlgItem(hv, 2);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(contents, nullptr);
    EXPECT_FALSE(IsWindowEnabled(back));
    // GetWindowRect answers in screen coordinates while Click takes a point of the viewer's own
    // surface, so the button's centre is converted first.
    const auto press = [&](HWND button) {
        RECT r;
        GetWindowRect(button, &r);
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(hv, &at);
        Click(hv, at.x, at.y);
        headless::RunFor(5);
    };
    ClickLink(user::help::Current(), 0);
    ASSERT_EQ(user::help::Current().topic, "start");
    EXPECT_TRUE(IsWindowEnabled(back));
    // Contents is a step in the history just as a link is: from "start" it leads to "index", and
    // Back then returns to "start".
    press(contents);
    EXPECT_EQ(user::help::Current().topic, "index");
    press(back);
    EXPECT_EQ(user::help::Current().topic, "start");
    EXPECT_EQ(GetFocus(), hv) << "the keys stay with the page";
    AltKey('o');
    headless::RunFor(5);
    EXPECT_EQ(user::help::Current().topic, "index");
    AltKey('b');
    headless::RunFor(5);
    EXPECT_EQ(user::help::Current().topic, "start");
}

// A link of several words has one unbroken line under it, and a table wider
// than the viewer is broken to fit.
TEST_F(Help, LinksAreUnderlinedWholeAndWideTablesFit) {
    // Two leading spaces make the line preformatted. The 30 x without a break and the text behind
    // them would carry it past the viewer's edge.
    std::string wide = "  Key    " + std::string(30, 'x') + " what it does, said at length to run past the edge\n";
    WinHelp(owner, Write("wide.hlp", "@topic index Title\nSee [a link of four words](index).\n\n" + wide).c_str(),
            HELP_INDEX, 0);
    headless::RunFor(5);
    user::help::View v = user::help::Current();
    ASSERT_EQ(v.links.size(), 1u);
    const RECT& first = v.links[0].rect;
    const headless::WindowState& s = Shown(v.hwnd);
    // The underline is looked for two pixels above the rectangle's bottom. x walks right until the
    // colour changes, so a gap between two words would stop it.
    int y = first.bottom - 2, x = first.left;
    while (x < s.presentedWidth && Pixel(s, x, y) == 0x008000) ++x;
    // The line must be longer than three times links[0].rect: were that 10 pixels wide, x would
    // have to pass first.left + 30. An underline that ends with the rectangle fails.
    EXPECT_GT(x - first.left, 3 * (first.right - first.left)) << "one line under all four words";
    RECT c;
    GetClientRect(v.hwnd, &c);
    EXPECT_LE(v.right, c.right - 16) << "left of the scroll bar";
}

TEST_F(Help, AMissingOrDamagedFileShowsTheViewersMessage) {
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end: 19 bytes of topic line, 4 of "Text" and 3 control bytes.
    std::string binary("@topic index Title\nText\0\1\2", 26);
    // Four ways to fail: no file, no topic, control bytes in the text, and an id with a '!'.
    // WinHelp returns false for each, yet a viewer opens to show the message.
    for (const std::string& path : {(dir / "absent.hlp").string(), Write("empty.hlp", "just text, no topic\n"),
                                    Write("binary.hlp", binary), Write("bad.hlp", "@topic bad!id Title\n")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(WinHelp(owner, path.c_str(), HELP_INDEX, 0));
        headless::RunFor(5);
        user::help::View v = user::help::Current();
        ASSERT_NE(v.hwnd, nullptr);
        EXPECT_EQ(v.message, "Cannot open the help file.");
        EXPECT_TRUE(v.links.empty());
    }
}

TEST_F(Help, QuitClosesTheViewerAndLeaksNothing) {
    // Counted after SetUp has made the owner window, so that its objects are in both counts and a
    // difference points to the viewer.
    int dcs = gdi::LiveObjects().dcs;
    int pens = gdi::LiveObjects().pens;
    WinHelp(owner, Small().c_str(), HELP_INDEX, 0);
    headless::RunFor(5);
    HWND v = user::help::Current().hwnd;
    ASSERT_TRUE(IsWindow(v));
    WinHelp(owner, nullptr, HELP_QUIT, 0);
    // No loop runs between HELP_QUIT and this check, so the window must be gone when WinHelp
    // returns.
    EXPECT_FALSE(IsWindow(v));
    EXPECT_EQ(user::help::Current().hwnd, nullptr);
    EXPECT_EQ(gdi::LiveObjects().dcs, dcs);
    EXPECT_EQ(gdi::LiveObjects().pens, pens);
}

// A FIFO would stop the whole program until someone wrote into it.
TEST(HelpFile, OnlyRegularFilesOfAFewMegabytesAreRead) {
    const fs::path dir = fs::temp_directory_path() / ("kv-helpfile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path fifo = dir / "fifo.hlp", big = dir / "big.hlp", good = dir / "good.hlp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(big) << "@topic index Big\n";
    // Grows the file to 4194305 bytes, one more than 4 MiB (4 << 20 is 4194304).
    fs::resize_file(big, (4 << 20) + 1);
    std::ofstream(good) << "@topic index Good\n";
    // Should the open block, a writer comes after a while: the test fails, but ends.
    std::atomic<bool> done{false};
    std::thread rescue([&] {
        // Waits at most 200 * 10 ms = 2 s, longer than the one second allowed below, so an open
        // that blocked shows up as a failure. Setting done cuts the wait short.
        for (int i = 0; i < 200 && !done; ++i) ::usleep(10 * 1000);
        // With O_NONBLOCK, opening a FIFO for writing fails while nobody reads it, so after a Load
        // that did not block there is nothing to close. If a reader is blocked, the open succeeds
        // and wakes it, and the close gives it end of file.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(user::help::Load(fifo.string()));
    done = true;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "the open waited for a writer";
    // Joined before the ASSERT below can leave the function: destroying a thread that is still
    // joinable terminates the program.
    rescue.join();
    EXPECT_FALSE(user::help::Load(big.string()));
    EXPECT_FALSE(user::help::Load(dir.string()));
    ASSERT_TRUE(user::help::Load(good.string()));
    EXPECT_EQ(user::help::Load(good.string())->topics[0].title, "Good");
    fs::remove_all(dir);
}

TEST(HelpFile, ParagraphsListsPreformattedBoldAndEscapes) {
    // CRLF counts as one line end, the id is folded to lower case, and "one" and "two" are joined
    // by a space. The bold word splits the first paragraph into three spans; the escaped bracket
    // and the unfinished link stay in the text as characters.
    auto f = user::help::Parse("@topic Index Title here\r\none\r\ntwo *bold* \\[x] [a](b\r\n\r\n- item\r\n\r\n  pre  x\r\n");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->topics.size(), 1u);
    const user::help::Topic& t = f->topics[0];
    EXPECT_EQ(t.id, "index");
    EXPECT_EQ(t.title, "Title here");
    ASSERT_EQ(t.paragraphs.size(), 3u);
    const auto& spans = t.paragraphs[0].spans;
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].text, "one two ");
    EXPECT_TRUE(spans[1].bold);
    EXPECT_EQ(spans[1].text, "bold");
    EXPECT_EQ(spans[2].text, " [x] [a](b");
    EXPECT_EQ(t.paragraphs[1].kind, user::help::Paragraph::Kind::Item);
    EXPECT_EQ(t.paragraphs[1].spans[0].text, "item");
    EXPECT_EQ(t.paragraphs[2].kind, user::help::Paragraph::Kind::Preformatted);
    // A preformatted line keeps its leading and inner spaces but not the carriage return.
    EXPECT_EQ(t.paragraphs[2].lines, std::vector<std::string>{"  pre  x"});

    // A line without a dash continues the item above it, so "two" takes in "goes on". The next
    // dash opens a new item even without a blank line between them.
    auto list = user::help::Parse("@topic index T\n- one\n- two\ngoes on\n- three\n");
    ASSERT_TRUE(list);
    std::vector<std::string> items;
    for (const auto& p : list->topics[0].paragraphs) {
        EXPECT_EQ(p.kind, user::help::Paragraph::Kind::Item);
        items.push_back(p.spans[0].text);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"one", "two goes on", "three"})) << "one item a line";
}

}  // namespace
