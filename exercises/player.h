// The exercise player's state.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct PlayerState {
    int16_t seqPos;       // position in the sequence of currentEntry; -1 after a reset
    int16_t forward;      // direction of the next step: 1 forward, 0 backward
    int16_t manualStep;   // 1 while a player command's tick runs
    int16_t wrapped;      // 1 once the sequence went from its last exercise to its first
    int16_t paused;
    int16_t forcedTick;   // 1 makes the next tick step whatever the guard says
    int16_t frameCount;
    int16_t frame;        // 1..frameCount
    int16_t textId;       // 2 * frame - 1
    int16_t countdown;    // seconds left, or passes left in a loop
    int16_t loopStep;     // loop mark of the loop in progress, 0 outside a loop
    int16_t loopStart;    // opening frame of the loop in progress
    int16_t relaxLength;  // chooses between "Hold:" and "Relax:"
};

extern PlayerState player;

// Puts the player before the first exercise; the next (forced) tick starts it.
void ResetPlayer();
void AdvanceFrame(HWND hwnd);
// The handling of timer 1, whether the timer or a command sent it.
void PlayerTick(HWND hwnd);
// Commands 101 to 107 of the player buttons and keys.
void PlayerCommand(HWND hwnd, int16_t id);
// The picture, the instruction text and the status line of the frame shown.
void PaintPlayerFrame(HDC hdc);
void DrawPlayerButton(const DRAWITEMSTRUCT* item);
