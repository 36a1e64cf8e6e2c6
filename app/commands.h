// The main window's commands: menus, accelerators, buttons and keys.
#pragma once

#include "platform/platform.h"
#include "resources/command_ids.h"

// The lParam of IDM_CANCEL that the minimize hook sends.
constexpr LPARAM kMinimizeMarker = static_cast<LPARAM>(SC_MINIMIZE);

// Returns false for ids the main window does not handle.
bool OnCommand(HWND hwnd, WPARAM id, LPARAM lParam);
void OnKeyDown(HWND hwnd, WPARAM vk);
