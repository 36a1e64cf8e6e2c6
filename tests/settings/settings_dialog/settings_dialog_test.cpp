// The Settings dialog: its defaults, the break-time list and its limits, the
// sets, OK and Cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "common/main_handles.h"
#include "exercises/configure_dialog.h"
#include "exercises/modules.h"
#include "resources/settings.h"
#include "schedule/schedule.h"
#include "settings/settings_dialog.h"
#include "settings/settings_file.h"
#include "platform/user/dialog.h"
#include "support/file_events.h"
#include "support/modal_script.h"
#include "support/program.h"

namespace {

namespace fs = std::filesystem;
using kvtest::ComboSelection;
using kvtest::ComboTexts;
using kvtest::ItemText;
using kvtest::ModalScript;
using Texts = std::vector<std::string>;

// The list box order, sorted by time of day and not by the text shown: 02:30:00 pm is 14:30 and so
// comes after 10:30:00 am.
const Texts kDefaultTimes{"08:30:00 am", "10:30:00 am", "02:30:00 pm", "04:30:00 pm"};

class SettingsDialog : public ::testing::Test {
protected:
    void TearDown() override {
        script.reset();
        program.reset();
    }

    // The program at 10:20:00 with the given settings file.
    void Start(const std::string& ini = "") {
        script.reset();
        program.reset();
        program = std::make_unique<kvtest::Program>(ini, 10, 20, 0);
        script = std::make_unique<ModalScript>(program->desk());
    }

    // Opens the dialog as the File menu does; returns once it has closed.
    void RunSettings() {
        // SendMessage does not return while the dialog is open, so a step that closes the dialog
        // has to be queued before this call.
        SendMessage(program->main(), WM_COMMAND, IDM_SETTINGS, 0);
        script->ExpectDone();
    }

    std::string Ini(const char* key) const { return program->Setting(key); }

    // The Settings dialog, checked to be the window in front.
    static HWND Dlg() {
        // A wrong title is recorded as a failure but the handle is still returned, so the step
        // goes on to its key press and can still close the dialog.
        HWND d = ModalScript::Top();
        EXPECT_EQ(ModalScript::Title(d), "Kestravoln Settings");
        return d;
    }

    // CB_FINDSTRING matches by prefix, which is exact enough for the two-digit items. CB_SETCURSEL
    // sends no CBN_SELCHANGE, so the dialog learns of the choice only when a later command reads
    // the box. A failed assertion leaves this helper only, not the calling test.
    static void Choose(HWND dlg, int id, const char* text) {
        const LRESULT item = SendDlgItemMessage(dlg, id, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(text));
        ASSERT_NE(item, CB_ERR) << text;
        SendDlgItemMessage(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
    static void ChooseTime(HWND dlg, const char* hour, const char* minute, const char* suffix) {
        Choose(dlg, SET_HOURS, hour);
        Choose(dlg, SET_MINUTES, minute);
        // With a 24-hour clock the suffix box is empty and any search in it would fail, so callers
        // pass null to skip it.
        if (suffix) Choose(dlg, SET_AMPM, suffix);
    }
    // A click in the time list, which notifies the dialog of the new selection.
    void PickTimeItem(HWND dlg, int item) {
        SendDlgItemMessage(dlg, SET_TIMELIST, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        HWND list = GetDlgItem(dlg, SET_TIMELIST);
        // The notification has to be sent by hand since CB_SETCURSEL gives none. It is packed the
        // 16-bit way: the control id in wParam, the list's handle in the low word of lParam and
        // the code in the high word.
        SendMessage(dlg, WM_COMMAND, SET_TIMELIST, MAKELPARAM(static_cast<WORD>(HandleValue(list)), CBN_SELCHANGE));
    }
    static Texts CheckedSets(HWND dlg) {
        Texts ids;
        // The ids are collected in rising order, so expected lists must be written that way too,
        // as in 107 before 108.
        for (int id = SET_FIRSTSET; id <= SET_LASTSET; ++id)
            if (IsDlgButtonChecked(dlg, id)) ids.push_back(std::to_string(id));
        return ids;
    }
    static bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }

    std::unique_ptr<kvtest::Program> program;
    std::unique_ptr<ModalScript> script;
};

// Without stored settings the dialog opens in countdown mode. The time list is already filled but
// stays disabled with its buttons, because only the specific times mode uses it.
TEST_F(SettingsDialog, OpensOnTheDefaultSettings) {
    Start();
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(modalOpen, 1);
        EXPECT_TRUE(IsDlgButtonChecked(d, SET_COUNTDOWNNOW));
        EXPECT_FALSE(IsDlgButtonChecked(d, SET_SPECIFIC));
        EXPECT_FALSE(IsDlgButtonChecked(d, SET_ONTHEHOUR));
        EXPECT_FALSE(IsDlgButtonChecked(d, SET_ANIMATE));
        EXPECT_FALSE(IsDlgButtonChecked(d, SET_AUTOSTART));
        EXPECT_TRUE(IsDlgButtonChecked(d, SET_STARTMIN));
        EXPECT_TRUE(IsDlgButtonChecked(d, SET_SOUND));
        Texts hours;
        // An interval may be shorter than an hour, so the hours run from 00 to 12, thirteen items.
        // Single digits are padded: 7 gives "07", 12 stays "12".
        for (int h = 0; h <= 12; ++h) hours.push_back(std::string(h < 10 ? "0" : "").append(std::to_string(h)));
        EXPECT_EQ(ComboTexts(d, SET_HOURS), hours);
        EXPECT_EQ(ComboSelection(d, SET_HOURS), "02");
        EXPECT_EQ(ComboTexts(d, SET_MINUTES).size(), 60u);
        EXPECT_EQ(ComboSelection(d, SET_MINUTES), "00");
        EXPECT_EQ(ComboTexts(d, SET_AMPM), (Texts{"am", "pm"}));
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST), kDefaultTimes);
        for (int id : {SET_TIMELIST, SET_ADD, SET_CHANGE, SET_DELETE, SET_AMPM}) EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_TRUE(Enabled(d, SET_MINUTES));
        EXPECT_TRUE(Enabled(d, SET_HOURS));
        EXPECT_EQ(CheckedSets(d), (Texts{"102"}));
        // Only set 102 is ticked, so the total equals the running time of set 2 in the table
        // below.
        EXPECT_EQ(ItemText(d, SET_TOTAL), "03:59 min.");
        const char* running[] = {"03:14 min.", "03:59 min.", "00:45 min.", "01:19 min.", "02:17 min.",
                                 "01:45 min.", "00:50 min.", "01:00 min.", "03:30 min.", "00:20 min."};
        // The label of set k has the id 210 + k, so set 1 is 211 and set 10 is 220, while running
        // counts from 0.
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(ItemText(d, 210 + k), running[k - 1]) << "set " << k;
        script->Key(VK_ESCAPE);
    });
    RunSettings();
    EXPECT_EQ(modalOpen, 0);
    EXPECT_EQ(Ini("TimeList"), "<none>") << "Cancel stores nothing";
    EXPECT_EQ(Ini("time"), "<none>");
}

// Covers the two hours where a 12-hour clock is irregular: 12 pm is hour 12 and 12 am is hour 0.
// It also shows that added times are sorted in and become the selected entry.
TEST_F(SettingsDialog, SpecificTimesAddNoonAndHalfPastMidnight) {
    Start();
    script->Then([&] { script->AltKey('y'); });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_TRUE(IsDlgButtonChecked(d, SET_SPECIFIC));
        EXPECT_FALSE(IsDlgButtonChecked(d, SET_COUNTDOWNNOW));
        // As a time of day the hour runs from 01 to 12, unlike the interval list, which starts at
        // 00. Switching modes therefore has to refill the box.
        EXPECT_EQ(ComboTexts(d, SET_HOURS).front(), "01");
        EXPECT_EQ(ComboTexts(d, SET_HOURS).back(), "12");
        for (int id : {SET_TIMELIST, SET_ADD, SET_CHANGE, SET_DELETE, SET_AMPM, SET_MINUTES})
            EXPECT_TRUE(Enabled(d, id)) << id;
        EXPECT_EQ(ComboSelection(d, SET_TIMELIST), "08:30:00 am");
        EXPECT_EQ(ComboSelection(d, SET_HOURS), "08");
        EXPECT_EQ(ComboSelection(d, SET_MINUTES), "30");
        EXPECT_EQ(ComboSelection(d, SET_AMPM), "am");
        ChooseTime(d, "12", "00", "pm");
        script->AltKey('a');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST),
                  (Texts{"08:30:00 am", "10:30:00 am", "12:00:00 pm", "02:30:00 pm", "04:30:00 pm"}));
        EXPECT_EQ(ComboSelection(d, SET_TIMELIST), "12:00:00 pm");
        // Noon sorts after 08:30 and 10:30, so it becomes entry 2, and dlgEntry follows the new
        // selection.
        EXPECT_EQ(dlgEntry, 2);
        EXPECT_STREQ(dlgList[2].timeText, "12:00:00");
        ChooseTime(d, "12", "30", "am");
        script->AltKey('a');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST).front(), "12:30:00 am");
        EXPECT_EQ(ComboSelection(d, SET_TIMELIST), "12:30:00 am");
        EXPECT_EQ(dlgEntry, 0);
        // The working copy holds 24-hour text: 12:30 am is kept as 00:30:00, which puts it ahead
        // of 08:30:00 and moves the other entries down one place.
        EXPECT_STREQ(dlgList[0].timeText, "00:30:00");
        EXPECT_EQ(ComboSelection(d, SET_HOURS), "12");
        EXPECT_EQ(ComboSelection(d, SET_AMPM), "am");
        script->AltKey('o');
    });
    RunSettings();
    // Times are stored in 24-hour form and sorted order, so 02:30:00 pm becomes 14:30:00. SeqList0
    // below then belongs to the added 00:30:00.
    EXPECT_EQ(Ini("TimeList"), "00:30:00,08:30:00,10:30:00,12:00:00,14:30:00,16:30:00");
    EXPECT_EQ(Ini("time"), "160");
    EXPECT_EQ(Ini("SeqList0"), "100,102,111");
    EXPECT_EQ(Ini("eHour"), "<none>") << "the interval is not stored in this mode";
    EXPECT_EQ(breakCount, 6);
    EXPECT_EQ(scheduleMode, MODE_SPECIFIC_TIMES);
    // The live schedule is recomputed on OK. At 10:20 the entries 00:30 and 08:30 have passed,
    // which leaves 10:30.
    EXPECT_STREQ(nextBreakText, "10:30:00");
}

// Walks one list through its limits: a full list refuses an addition, deleting makes room, and a
// time already listed is refused. Each refusal shows a message box and leaves dlgCount alone.
TEST_F(SettingsDialog, TheListHoldsTwentyThreeTimesAndNoDuplicates) {
    std::string times;
    // Builds 00:00:00 to 22:00:00, one per hour, which is exactly 23 entries, so the very next
    // addition is one too many.
    for (int h = 0; h < 23; ++h) times.append(h ? "," : "").append(h < 10 ? "0" : "").append(std::to_string(h)).append(":00:00");
    Start("[Kestravoln]\ntime=160\nTimeList=" + times + "\n");
    HWND box = nullptr;
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST).size(), 23u);
        ChooseTime(d, "11", "30", "pm");
        script->AltKey('a');
    });
    script->Then([&] {
        box = ModalScript::Top();
        EXPECT_EQ(ModalScript::Title(box), "Kestravoln") << "the size message";
        EXPECT_EQ(dlgCount, 23);
        script->Key(VK_RETURN);
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_FALSE(IsWindow(box));
        // Item 5 is 05:00:00, since the list starts at midnight. Once it is deleted the selection
        // falls back to item 4, 04:00:00.
        PickTimeItem(d, 5);
        script->AltKey('d');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(dlgCount, 22);
        EXPECT_EQ(ComboSelection(d, SET_TIMELIST), "04:00:00 am") << "the item before the deleted one";
        ChooseTime(d, "11", "30", "pm");
        script->AltKey('a');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(dlgCount, 23);
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST).back(), "11:30:00 pm");
        // Item 0 has no item before it, so this covers the other branch of the selection after a
        // delete.
        PickTimeItem(d, 0);
        script->AltKey('d');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(dlgCount, 22);
        EXPECT_EQ(ComboSelection(d, SET_TIMELIST), "01:00:00 am") << "deleting the first selects the new first";
        // 04:00:00 was only selected earlier, never deleted, so adding it again is a duplicate
        // although the list has room for one more.
        ChooseTime(d, "04", "00", "am");
        script->AltKey('a');
    });
    script->Then([&] {
        box = ModalScript::Top();
        EXPECT_EQ(ModalScript::Title(box), "Kestravoln") << "the duplicate message";
        EXPECT_EQ(dlgCount, 22);
        script->Key(VK_RETURN);
    });
    script->Then([&] {
        Dlg();
        EXPECT_EQ(dlgCount, 22);
        script->AltKey('o');
    });
    RunSettings();
    const std::string stored = Ini("TimeList");
    // Two times of 8 characters, each with its comma, make 18. The tail below is 8 + 1 + 8 = 17.
    EXPECT_EQ(stored.substr(0, 18), "01:00:00,02:00:00,");
    EXPECT_EQ(stored.substr(stored.size() - 17), "22:00:00,23:30:00");
    // The leading zero matters: 15:00:00 is still in the list, and a search for "5:00:00" would
    // find it.
    EXPECT_EQ(stored.find("05:00:00"), std::string::npos);
}

// SeqListN belongs to the time at position N of TimeList. Changing a time or its sets must touch
// the selected entry only and keep that pairing up to the stored file.
TEST_F(SettingsDialog, ChangeAndSetsKeepEachTimesSequence) {
    Start("[Kestravoln]\ntime=160\nTimeList=08:30:00,10:30:00\nSeqList0=100,104,111\nSeqList1=100,108,111\n");
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(CheckedSets(d), (Texts{"104"}));
        EXPECT_EQ(ItemText(d, SET_TOTAL), "01:19 min.");
        ChooseTime(d, "09", "00", "am");
        script->AltKey('g');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST), (Texts{"09:00:00 am", "10:30:00 am"}));
        EXPECT_EQ(ComboSelection(d, SET_TIMELIST), "09:00:00 am");
        EXPECT_EQ(CheckedSets(d), (Texts{"104"})) << "the changed time keeps its sequence";
        ChooseTime(d, "10", "30", "am");
        script->AltKey('g');  // to a time already listed: nothing happens
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST), (Texts{"09:00:00 am", "10:30:00 am"}));
        // Selecting another time must load that entry's sets into the check boxes. Entry 1 was
        // stored with 108, while entry 0 has 104.
        PickTimeItem(d, 1);
        EXPECT_EQ(CheckedSets(d), (Texts{"108"}));
        script->AltKey('h');  // Hands, for 10:30 only
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(CheckedSets(d), (Texts{"107", "108"}));
        // The total adds up the ticked sets: 00:50 for set 7 and 01:00 for set 8 give 01:50.
        EXPECT_EQ(ItemText(d, SET_TOTAL), "01:50 min.");
        script->AltKey('h');
        script->AltKey('b');  // both off: the shoulders stand in
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_TRUE(CheckedSets(d).empty());
        EXPECT_EQ(ItemText(d, SET_TOTAL), "00:00 min.");
        // The boxes and the total show nothing ticked, yet the working copy already holds 100,
        // 105, 111, so an entry is never left without an exercise between its first and last
        // module.
        EXPECT_EQ(dlgList[1].seqCount, 3);
        EXPECT_EQ(dlgList[1].seq[1], 105);
        PickTimeItem(d, 0);
        // Going back shows that the edits to 10:30 did not reach the sequence of 09:00.
        EXPECT_EQ(CheckedSets(d), (Texts{"104"}));
        script->AltKey('o');
    });
    RunSettings();
    EXPECT_EQ(Ini("TimeList"), "09:00:00,10:30:00");
    EXPECT_EQ(Ini("SeqList0"), "100,104,111");
    EXPECT_EQ(Ini("SeqList1"), "100,105,111");
}

// The layer names the user's folders after the program's own resources.
TEST_F(SettingsDialog, AutostartListsTheProgramInItsOwnConfigurationFolder) {
    Start();
    script->Then([&] {
        script->AltKey('k');
        script->AltKey('o');
    });
    RunSettings();
    EXPECT_EQ(Ini("normautostart"), "1");
    // Reads the file from disk instead of through the profile calls, so the folder and file name
    // are checked as well. A missing file gives an empty text, and the search below then fails.
    std::ifstream profile(program->dir() / "config" / "kestravoln" / "system.ini");
    std::string text((std::istreambuf_iterator<char>(profile)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("kestravo.exe"), std::string::npos) << text;
}

TEST_F(SettingsDialog, OkOnTheHourStoresTheIntervalAndStartupChecks) {
    // The odd 40 seconds show that OK in this mode resets them to 0. With 107 as the only set, one
    // press of its key unticks everything.
    Start("[Kestravoln]\neSec=40\nSeqList0=100,107,111\n");
    script->Then([&] { script->AltKey('r'); });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_TRUE(IsDlgButtonChecked(d, SET_ONTHEHOUR));
        // Breaks on the hour have no minutes to choose, so only the hour box stays in use, still
        // at the default of 2.
        EXPECT_FALSE(Enabled(d, SET_MINUTES));
        EXPECT_EQ(ComboSelection(d, SET_HOURS), "02");
        script->AltKey('h');  // Hands off: no set ticked
        script->AltKey('v');
        script->AltKey('n');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_TRUE(CheckedSets(d).empty());
        EXPECT_TRUE(IsDlgButtonChecked(d, SET_ANIMATE));
        EXPECT_FALSE(IsDlgButtonChecked(d, SET_SOUND));
        script->AltKey('o');
    });
    RunSettings();
    EXPECT_EQ(Ini("eHour"), "2");
    EXPECT_EQ(Ini("eMin"), "0");
    EXPECT_EQ(Ini("eSec"), "0");
    EXPECT_EQ(Ini("time"), "162");
    EXPECT_EQ(Ini("SeqList0"), "100,102,111") << "no set ticked in an interval mode";
    EXPECT_EQ(Ini("animate"), "1");
    EXPECT_EQ(Ini("sound"), "0");
    EXPECT_EQ(Ini("start"), "1");
    EXPECT_EQ(Ini("normautostart"), "0");
    EXPECT_EQ(Ini("TimeList"), "<none>");
    // 10:20 plus two hours, on the hour.
    EXPECT_STREQ(nextBreakText, "12:00:00");
}

// The hour list ends at 12, so 15 has no item and nothing is selected. OK must then keep the hours
// it was given and not store the missing selection as a number.
TEST_F(SettingsDialog, AnIntervalOutsideTheHourListKeepsItsHours) {
    Start("[Kestravoln]\neHour=15\neMin=20\n");
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboSelection(d, SET_HOURS), "");
        EXPECT_EQ(ComboSelection(d, SET_MINUTES), "20");
        script->AltKey('o');
    });
    RunSettings();
    EXPECT_EQ(Ini("eHour"), "15");
    EXPECT_EQ(Ini("eMin"), "20");
}

// Deletes one time and adds another in the dialog, then cancels. The changes must stay in the
// working copy: the file, breakList and currentEntry are all as before.
TEST_F(SettingsDialog, CancelKeepsTheFileAndTheNextBreak) {
    Start("[Kestravoln]\ntime=160\nTimeList=08:30:00,16:30:00\nSeqList1=100,110,111\n");
    // At noon 08:30 has passed, so the next break is entry 1, the very entry that the dialog then
    // deletes from its copy.
    program->desk().SetTimeOfDay(12, 0, 0);
    ComputeNextBreak();
    ASSERT_EQ(currentEntry, 1);
    script->Then([&] {
        HWND d = Dlg();
        PickTimeItem(d, 1);
        script->AltKey('d');
    });
    script->Then([&] {
        ChooseTime(Dlg(), "01", "00", "pm");
        script->AltKey('a');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST), (Texts{"08:30:00 am", "01:00:00 pm"}));
        script->AltKey('c');
    });
    RunSettings();
    EXPECT_EQ(Ini("TimeList"), "08:30:00,16:30:00");
    EXPECT_EQ(breakCount, 2);
    EXPECT_EQ(currentEntry, 1);
    // 110 came from SeqList1. Had the dialog's edits reached the live list, entry 1 would be the
    // added 13:00:00 instead.
    EXPECT_EQ(breakList[1].seq[1], 110);
}

TEST_F(SettingsDialog, TwentyFourHourClockShowsAndStoresTimesAsTheyAre) {
    Start("[Kestravoln]\ntime=160\nTimeList=16:30:00,08:30:00\n");
    // Set once the program is running and before the dialog opens, because the dialog chooses its
    // hour list and time format as it fills the controls.
    use24Hour = 1;
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST), (Texts{"08:30:00", "16:30:00"}));
        EXPECT_EQ(ComboTexts(d, SET_HOURS).front(), "00");
        EXPECT_EQ(ComboTexts(d, SET_HOURS).back(), "23");
        EXPECT_TRUE(ComboTexts(d, SET_AMPM).empty());
        EXPECT_FALSE(Enabled(d, SET_AMPM));
        EXPECT_EQ(ComboSelection(d, SET_HOURS), "08");
        for (const char* hour : {"12", "00", "23"}) {
            ChooseTime(d, hour, "15", nullptr);
            // SendMessage handles the command before it returns, so three additions and the check
            // of their result fit in one step, without key presses in between.
            SendMessage(d, WM_COMMAND, SET_ADD, 0);
        }
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST), (Texts{"00:15:00", "08:30:00", "12:15:00", "16:30:00", "23:15:00"}));
        EXPECT_EQ(ComboSelection(d, SET_TIMELIST), "23:15:00");
        EXPECT_EQ(ComboSelection(d, SET_HOURS), "23");
        // Item 2 is 12:15:00. Its replacement 13:45:00 still falls between 08:30:00 and 16:30:00,
        // so it keeps its position.
        PickTimeItem(d, 2);
        ChooseTime(d, "13", "45", nullptr);
        script->AltKey('g');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST), (Texts{"00:15:00", "08:30:00", "13:45:00", "16:30:00", "23:15:00"}));
        script->AltKey('o');
    });
    RunSettings();
    EXPECT_EQ(Ini("TimeList"), "00:15:00,08:30:00,13:45:00,16:30:00,23:15:00");
}

TEST_F(SettingsDialog, TheSystemsOwnSuffixesRoundTrip) {
    Start("[Kestravoln]\ntime=160\nTimeList=08:30:00,16:30:00\n");
    lstrcpy(morningText, "vorm");
    lstrcpy(afternoonText, "nach");
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST), (Texts{"08:30:00 vorm", "04:30:00 nach"}));
        // The box is sorted by text, so the afternoon suffix comes first here, the reverse of am
        // and pm. The dialog has to go by the text chosen, not by its position.
        EXPECT_EQ(ComboTexts(d, SET_AMPM), (Texts{"nach", "vorm"}));
        EXPECT_EQ(ComboSelection(d, SET_AMPM), "vorm");
        ChooseTime(d, "12", "00", "nach");
        script->AltKey('a');
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_EQ(ComboTexts(d, SET_TIMELIST), (Texts{"08:30:00 vorm", "12:00:00 nach", "04:30:00 nach"}));
        // 04:30 nach is 16:30:00, which is in the list already. The duplicate is only noticed if
        // the afternoon suffix is recognised and 12 hours are added.
        ChooseTime(d, "04", "30", "nach");
        script->AltKey('a');  // already listed
    });
    script->Then([&] {
        EXPECT_EQ(ModalScript::Title(ModalScript::Top()), "Kestravoln");
        script->Key(VK_RETURN);
    });
    script->Then([&] {
        EXPECT_EQ(dlgCount, 3);
        script->AltKey('o');
    });
    RunSettings();
    EXPECT_EQ(Ini("TimeList"), "08:30:00,12:00:00,16:30:00");
}

TEST_F(SettingsDialog, SetFiveConfiguresTheShoulders) {
    Start("[Kestravoln]\ntime=160\nSeqList0=100,105,111\n");
    script->Then([&] {
        HWND d = Dlg();
        // Adds a fifth time to the four defaults, so the working copy differs from the stored
        // list. A reload that overwrote it would bring dlgCount back to 4.
        ChooseTime(d, "01", "00", "pm");
        script->AltKey('a');
    });
    script->Then([&] {
        EXPECT_EQ(dlgCount, 5);
        script->AltKey('5');
    });
    script->Then([&] {
        HWND c = ModalScript::Top();
        EXPECT_EQ(ModalScript::Title(c), "Configure: shldrs.dll");
        EXPECT_EQ(configureModule, 5);
        SendDlgItemMessage(c, CFG_COMBO, CB_SETCURSEL, 30, 0);
        script->AltKey('h');  // Change All
        script->AltKey('o');
    });
    script->Then([&] {
        HWND d = Dlg();
        const int seconds = ModuleRunningTime(5);
        // Change All set the countdowns to 30 seconds, and ten of them count for this module: 300
        // seconds, shown as 05:00.
        EXPECT_EQ(seconds, 10 * 30);
        EXPECT_EQ(ItemText(d, 215), "05:00 min.");
        EXPECT_EQ(ItemText(d, SET_TOTAL), "05:00 min.");
        EXPECT_EQ(dlgCount, 5) << "the working copy survives the Configure dialog's reload";
        EXPECT_TRUE(IsDlgButtonChecked(d, SET_SPECIFIC));
        EXPECT_EQ(CheckedSets(d), (Texts{"105"}));
        script->AltKey('c');
    });
    RunSettings();
    EXPECT_EQ(Ini("TimeList"), "<none>");
    // The first countdown stays 0 and the following ones hold the new 30. Configure writes them on
    // its own OK, so cancelling Settings does not undo them.
    EXPECT_EQ(Ini("shldrs.dll").substr(0, 8), "0,30,30,") << "countdowns stored by Configure survive a Cancel";
}

// A kill during OK leaves the old settings or the new ones, never a part.
TEST_F(SettingsDialog, OkReplacesTheFileOnce) {
    Start("[Kestravoln]\nnew=0\n");
    // Watching begins after Start, so writes made while the program starts are not counted.
    kvtest::FileEvents events(program->dir());
    script->Then([&] {
        script->AltKey('t');  // Start countdown now
        script->AltKey('n');  // Sound off
        script->AltKey('o');
    });
    RunSettings();
    EXPECT_EQ(Ini("time"), "158");
    EXPECT_EQ(Ini("sound"), "0");
    EXPECT_EQ(Ini("eHour"), "2");
    // Several keys change in this OK, yet the file is replaced once, so all of them appear
    // together.
    EXPECT_EQ(events.Take("kestravo.ini").replaces, 1);
}

// What the user would lose is told, and the dialog stays as it was so that
// OK can be tried again.
TEST_F(SettingsDialog, ASaveThatFailsIsToldAndKeepsTheDialog) {
    Start("[Kestravoln]\nnew=0\n");
    const fs::path ini = program->dir() / "kestravo.ini";
    const fs::path config = program->dir() / "config";
    script->Then([&] {
        fs::remove(ini);
        // A directory now has the name of the settings file, and a file cannot be renamed over a
        // directory, so the save must fail.
        fs::create_directory(ini);  // the settings cannot be replaced
        script->AltKey('n');
        script->AltKey('o');
    });
    script->Then([&] {
        EXPECT_EQ(user::MessageBoxText(ModalScript::Top()),
                  "The settings could not be saved in " + ini.string() + ".");
        script->Key(VK_RETURN);
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_FALSE(IsDlgButtonChecked(d, SET_SOUND)) << "the dialog keeps its state";
        // Removes the directory so that the settings can be saved this time. fs::remove takes only
        // an empty directory and throws otherwise, so the failed save must have left nothing in
        // it.
        fs::remove(ini);
        fs::remove_all(config);
        // With a plain file in its place the configuration folder cannot be created, so now the
        // autostart entry is the part that fails.
        std::ofstream(config) << "a file where the configuration folder should be";
        script->AltKey('k');  // Auto-start
        script->AltKey('o');
    });
    script->Then([&] {
        EXPECT_EQ(user::MessageBoxText(ModalScript::Top()),
                  "The autostart entry could not be saved in " + (config / "autostart").string() + ".");
        script->Key(VK_RETURN);
    });
    script->Then([&] {
        HWND d = Dlg();
        EXPECT_TRUE(IsDlgButtonChecked(d, SET_AUTOSTART));
        EXPECT_EQ(Ini("sound"), "0") << "the settings themselves were saved";
        script->AltKey('c');
    });
    RunSettings();
}

// The message names what the user can choose in the mode they are in: on the
// hour the minutes are disabled, so hours alone count.
TEST_F(SettingsDialog, AZeroIntervalIsRefusedInTheWordsOfItsMode) {
    const struct {
        char radio;  // the mode's mnemonic
        const char* minutes;
        const char* message;
        const char* mend;  // the field and value that mend it
        int mendId;
    } cases[] = {
        {'t', "00", "The break interval cannot be zero. Choose at least one minute.", "01", SET_MINUTES},
        {'r', "00", "The break interval cannot be zero. Choose at least one hour.", "01", SET_HOURS},
        {'r', "30", "The break interval cannot be zero. Choose at least one hour.", "01", SET_HOURS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Start("[Kestravoln]\nnew=0\n");
        const std::string before = program->IniText();
        script->Then([&] { script->AltKey(c.radio); });
        script->Then([&] {
            HWND d = Dlg();
            Choose(d, SET_HOURS, "00");
            Choose(d, SET_MINUTES, c.minutes);
            script->AltKey('o');
        });
        script->Then([&] {
            EXPECT_EQ(user::MessageBoxText(ModalScript::Top()), c.message);
            script->Key(VK_RETURN);
        });
        script->Then([&] {
            HWND d = Dlg();
            EXPECT_EQ(ComboSelection(d, SET_HOURS), "00");
            Choose(d, c.mendId, c.mend);
            script->AltKey('o');
        });
        RunSettings();
        EXPECT_NE(program->IniText(), before);
        EXPECT_EQ(Ini("eHour"), c.mendId == SET_HOURS ? "1" : "0");
    }
}

}  // namespace
