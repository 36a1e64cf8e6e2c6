// The Configure Exercises dialog: its rows, loops and frames, Default, Change
// All, Cancel, and what it stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "exercises/configure_dialog.h"
#include "exercises/modules.h"
#include "exercises/player.h"
#include "resources/settings.h"
#include "settings/settings_file.h"
#include "support/modal_script.h"
#include "support/program.h"

namespace {

using kvtest::ComboSelection;
using kvtest::ListTexts;
using kvtest::ModalScript;
using Texts = std::vector<std::string>;

constexpr int16_t kSlot = 3;  // the module slot the fixtures borrow

class ConfigureDialog : public ::testing::Test {
protected:
    void SetUp() override {
        program = std::make_unique<kvtest::Program>("", 10, 0, 0);
        for (const char* name : {"loops.dll", "longloop.dll", "hugeloop.dll"})
            std::filesystem::create_symlink(std::filesystem::path(KV_FIXTURE_DIR) / name, program->dir() / name);
        script = std::make_unique<ModalScript>(program->desk());
    }
    void TearDown() override {
        script.reset();
        program.reset();
    }

    // Opens the dialog for a slot, as the Settings dialog does; returns its result.
    int RunConfigure(int16_t module, const char* fileName = nullptr) {
        // Without a file name the slot keeps the module it already has.
        if (fileName) lstrcpy(ModuleTable[module].fileName, fileName);
        configureModule = module;
        // Gives 1 after OK and 0 after Escape. The check that follows makes sure no queued step
        // was left out.
        const int result = DialogBox(hInst, "Configure", program->main(), CONFIGUREDLGPROC);
        script->ExpectDone();
        return result;
    }

    std::string Ini(const char* key) const { return program->Setting(key); }

    static HWND Dlg() {
        HWND d = ModalScript::Top();
        EXPECT_EQ(ModalScript::Title(d).rfind("Configure: ", 0), 0u) << ModalScript::Title(d);
        return d;
    }
    // Setting a selection by message sends the parent no notification, so the helpers send
    // WM_COMMAND themselves, with the control's handle and the code packed into lParam.
    static void Notify(HWND dlg, int id, WORD code) {
        SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id),
                    MAKELPARAM(static_cast<WORD>(HandleValue(GetDlgItem(dlg, id))), code));
    }
    // A click on a row, and a choice in the drop-down list, as the controls report them.
    static void PickRow(HWND dlg, int row) {
        SendDlgItemMessage(dlg, CFG_LIST, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        Notify(dlg, CFG_LIST, LBN_SELCHANGE);
    }
    // The list runs from 00 to 60, so an item's index is also its value: 8 selects "08".
    static void PickValue(HWND dlg, int value) {
        SendDlgItemMessage(dlg, CFG_COMBO, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
        Notify(dlg, CFG_COMBO, CBN_SELCHANGE);
    }
    static LRESULT SelectedRow(HWND dlg) { return SendDlgItemMessage(dlg, CFG_LIST, LB_GETCURSEL, 0, 0); }

    std::unique_ptr<kvtest::Program> program;
    std::unique_ptr<ModalScript> script;
};

TEST_F(ConfigureDialog, LoopRowsFramesAndStore) {
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ModalScript::Title(d), "Configure: loops.dll");
        EXPECT_EQ(configureFrameCount, 6);
        EXPECT_EQ(ListTexts(d, CFG_LIST), (Texts{"15", "15", "15", "15"}));
        EXPECT_EQ(SendDlgItemMessage(d, CFG_COMBO, CB_GETCOUNT, 0, 0), 61);
        EXPECT_EQ(SelectedRow(d), 0);
        EXPECT_EQ(ComboSelection(d, CFG_COMBO), "15");
        EXPECT_EQ(player.frame, 1);
        // Frames 3 to 5 form a loop and share row 2, so six frames make four rows and row 3 is
        // frame 6.
        const int16_t frames[] = {1, 2, 3, 6};
        for (int16_t row = 0; row < 4; ++row) EXPECT_EQ(RowToFrame(row, 6), frames[row]) << "row " << row;
        EXPECT_EQ(RowToFrame(4, 6), 6) << "past the last row";
        EXPECT_EQ(RowToFrame(0, 0), 0);
        PickRow(d, 2);
        EXPECT_EQ(player.frame, 3) << "a loop row shows the loop's opening frame";
        PickValue(d, 8);
        EXPECT_EQ(ListTexts(d, CFG_LIST), (Texts{"15", "15", "08", "15"}));
        EXPECT_EQ(SelectedRow(d), 2);
        EXPECT_EQ(ModuleTable[kSlot].countdowns[3], 15) << "nothing is stored before OK";
        const int values[] = {10, 12, 3, 20};
        for (int row = 0; row < 4; ++row) {
            PickRow(d, row);
            PickValue(d, values[row]);
        }
        EXPECT_EQ(player.frame, 6);
        script->Click(GetDlgItem(d, IDOK));
    });
    EXPECT_EQ(RunConfigure(kSlot, "loops.dll"), 1);
    // Entry 0 stays 0. The loop row's value 3 is written to each of its frames 3, 4 and 5; the
    // others get 10, 12 and 20.
    EXPECT_EQ(Ini("loops.dll"), "0,10,12,3,3,3,20");
    const int16_t stored[] = {0, 10, 12, 3, 3, 3, 20};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(ModuleTable[kSlot].countdowns[k], stored[k]) << "entry " << k;
}

TEST_F(ConfigureDialog, DefaultChangeAllAndCancel) {
    ModuleTable[kSlot].countdowns[2] = 75;  // not in the drop-down list
    script->Then([&] {
        HWND d = Dlg();
        PickRow(d, 1);
        EXPECT_EQ(ComboSelection(d, CFG_COMBO), "") << "75 matches no item";
        // What a key at the end of one step did is checked at the start of the next: here the rows
        // are unchanged, 75 included.
        script->AltKey('h');  // Change All with nothing to apply
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ListTexts(d, CFG_LIST), (Texts{"15", "75", "15", "15"}));
        script->AltKey('d');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ListTexts(d, CFG_LIST), (Texts{"15", "45", "03", "20"}));
        EXPECT_EQ(SelectedRow(d), 0);
        // Default changes only the dialog's rows, here from 75 to 45; the table keeps its value
        // until OK.
        EXPECT_EQ(ModuleTable[kSlot].countdowns[2], 75);
        // No notification is sent, so the selected row does not change by itself; Change All takes
        // the 30 from the drop-down list.
        SendDlgItemMessage(d, CFG_COMBO, CB_SETCURSEL, 30, 0);
        script->AltKey('h');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ListTexts(d, CFG_LIST), (Texts{"30", "30", "30", "30"}));
        // Change All also clears the selection, so the value picked next has no row to go to.
        EXPECT_EQ(SelectedRow(d), LB_ERR);
        PickValue(d, 5);
        EXPECT_EQ(ListTexts(d, CFG_LIST), (Texts{"30", "30", "30", "30"})) << "no row is selected";
        script->Key(VK_ESCAPE);
    });
    // Escape discards the defaults, the 30s and everything else done in the dialog: no setting is
    // written and the table is as before.
    EXPECT_EQ(RunConfigure(kSlot, "loops.dll"), 0);
    EXPECT_EQ(Ini("loops.dll"), "<none>");
    EXPECT_EQ(ModuleTable[kSlot].countdowns[1], 15);
    EXPECT_EQ(ModuleTable[kSlot].countdowns[2], 75);
}

TEST_F(ConfigureDialog, CaptionNamesTheModuleAlsoWhenItIsMissing) {
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ModalScript::Title(d), "Configure: neck.dll");
        EXPECT_EQ(ListTexts(d, CFG_LIST), (Texts{"15", "15", "15", "02", "02"}));
        script->Key(VK_ESCAPE);
    });
    RunConfigure(4);
    // Taken after the first dialog, so the one beep expected below belongs to the missing module.
    const int beeps = program->desk().beeps;
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ModalScript::Title(d), "Configure: nosuch.dll");
        EXPECT_EQ(configureFrameCount, 8) << "relax.dll's frames stand in";
        EXPECT_EQ(program->desk().beeps, beeps + 1);
        script->AltKey('o');
    });
    RunConfigure(kSlot, "nosuch.dll");
    EXPECT_EQ(Ini("nosuch.dll").substr(0, 5), "0,15,") << "stored under the configured module's name";
}

TEST_F(ConfigureDialog, LoopsReachingPastTheLastFrameStayInTheTable) {
    // The last row is a loop reaching past the end. In hugeloop.dll row 1 opens at frame 2 and
    // covers frames 2 and 3, so two rows store three values after the leading 0 and nothing
    // beyond.
    const struct {
        const char* fileName;
        int16_t frames;
        size_t rows;
        const char* stored;
    } cases[] = {
        {"longloop.dll", 29, 28, "0,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7"},
        {"hugeloop.dll", 3, 2, "0,7,7,7"},
    };
    for (const auto& c : cases) {
        ModuleTable[kSlot].countdowns[kCountdownSlots - 1] = 99;
        script->Then([&] {
            HWND d = Dlg();
            EXPECT_EQ(configureFrameCount, c.frames);
            EXPECT_EQ(ListTexts(d, CFG_LIST).size(), c.rows);
            EXPECT_EQ(RowToFrame(static_cast<int16_t>(c.rows - 1), c.frames), c.rows == 28 ? 28 : 2);
            // A row past the last one gives the last frame.
            EXPECT_EQ(RowToFrame(static_cast<int16_t>(c.rows), c.frames), c.frames);
            SendDlgItemMessage(d, CFG_COMBO, CB_SETCURSEL, 7, 0);
            // Change All fills every row with 7 before OK stores them.
            script->AltKey('h');
            script->AltKey('o');
        });
        RunConfigure(kSlot, c.fileName);
        EXPECT_EQ(Ini(c.fileName), c.stored) << c.fileName;
    }
}

}  // namespace
