// The controls' messages: class names, finding and sorting strings, inserting
// and deleting items.
#include <string>

#include "harness.h"

namespace {

// Controls made by CreateWindow on a plain parent that records notifications.
std::vector<Command> notes;
LRESULT ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The control's id fills wParam and the notification code is the high word of lParam, unlike
    // Win32, which packs both into wParam.
    if (m == WM_COMMAND) notes.push_back({static_cast<int>(w), HIWORD(static_cast<uintptr_t>(l))});
    return DefWindowProc(h, m, w, l);
}

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Install(640, 480);
        notes.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "Parent";
        // The class must be registered before CreateWindow can find it by name.
        RegisterClass(&wc);
        parent = CreateWindow("Parent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    }
    // The id travels in the menu parameter, as a child window has no menu. An unknown class name
    // gives null, which a test relies on.
    HWND Make(const char* cls, LONG style, int id = 7) {
        return CreateWindow(cls, "x", WS_CHILD | WS_VISIBLE | style, 10, 10, 100, 100, parent,
                            HandleFromValue<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
    static void Add(HWND h, UINT msg, std::initializer_list<const char*> items) {
        for (const char* s : items) SendMessage(h, msg, 0, reinterpret_cast<LPARAM>(s));
    }
    // A start of -1 survives the cast as a WPARAM with all bits set and means searching from the
    // first item.
    static LRESULT Find(HWND h, UINT msg, int start, const char* text) {
        return SendMessage(h, msg, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
    }
    HWND parent = nullptr;
};

TEST_F(Controls, ClassNamesIgnoreCaseAndUnknownOnesFail) {
    EXPECT_NE(Make("BUTTON", 0), nullptr);
    EXPECT_NE(Make("ListBox", 0), nullptr);
    EXPECT_EQ(Make("slider", 0), nullptr);
}

struct FindCase {
    const char* text;
    int start;
    LRESULT expected;
};

TEST_F(Controls, ComboFindStringBeginsAfterTheStartAndWrapsAround) {
    HWND combo = Make("combobox", CBS_DROPDOWNLIST);
    Add(combo, CB_ADDSTRING, {"00", "01", "10", "15", "am", "pm"});
    // Matching is by prefix and ignores case. "0" after 0 finds "01" at 1; "0" after 1 passes the
    // other items and wraps to 0. "15" after 3 goes all the way round and finds itself. An empty
    // text fits any item, so after 2 it gives 3, and a start of 99, past the end, searches from
    // the first item.
    const FindCase cases[] = {
        {"0", -1, 0},  {"0", 0, 1},     {"0", 1, 0},  {"1", 0, 2},   {"15", 0, 3},
        {"15", 3, 3},  {"PM", 0, 5},    {"A", 4, 4},  {"61", 0, CB_ERR}, {"", 2, 3},
        {"0", 99, 0},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(Find(combo, CB_FINDSTRING, c.start, c.text), c.expected) << c.text << " from " << c.start;
    EXPECT_EQ(Find(Make("combobox", CBS_DROPDOWNLIST, 8), CB_FINDSTRING, 0, "a"), CB_ERR) << "empty list";
}

TEST_F(Controls, SortedListsSortIgnoringCaseAndInsertWhereTold) {
    HWND combo = Make("combobox", CBS_DROPDOWNLIST | CBS_SORT);
    // Sorted without regard to case this is AM, b, pm. By character code it would be the same
    // order, but "b" and "pm" would also follow any capital.
    Add(combo, CB_ADDSTRING, {"pm", "AM", "b"});
    char buf[8];
    SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "AM");
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")), 0) << "insert does not sort";
    // Item 0 is now "zz", so the length is 2 and the old items have moved down by one.
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 0, 0), 2);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 4);
    // 9 is past the four items: the call fails and nothing is selected.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(Controls, ListInsertAndDeleteKeepTheSelectionOnItsItem) {
    HWND list = Make("listbox", LBS_NOTIFY);
    Add(list, LB_ADDSTRING, {"a", "b", "c", "d"});
    // Selects "c" at 2. The inserts and deletes below move that index.
    SendMessage(list, LB_SETCURSEL, 2, 0);
    auto insert = [&](int at, const char* s) {
        return SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(s));
    };
    EXPECT_EQ(insert(0, "x"), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3) << "still on c";
    // -1 appends: the list is now x a b c d end. An index past the end, as in the next call, is
    // refused and changes nothing.
    EXPECT_EQ(insert(-1, "end"), 5);
    EXPECT_EQ(insert(9, "far"), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    // Replacing the selected row: delete, insert at its place, select it again.
    SendMessage(list, LB_DELETESTRING, 3, 0);
    // Deleting the selected row leaves no selection; it does not pass to a neighbour.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(insert(3, "C"), 3);
    SendMessage(list, LB_SETCURSEL, 3, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    char buf[8];
    // The result is the length without the terminator.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buf)), 1);
    EXPECT_STREQ(buf, "C");
    SendMessage(list, LB_DELETESTRING, 0, 0);
    // Removing "x" above the selection moves "C" from 3 to 2.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // -1 clears the selection, and LB_ERR is the normal answer to that.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(Find(list, LB_FINDSTRING, -1, "E"), 4) << "a b C d end";
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(notes.empty()) << "the program's own changes notify nothing";
}

}  // namespace
