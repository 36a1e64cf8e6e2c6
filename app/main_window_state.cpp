/*
 * Defines the instance and main window handles, null until assigned.
 */
#include "app/main_window.h"

HINSTANCE hInst = nullptr;
HWND hwndMain = nullptr;
