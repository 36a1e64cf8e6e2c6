// The message that says what the user asked to keep could not be written, and
// where.
#include "common/not_saved.h"

void TellNotSaved(HWND owner, const char* what, const std::string& path) {
    const std::string text = std::string(what) + " could not be saved in " + path + ".";
    MessageBox(owner, text.c_str(), "Kestravoln", MB_ICONEXCLAMATION);
}
