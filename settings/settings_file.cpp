// LoadSettings and the writers of the settings file, with every key's default.
#include "settings/settings_file.h"

#include <algorithm>
#include <iterator>

#include "common/not_saved.h"
#include "common/text_fields.h"
#include "exercises/modules.h"
#include "exercises/user_modules.h"
#include "platform/platform.h"
#include "resources/command_ids.h"
#include "schedule/schedule.h"

int16_t eHour = 2;
int16_t eMin = 0;
int16_t eSec = 0;
int16_t animate = 0;
int16_t normautostart = 0;
int16_t sound = 1;
int16_t IconText = IDM_ICONTEXT_COUNTDOWN;
int16_t start = 1;
int16_t scheduleMode = MODE_COUNTDOWN_NOW;
int16_t waitForFullscreen = 1;
int16_t awayMinutes = kAwayMinutesDefault;

char iniPath[kPathRoom] = "";
static const kv::StateReset reset(eHour, eMin, eSec, animate, normautostart, sound, IconText, start, scheduleMode,
                                  waitForFullscreen, awayMinutes, iniPath);

static int16_t ReadIntSetting(const char* key, int16_t def) {
    return static_cast<int16_t>(GetPrivateProfileInt(kSettingsSection, key, def, iniPath));
}

// A zero interval, or a whole number of days, would restart the countdown at
// once and never give a break: such an interval reads as the default.
static void ReadInterval() {
    eHour = ReadIntSetting("eHour", 2);
    eMin = ReadIntSetting("eMin", 0);
    eSec = ReadIntSetting("eSec", 0);
    if ((eHour * 3600L + eMin * 60L + eSec) % (24 * 3600L) == 0) {
        eHour = 2;
        eMin = 0;
        eSec = 0;
    }
}

bool LoadSettings() {
    ReadInterval();
    animate = ReadIntSetting("animate", 0);
    normautostart = ReadIntSetting("normautostart", 0);
    sound = ReadIntSetting("sound", 1);
    IconText = ReadIntSetting("IconText", IDM_ICONTEXT_COUNTDOWN);
    const bool autostartKept = UpdateAutostart();
    start = ReadIntSetting("start", 1);
    // Any other value would leave the window hidden, and no break could show it.
    if (start != 0) start = 1;
    scheduleMode = ReadIntSetting("time", MODE_COUNTDOWN_NOW);
    waitForFullscreen = ReadIntSetting("WaitForFullscreen", 1);
    awayMinutes = ReadIntSetting("AwayMinutes", kAwayMinutesDefault);
    LoadTimeList();
    LoadModuleCountdowns();
    if (ReadIntSetting("new", 1) != 0) {
        // Nothing to tell: a marker that did not land is written at the next load.
        BeginProfileUpdate();
        WriteIntSetting("new", 0);
        WritePrivateProfileString(kSettingsSection, "version", "1.1", iniPath);
        EndProfileUpdate();
    }
    return autostartKept;
}

// A token too long for timeText is taken cut, so that every later entry
// stays paired with its own "SeqList%d"; a token that is no time becomes
// the time it reads as, so the next break is always a time of day.
void LoadTimeList() {
    char text[250];
    GetPrivateProfileString(kSettingsSection, "TimeList", "08:30:00,16:30:00,10:30:00,14:30:00", text, sizeof text,
                            iniPath);
    breakCount = 0;
    const char* p = text;
    while (breakCount < kBreakCapacity &&
           NextToken(p, ",", breakList[breakCount].timeText, sizeof breakList[breakCount].timeText)) {
        NormalizeClockText(breakList[breakCount].timeText, sizeof breakList[breakCount].timeText);
        ++breakCount;
    }
    for (int16_t i = 0; i < breakCount; ++i) LoadSequence(i);
}

void LoadSequence(int16_t i) {
    char key[20];
    wsprintf(key, "SeqList%d", i);
    char def[kSequenceTextRoom];
    FormatSequence(def, sizeof def, kDefaultSequence, static_cast<int>(std::size(kDefaultSequence)));
    char text[52];
    GetPrivateProfileString(kSettingsSection, key, def, text, sizeof text, iniPath);
    BreakEntry& entry = breakList[i];
    entry.seqCount = 0;
    char token[52];
    const char* p = text;
    while (entry.seqCount < kSequenceRoom && NextToken(p, ",", token, sizeof token))
        entry.seq[entry.seqCount++] = DecimalValue(token);
}

void LoadCountdownsOf(int16_t m) {
    ModuleEntry& module = PlayedEntry(m);
    char def[kCountdownSlots * 8] = "";
    int length = 0;
    for (int16_t value : module.countdowns)
        length += wsprintfn(def + length, sizeof def - static_cast<size_t>(length), "%d,", value);
    char text[100];
    GetPrivateProfileString(kSettingsSection, ModuleSettingsKey(m).c_str(), def, text, sizeof text, iniPath);
    char token[100];
    const char* p = text;
    for (int j = 0; j < kCountdownSlots && NextToken(p, ",", token, sizeof token); ++j)
        module.countdowns[j] = DecimalValue(token);
}

// The modules of the user's own first, since their countdowns are stored
// under keys of their own.
void LoadModuleCountdowns() {
    FindUsersModules();
    for (int16_t m = 0; m < kModuleCount; ++m) LoadCountdownsOf(m);
}

// Written inside the Settings dialog's profile update, whose end tells a failure.
void SaveSequences() {
    for (int16_t i = 0; i < breakCount; ++i) {
        const BreakEntry& entry = breakList[i];
        char text[kSequenceTextRoom];
        FormatSequence(text, sizeof text, entry.seq, std::min<int>(entry.seqCount, kSequenceRoom));
        char key[20];
        wsprintf(key, "SeqList%d", i);
        WritePrivateProfileString(kSettingsSection, key, text, iniPath);
    }
}

void FormatSequence(char* text, size_t room, const int16_t* ids, int count) {
    text[0] = '\0';
    size_t length = 0;
    for (int j = 0; j < count && length < room; ++j)
        length += static_cast<size_t>(wsprintfn(text + length, room - length, j == 0 ? "%d" : ",%d", ids[j]));
}

bool WriteIntSetting(const char* key, int16_t value) {
    char text[8];
    wsprintf(text, "%d", value);
    return WritePrivateProfileString(kSettingsSection, key, text, iniPath) != FALSE;
}

void TellSettingsNotSaved(HWND owner) {
    // A system-wide install writes each user's copy in the user's folder.
    TellNotSaved(owner, "The settings", kv::ResolveProgramFile(iniPath, true));
}
