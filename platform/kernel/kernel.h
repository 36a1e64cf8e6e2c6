// Modules and resources, profiles, clock, program path, strings.
#pragma once

#include "platform/types.h"

// The program's entry point, called by the layer's main().
int WinMain(HINSTANCE inst, HINSTANCE prevInst, LPSTR cmdLine, int cmdShow);

// Modules. LoadLibrary returns a value below 32 on failure.
HINSTANCE LoadLibrary(LPCSTR fileName);
BOOL FreeLibrary(HINSTANCE inst);
int GetModuleFileName(HINSTANCE inst, LPSTR buf, int room);

// Resources. Names are matched without regard to case.
int LoadString(HINSTANCE inst, UINT id, LPSTR buf, int room);
HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name);
HICON LoadIcon(HINSTANCE inst, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name);
HACCEL LoadAccelerators(HINSTANCE inst, LPCSTR name);
HMENU LoadMenu(HINSTANCE inst, LPCSTR name);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);

// Profiles. The private profile is a named file; the system profile is a file
// in the user's configuration directory.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int room, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int room);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
// The private profile writes between these two calls are held in memory,
// where reads see them, and land together: the end replaces each file they
// changed once, so a crash leaves the file as it was before or after all of
// them. FALSE when a write between them failed or a file could not be
// replaced; the held writes of that file are then dropped, and it reads as it
// is on disk. The system profile is always written at once.
void BeginProfileUpdate();
BOOL EndProfileUpdate();

// Clock. The tick count runs steadily while the machine is up and stands
// still while it is suspended; the wall clock may be set forward or back at
// any time, and the local time follows the system's time zone as it is now.
DWORD GetTickCount();
void GetLocalTime(SYSTEMTIME* st);
// Milliseconds since 1970-01-01 00:00 UTC.
int64_t GetWallClockMs();
// The local time with its date at a wall-clock moment; returns the zone's
// offset from UTC then, in seconds east.
int32_t WallClockToLocalTime(int64_t ms, SYSTEMTIME* st);
// The first wall-clock moment after afterMs at which the local clock shows
// the time of day, on whole seconds. A time the change to summer time skips
// comes at the moment of the change; one the change back shows twice, at the
// first showing after afterMs.
int64_t NextLocalTimeOfDay(int64_t afterMs, int hour, int minute, int second);
// Milliseconds the machine has spent suspended since it started, wrapping as
// the tick count does.
DWORD GetSuspendedTime();

// Strings.
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
LPSTR lstrcat(LPSTR dst, LPCSTR src);
int lstrlen(LPCSTR s);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
// Formats into at most room bytes, always terminated; returns the length written.
int wsprintfn(LPSTR buf, size_t room, LPCSTR format, ...) __attribute__((format(printf, 3, 4)));
// wsprintf takes only arrays, so it always knows the room it may fill.
template <size_t N, class... Args>
int wsprintf(char (&buf)[N], LPCSTR format, Args... args) {
    // Callers pass literals; the check cannot see through the template.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return wsprintfn(buf, N, format, args...);
#pragma GCC diagnostic pop
}
