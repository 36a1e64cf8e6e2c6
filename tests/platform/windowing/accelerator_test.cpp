// Accelerator keys from a script, and the cases that translate nothing.
#include "platform/user/accelerators.h"
#include "platform/windowing/desk.h"

namespace {

class Accelerators : public Desk {
protected:
    void SetUp() override {
        // Must come first: it installs the backend and registers the class that Top() uses.
        Desk::SetUp();
        HMENU bar = CreateMenu(), file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 116, "&Dactyleon...");
        AppendMenu(bar, MF_POPUP, HandleValue(file), "&File");
        AppendMenu(bar, MF_STRING, 108, "&Snooze");
        AppendMenu(bar, MF_STRING, 109, "&Cancel");
        AppendMenu(bar, MF_STRING | MF_HELP, 2, "\b&Help");
        hwnd = Top(bar);
        // Alt+C and Alt+H stand both here and as mnemonics in the bar, with different ids: 501
        // against 109 for C, 104 against 2 for H. The id received thus tells which route the key
        // took.
        const res::Accelerator table[] = {
            {FALT, '>', 105},  {FALT, '<', 103},         {FALT, 'c', 501},
            {FALT, 'h', 104},  {FVIRTKEY, VK_F12, 777},  {0, 'z', 900},
        };
        accel = user::CreateAcceleratorTable(table);
    }
    void Run() {
        // A nonzero result means that the table took the message; the lambda reports this to
        // RunFor as true.
        headless::RunFor(50, [this](MSG& m) { return TranslateAccelerator(hwnd, accel, &m) != 0; });
    }
    HWND hwnd = nullptr;
    HACCEL accel = nullptr;
};

struct AccelCase {
    const char* name;
    std::function<void(Accelerators&)> keys;
    std::vector<WPARAM> commands;
    // Whether WM_INITMENU is expected: a mnemonic goes through the menu and causes it, an
    // accelerator does not.
    bool menuOpened;
};

class AcceleratorKeys : public Accelerators, public ::testing::WithParamInterface<AccelCase> {};

TEST_P(AcceleratorKeys, Script) {
    GetParam().keys(*this);
    Run();
    EXPECT_EQ(Commands(), GetParam().commands);
    EXPECT_EQ(!Of(WM_INITMENU).empty(), GetParam().menuOpened);
    for (const Seen& s : Of(WM_COMMAND)) EXPECT_EQ(s.lParam, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcceleratorKeys,
    ::testing::Values(
        AccelCase{"AltCIsTheAcceleratorNotTheCancelMnemonic", [](Accelerators& t) { t.AltKey('c'); }, {501}, false},
        AccelCase{"AltHIsTheAcceleratorNotTheHelpMnemonic", [](Accelerators& t) { t.AltKey('h'); }, {104}, false},
        AccelCase{"AltSWithoutAnAcceleratorIsTheMnemonic", [](Accelerators& t) { t.AltKey('s'); }, {108}, true},
        AccelCase{"AltLessThanAsTypedWithShift",
                  [](Accelerators& t) {
                      // Spelled out because AltKey would pass '<' as the virtual key too, and
                      // without Shift.
                      t.Alt(true);
                      t.Key(VK_OEM_COMMA, '<', true, true);
                      t.Alt(false);
                  },
                  {103}, false},
        AccelCase{"AltUpperCaseCIsNotTheLowerCaseEntry",
                  [](Accelerators& t) {
                      t.Alt(true);
                      // Character entries are matched with their case, so 'C' misses the entry for
                      // 'c' (501). The mnemonic ignores case and gives 109.
                      t.Key('C', 'C', true, true);
                      t.Alt(false);
                  },
                  {109}, true},
        AccelCase{"ACharacterEntryWithoutAltWantsNoAlt", [](Accelerators& t) { t.Key('Z', 'z'); }, {900}, false},
        AccelCase{"AltWithACharacterEntryWithoutAltIsNoMatch", [](Accelerators& t) { t.AltKey('z'); }, {}, false},
        AccelCase{"VirtualKeyEntry", [](Accelerators& t) { t.Key(VK_F12); }, {777}, false},
        AccelCase{"AcceleratorAfterAltKeepsTheBarClosed",
                  [](Accelerators& t) {
                      // The release of Alt follows the accelerator. Had it activated the bar,
                      // Return would act on an item there and upset the expected single 501.
                      t.AltKey('c');
                      t.Key(VK_RETURN);
                  },
                  {501}, false}),
    [](const ::testing::TestParamInfo<AccelCase>& i) { return std::string(i.param.name); });

TEST_F(Accelerators, DisabledWindowOrStaleTableTranslatesNothing) {
    // Bit 29 of lParam is set while Alt is held, as it would be for a typed Alt+C.
    MSG m{hwnd, WM_SYSCHAR, 'c', static_cast<LPARAM>(1u << 29), 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(hwnd, HandleFromValue<HACCEL>(999), &m), 0);
    EnableWindow(hwnd, FALSE);
    EXPECT_EQ(TranslateAccelerator(hwnd, accel, &m), 0);
    EnableWindow(hwnd, TRUE);
    EXPECT_EQ(TranslateAccelerator(hwnd, accel, &m), 1);
    // No loop ran in this test, so 501 was delivered within the TranslateAccelerator call.
    EXPECT_EQ(Commands(), std::vector<WPARAM>{501});
}

}  // namespace
