#include "app/file_beside_program.h"

#include "app/main_window.h"

void ReplaceFileName(char* dest, int n, const char* name) {
    int k = n;
    while (k >= 0 && dest[k] != '/') --k;
    // Without a directory the path must name no file rather than one in the
    // current directory.
    if (k < 0) {
        lstrcpy(dest, "?");
        return;
    }
    dest[k + 1] = '\0';
    lstrcat(dest, k + 13 >= kPathRoom ? "?" : name);
}

void FileBesideProgram(char* dest, const char* name) {
    int n = GetModuleFileName(hInst, dest, kPathRoom);
    if (n < 0) n = 0;
    if (n > kPathRoom - 1) n = kPathRoom - 1;
    dest[n] = '\0';
    ReplaceFileName(dest, n, name);
}
