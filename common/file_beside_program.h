// Paths of files that live in the executable's directory.
#pragma once

#include <climits>

// Room for any path the system allows.
constexpr int kPathRoom = PATH_MAX;

// dest (kPathRoom bytes) = the executable's directory followed by name;
// false when that does not fit (dest then names no file).
bool FileBesideProgram(char* dest, const char* name);

// Cuts the path in dest (n characters) after its last "/" and appends name,
// or "?" when the directory leaves no room for a name of 12 characters;
// false then.
bool ReplaceFileName(char* dest, int n, const char* name);
