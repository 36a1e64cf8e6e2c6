// Message boxes: answered by Enter, Escape and clicks, placed over their owner
// or the screen.
#include "harness.h"

namespace {

class MessageBoxes : public DialogTest {
protected:
    // The box is active while it waits, so the active window is the box.
    HWND Box() { return GetActiveWindow(); }
};

struct BoxCase {
    UINT style;
    WPARAM key;
    int expected;
};

TEST_F(MessageBoxes, EnterAndEscapeAnswer) {
    // MB_ICONEXCLAMATION alone gives a box with just an OK button, where Escape has to answer IDOK
    // as well.
    const BoxCase cases[] = {
        {MB_ICONQUESTION | MB_OKCANCEL, VK_RETURN, IDOK},
        {MB_ICONQUESTION | MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_ICONEXCLAMATION, VK_RETURN, IDOK},
        {MB_ICONEXCLAMATION, VK_ESCAPE, IDOK},
    };
    for (const BoxCase& c : cases) {
        Then([&] {
            HWND box = Box();
            ASSERT_NE(box, owner);
            currentDialog = box;
            EXPECT_FALSE(IsWindowEnabled(owner));
            const headless::WindowState* s = be->Window(static_cast<backend::WindowId>(HandleValue(box)));
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->dialog);
            EXPECT_EQ(s->owner, static_cast<backend::WindowId>(HandleValue(owner)));
            EXPECT_EQ(s->title, "Kestravoln");
            EXPECT_EQ(GetDlgItem(box, IDCANCEL) != nullptr, (c.style & MB_OKCANCEL) != 0);
            Key(c.key);
        });
        EXPECT_EQ(MessageBox(owner, "Save keyboard activity report as file: /tmp/active01.txt", "Kestravoln", c.style),
                  c.expected);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
    }
}

TEST_F(MessageBoxes, WithoutOwnerItIsCentredOnTheScreenAndClickedShut) {
    Then([&] {
        currentDialog = Box();
        RECT r;
        GetWindowRect(currentDialog, &r);
        // SetUp installs a screen of 800 by 600. The tolerance of 1 covers the halving of odd
        // sizes.
        EXPECT_NEAR((r.left + r.right) / 2, 400, 1);
        EXPECT_NEAR((r.top + r.bottom) / 2, 300, 1);
        EXPECT_TRUE(IsWindowEnabled(owner)) << "it has no owner to disable";
        Click(GetDlgItem(currentDialog, IDCANCEL), 5, 5);
    });
    EXPECT_EQ(MessageBox(nullptr, "Time list size limit reached. Delete item(s) to continue.", "Kestravoln",
                         MB_OKCANCEL),
              IDCANCEL);
}

}  // namespace
