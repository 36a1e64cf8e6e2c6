// The main window's commands: menus, accelerators, buttons and keys.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr WPARAM IDM_SYSSETTINGS = 1;
constexpr WPARAM IDM_HELP = 2;
constexpr WPARAM IDM_ABOUT = 3;
constexpr WPARAM IDM_TOSTART = 101;
constexpr WPARAM IDM_PREVEXERCISE = 102;
constexpr WPARAM IDM_STEPBACK = 103;
constexpr WPARAM IDM_PAUSE = 104;
constexpr WPARAM IDM_STEPFORWARD = 105;
constexpr WPARAM IDM_NEXTEXERCISE = 106;
constexpr WPARAM IDM_TOEND = 107;
constexpr WPARAM IDM_SNOOZE = 108;
constexpr WPARAM IDM_CANCEL = 109;
constexpr WPARAM IDM_SETTINGS = 110;
constexpr WPARAM IDM_EXIT = 111;
constexpr WPARAM IDM_RESET = 112;
constexpr WPARAM IDM_ERGONOMICS = 113;
constexpr WPARAM IDM_ICONTEXT_STATIC = 114;
constexpr WPARAM IDM_ICONTEXT_COUNTDOWN = 115;
constexpr WPARAM IDM_ACTIVITY = 116;
// The status item's menu and the notices.
constexpr WPARAM IDM_OPENORMINIMIZE = 117;
constexpr WPARAM IDM_WAITFULLSCREEN = 118;
constexpr WPARAM IDM_SKIP = 119;
constexpr WPARAM IDM_STARTNOW = 120;
// Posted: tells what keeps a module of the user's own from playing, outside
// any player tick.
constexpr WPARAM IDM_MODULEPROBLEM = 121;
constexpr WPARAM IDM_AWAYBREAK = 122;

// The lParam of IDM_CANCEL that the minimize hook sends.
constexpr LPARAM kMinimizeMarker = static_cast<LPARAM>(SC_MINIMIZE);

// 1 while a dialog opened by a command is open: the player stands still.
extern int16_t modalOpen;

// Returns false for ids the main window does not handle.
bool OnCommand(HWND hwnd, WPARAM id, LPARAM lParam);
void OnKeyDown(HWND hwnd, WPARAM vk);
