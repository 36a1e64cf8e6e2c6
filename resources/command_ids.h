// The main window's command ids: its menus and accelerators, the player
// buttons, the status item's menu and the notices. The resource script and the
// code both read them here.
#pragma once

#define IDM_SYSSETTINGS 1
#define IDM_HELP 2
#define IDM_ABOUT 3
#define IDM_TOSTART 101
#define IDM_PREVEXERCISE 102
#define IDM_STEPBACK 103
#define IDM_PAUSE 104
#define IDM_STEPFORWARD 105
#define IDM_NEXTEXERCISE 106
#define IDM_TOEND 107
#define IDM_SNOOZE 108
#define IDM_CANCEL 109
#define IDM_SETTINGS 110
#define IDM_EXIT 111
#define IDM_RESET 112
#define IDM_ERGONOMICS 113
#define IDM_ICONTEXT_STATIC 114
#define IDM_ICONTEXT_COUNTDOWN 115
#define IDM_ACTIVITY 116

// The status item's menu and the notices.
#define IDM_OPENORMINIMIZE 117
#define IDM_WAITFULLSCREEN 118
#define IDM_SKIP 119
#define IDM_STARTNOW 120

// Posted: tells what keeps a module of the user's own from playing, outside
// any player tick.
#define IDM_MODULEPROBLEM 121
#define IDM_AWAYBREAK 122
