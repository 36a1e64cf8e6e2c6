// The paths of the settings and help files beside the executable.
#include "common/file_beside_program.h"

#include "common/main_handles.h"

bool ReplaceFileName(char* dest, int n, const char* name) {
    int k = n;
    while (k >= 0 && dest[k] != '/') --k;
    // Without a directory the path must name no file rather than one in the
    // current directory.
    if (k < 0) {
        lstrcpy(dest, "?");
        return false;
    }
    dest[k + 1] = '\0';
    const bool fits = k + 13 < kPathRoom;
    lstrcat(dest, fits ? name : "?");
    return fits;
}

bool FileBesideProgram(char* dest, const char* name) {
    int n = GetModuleFileName(hInst, dest, kPathRoom);
    if (n < 0) n = 0;
    // A path that filled the room may have been cut: its folder is not ours.
    const bool whole = n < kPathRoom - 1;
    if (!whole) n = kPathRoom - 1;
    dest[n] = '\0';
    return ReplaceFileName(dest, n, whole ? name : "?") && whole;
}
