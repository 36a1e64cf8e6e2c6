// The program's entry in the system profile's run line, added or removed as the
// setting asks.
#include <cstring>

#include "common/file_beside_program.h"
#include "common/text_fields.h"
#include "platform/platform.h"
#include "settings/settings_file.h"

// Room for the whole "run" line: writing back a cut line would drop the
// entries of other programs.
constexpr int kRunRoom = 4096;

static bool RemoveOwnEntries(const char* run) {
    char kept[kRunRoom] = "";
    char token[kRunRoom];
    int length = 0;
    const char* p = run;
    while (NextToken(p, ", ", token, sizeof token)) {
        if (std::strstr(token, "kestravo.exe") != nullptr) continue;
        length += wsprintfn(kept + length, sizeof kept - static_cast<size_t>(length), "%s,", token);
    }
    if (length > 0 && kept[length - 1] == ',') kept[length - 1] = '\0';
    return WriteProfileString("windows", "run", kept) != FALSE;
}

static bool AppendOwnEntry(const char* run, const char* self) {
    char text[kRunRoom + kPathRoom + 1];
    const int length = lstrlen(run);
    wsprintf(text, "%s%s%s", run, length > 0 && run[length - 1] != ',' ? "," : "", self);
    return WriteProfileString("windows", "run", text) != FALSE;
}

bool UpdateAutostart() {
    char run[kRunRoom];
    // A line that fills the buffer may have been cut: leave it as it is.
    if (GetProfileString("windows", "run", "", run, sizeof run) >= kRunRoom - 1) return true;
    char self[kPathRoom];
    FileBesideProgram(self, "kestravo.exe");
    if (std::strstr(run, self) != nullptr) {
        if (normautostart == 0) return RemoveOwnEntries(run);
    } else if (normautostart == 1) {
        return AppendOwnEntry(run, self);
    }
    return true;
}
