// The settings file beside the program, and the program's autostart entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/file_beside_program.h"
#include "schedule/schedule.h"

extern int16_t eHour;
extern int16_t eMin;
extern int16_t eSec;
extern int16_t animate;
extern int16_t normautostart;
extern int16_t sound;
extern int16_t IconText;  // the checked Icon Text item: IDM_ICONTEXT_STATIC or IDM_ICONTEXT_COUNTDOWN
extern int16_t start;
extern int16_t scheduleMode;
extern int16_t waitForFullscreen;  // 1: a due break waits while another program is fullscreen
// The minutes without any input that count as a break; 0 (or less): none do.
extern int16_t awayMinutes;
constexpr int16_t kAwayMinutesDefault = 5;

extern char iniPath[kPathRoom];

constexpr const char* kSettingsSection = "Kestravoln";

// Reads every setting, and writes too: the system profile's run line when it
// disagrees with normautostart, and on a first run (no "new=0" yet) the
// first-run marker and the version into the settings file. False when the run
// line could not be brought in line with normautostart.
bool LoadSettings();
bool UpdateAutostart();
void LoadTimeList();
void LoadSequence(int16_t i);
void LoadModuleCountdowns();
// Module m's countdowns from the settings file, over those its entry holds.
void LoadCountdownsOf(int16_t m);
void SaveSequences();
// Room for the text of a whole sequence: "100,101,...".
constexpr int kSequenceTextRoom = kSequenceRoom * 7;
// The comma-separated text of a sequence, as SeqList keys hold it.
void FormatSequence(char* text, size_t room, const int16_t* ids, int count);
// False when the write failed (inside a profile update: when it cannot be held).
bool WriteIntSetting(const char* key, int16_t value);
// Tells over owner that the settings file was not written, named where the
// writes went.
void TellSettingsNotSaved(HWND owner);
