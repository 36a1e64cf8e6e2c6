// The dialogs' drop-down lists: filling them, choosing an item by its text and
// reading the chosen one back.
#pragma once

#include "platform/platform.h"

void ResetCombo(HWND dlg, int id);
void AddComboText(HWND dlg, int id, const char* text);
// The numbers from..to as two-digit texts, "00" first, in place of the list's items.
void AddNumbers(HWND dlg, int id, int from, int to);
// CB_ERR when no item begins with text.
LRESULT FindComboText(HWND dlg, int id, const char* text);
// CB_ERR leaves the list with nothing chosen.
void SelectComboItem(HWND dlg, int id, LRESULT item);
// Chooses the item that begins with value's two-digit text, or none.
void SelectNumber(HWND dlg, int id, int value);
// An item that does not exist reads as an empty text.
void ComboItemText(HWND dlg, int id, LRESULT item, char* text);
// False when nothing is chosen.
bool SelectedComboText(HWND dlg, int id, char* text);
