// The settings file beside the program, and the program's autostart entry.
#pragma once

#include <cstdint>

extern int16_t eHour;
extern int16_t eMin;
extern int16_t eSec;
extern int16_t animate;
extern int16_t normautostart;
extern int16_t sound;
extern int16_t IconText;  // 114 fixed time, 115 countdown
extern int16_t start;
extern int16_t scheduleMode;
extern int16_t waitForFullscreen;  // 1: a due break waits while another program is fullscreen

extern char iniPath[260];

constexpr const char* kSettingsSection = "Kestravoln";

// Writes the first-run marker on a first run. False when the autostart entry
// could not be brought in line with normautostart.
bool LoadSettings();
bool UpdateAutostart();
void LoadTimeList();
void LoadSequence(int16_t i);
void LoadModuleCountdowns();
void SaveSequences();
// False when the write failed (inside a profile update: when it cannot be held).
bool WriteIntSetting(const char* key, int16_t value);
