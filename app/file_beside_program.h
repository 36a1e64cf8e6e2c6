// Paths of files that live in the executable's directory.
#pragma once

constexpr int kPathRoom = 260;

// dest (kPathRoom bytes) = the executable's directory followed by name.
void FileBesideProgram(char* dest, const char* name);

// Cuts the path in dest (n characters) after its last "/" and appends name,
// or "?" when the directory leaves no room for a name of 12 characters.
void ReplaceFileName(char* dest, int n, const char* name);
