// The messages that say what the user asked to keep could not be written, and
// where.
#include "app/not_saved.h"

#include "settings/settings_file.h"

void TellNotSaved(HWND owner, const char* what, const std::string& path) {
    const std::string text = std::string(what) + " could not be saved in " + path + ".";
    MessageBox(owner, text.c_str(), "Kestravoln", MB_ICONEXCLAMATION);
}

void TellSettingsNotSaved(HWND owner) {
    // A system-wide install writes each user's copy in the user's folder.
    TellNotSaved(owner, "The settings", kv::ResolveProgramFile(iniPath, true));
}
