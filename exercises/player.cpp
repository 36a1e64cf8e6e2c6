// The exercise player: frames and countdowns on timer 1, the seven picture
// buttons and the keys, and its painting.
#include "exercises/player.h"

#include <iterator>

#include "common/main_handles.h"
#include "exercises/modules.h"
#include "resources/command_ids.h"
#include "schedule/schedule.h"
#include "settings/settings_file.h"
#include "ui/draw3d.h"

PlayerState player{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// A chain of loop frames whose time is 0 steps forward from inside the tick
// that reached it; beyond this depth the player waits a second instead, so a
// module of nothing but such frames cannot recurse without end.
constexpr int kMaxZeroTimeChain = 32;
static int zeroTimeChain = 0;
static const kv::StateReset reset(player, zeroTimeChain);

// The sequence the player walks: the current entry's, or the program's
// default when the entry is out of range or empty (a hand-edited file).
static const int16_t* SequenceIds(int16_t* count) {
    if (currentEntry >= 0 && currentEntry < breakCount && breakList[currentEntry].seqCount > 0) {
        int16_t n = breakList[currentEntry].seqCount;
        *count = n > kSequenceRoom ? kSequenceRoom : n;
        return breakList[currentEntry].seq;
    }
    *count = static_cast<int16_t>(std::size(kDefaultSequence));
    return kDefaultSequence;
}

static int16_t SequenceCount() {
    int16_t n;
    SequenceIds(&n);
    return n;
}

// The id at a sequence position; a position past the end reads as the last.
static int16_t IdAt(int16_t pos) {
    int16_t n;
    const int16_t* ids = SequenceIds(&n);
    if (pos < 0) pos = 0;
    if (pos >= n) pos = static_cast<int16_t>(n - 1);
    return ids[pos];
}

// The module index at a position; an id outside 100..111 plays the
// relaxation module, like a module that cannot be loaded.
static int16_t ModuleAt(int16_t pos) {
    int16_t index = static_cast<int16_t>(IdAt(pos) - kSequenceBegin);
    return (index >= 0 && index < kModuleCount) ? index : 1;
}

static bool IsRelaxation() { return player.seqPos >= 0 && IdAt(player.seqPos) == 101; }

void ResetPlayer() {
    player.seqPos = -1;
    player.forward = 1;
    player.countdown = 0;
    player.frame = 0;
    player.wrapped = 0;
}

static void ArmPlayerTimer(HWND hwnd, UINT period) { StartTimerOrWarn(hwnd, IDT_PLAYER, period); }

static void TakeLoopFrame() {
    if (player.loopStep == 0) player.countdown = StepParameters.stepRepeat > 0 ? StepParameters.stepRepeat : 0;
    player.loopStep = StepParameters.stepLoop;
    player.loopStart = StepParameters.stepLoop < 0 ? static_cast<int16_t>(player.frame + StepParameters.stepLoop) : player.frame;
    if (player.loopStart < 1) player.loopStart = 1;
}

void AdvanceFrame(HWND hwnd) {
    if (player.countdown != 0 && player.loopStep == 0) return;
    if (player.loopStep < 0)
        player.frame = static_cast<int16_t>(player.frame + player.loopStep);
    else
        player.frame = static_cast<int16_t>(player.frame + (player.forward ? 1 : -1));
    if (player.loopStep != 0 && (player.frame < 1 || player.frame > player.frameCount)) {
        // A loop whose marks point outside the module ends the module: going
        // on inside it could lead into the same loop and out again for ever.
        player.loopStep = 0;
        player.countdown = 0;
        player.frame = player.frameCount > 0 ? player.frameCount : 1;
        player.textId = static_cast<int16_t>(2 * player.frame - 1);
        KillTimer(hwnd, IDT_PLAYER);
        ArmPlayerTimer(hwnd, 1000);
        InvalidateRect(hwnd, &rcPicture, FALSE);
        return;
    }
    player.textId = static_cast<int16_t>(2 * player.frame - 1);
    // A frame without a parameter string is an ordinary frame: the loop mark
    // of the frame before would otherwise start its loop again for ever.
    StepParameters.stepLoop = 0;
    ReadStepParameters(player.frame, ModuleAt(player.seqPos));
    KillTimer(hwnd, IDT_PLAYER);
    int period;
    if (StepParameters.stepLoop != 0) {
        TakeLoopFrame();
        period = StepParameters.stepTime;
    } else {
        if (IsRelaxation()) player.relaxLength = StepParameters.stepTime;
        if (player.loopStep == 0) {
            player.countdown = StepParameters.stepTime > 0 ? StepParameters.stepTime : 0;
            period = 1000;
        } else {
            period = StepParameters.stepTime;
        }
    }
    if (period <= 0 && zeroTimeChain < kMaxZeroTimeChain) {
        ++zeroTimeChain;
        SendMessage(hwnd, WM_COMMAND, IDM_STEPFORWARD, 0);
        --zeroTimeChain;
    } else {
        ArmPlayerTimer(hwnd, period > 0 ? static_cast<UINT>(period) : 1000);
    }
    InvalidateRect(hwnd, &rcPicture, FALSE);
}

static bool GuardLetsStep(HWND hwnd) {
    if (player.forcedTick) return true;
    return !IsIconic(hwnd) && modalOpen == 0 && player.paused == 0 &&
           (player.countdown != 0 || animate != 0 || player.manualStep != 0);
}

static void LoadModuleAt(int16_t pos) { LoadExerciseModule(ModuleAt(pos), player.frameCount); }

// Returns false when the break is over (the tick has ended the break).
static bool ChangeExercise(HWND hwnd) {
    int16_t count = SequenceCount();
    if (player.forward == 1) {
        if (player.seqPos >= count - 1) {
            player.seqPos = 0;
            player.wrapped = 1;
        } else if (player.seqPos == 0 && player.frame >= player.frameCount && player.wrapped && animate == 1 &&
                   player.manualStep == 0) {
            SendMessage(hwnd, WM_COMMAND, IDM_CANCEL, 0);
            return false;
        } else {
            ++player.seqPos;
        }
        LoadModuleAt(player.seqPos);
        player.frame = 0;
    } else {
        if (player.seqPos <= 0 || player.seqPos > count - 1)
            player.seqPos = static_cast<int16_t>(count - 1);
        else
            --player.seqPos;
        LoadModuleAt(player.seqPos);
        player.frame = static_cast<int16_t>(player.frameCount + 1);
    }
    return true;
}

// Returns false when the break is over.
static bool StepFrame(HWND hwnd) {
    bool change = (player.frame >= player.frameCount && player.forward == 1) || player.frame == 0 ||
                  (player.frame == 1 && player.forward == 0);
    if (change && !ChangeExercise(hwnd)) return false;
    player.loopStep = 0;
    AdvanceFrame(hwnd);
    InvalidateRect(hwnd, &rcText, TRUE);
    if (sound == 1 && player.seqPos != 0) MessageBeep(0);
    return true;
}

void PlayerTick(HWND hwnd) {
    CheckBreakTime(hwnd);
    if (!GuardLetsStep(hwnd)) return;
    // A count that reaches 0 steps at the following tick, not at once.
    if (player.countdown != 0) {
        AdvanceFrame(hwnd);
        // A loop that ended inside the step has left nothing to count.
        if (player.loopStep <= 0 && player.countdown > 0) {
            --player.countdown;
            InvalidateRect(hwnd, &rcStatus, FALSE);
        }
    } else if (!StepFrame(hwnd)) {
        return;
    }
    player.forward = 1;
    player.forcedTick = 0;
}

void PlayerCommand(HWND hwnd, int16_t id) {
    switch (id) {
    case IDM_TOSTART:
        player.seqPos = 1;
        [[fallthrough]];
    case IDM_PREVEXERCISE:
        player.manualStep = 1;
        player.frame = 0;
        player.countdown = 0;
        player.forward = 0;
        player.loopStep = 0;
        break;
    case IDM_STEPBACK:
        player.countdown = 0;
        player.forward = 0;
        player.manualStep = 1;
        if (player.loopStep != 0) {
            player.frame = player.loopStart;
            player.loopStep = 0;
        }
        break;
    case IDM_PAUSE:
        player.paused = static_cast<int16_t>(1 - player.paused);
        InvalidateRect(hwnd, &rcStatus, FALSE);
        return;
    case IDM_STEPFORWARD:
        player.countdown = 0;
        player.forward = 1;
        player.manualStep = 1;
        if (player.loopStep != 0) {
            player.frame = static_cast<int16_t>((player.loopStep < 0 ? -player.loopStep : player.loopStep) +
                                                player.loopStart);
            player.loopStep = 0;
        }
        break;
    case IDM_TOEND:
        player.seqPos = static_cast<int16_t>(SequenceCount() - 2);
        [[fallthrough]];
    case IDM_NEXTEXERCISE:
        player.frame = player.frameCount;
        player.forward = 1;
        player.manualStep = 1;
        player.countdown = 0;
        player.loopStep = 0;
        break;
    default: return;
    }
    SendMessage(hwnd, WM_TIMER, IDT_PLAYER, 0);
    player.manualStep = 0;
    SetFocus(hwnd);
}

// The status line: its formats end in blanks that cover a longer earlier text.
template <size_t N>
static void FormatStatus(char (&text)[N]) {
    if (player.paused == 1)
        wsprintf(text, " Paused. \r\n");
    else if (player.seqPos == 0)
        wsprintf(text, "Ready? %1d  \r\n", player.countdown);
    else if (player.seqPos >= 1 && IsRelaxation() && player.relaxLength - 7 >= player.countdown)
        wsprintf(text, "Relax: %2d  \r\n", player.countdown);
    else
        wsprintf(text, "Hold: %2d   \r\n", player.countdown);
}

// Whether the frame last drawn whole had its picture: the status line's
// repaint each second asks this rather than decoding the picture again.
struct PaintedFrame {
    HMODULE module;
    int16_t frame;
    bool picture;
};
static PaintedFrame paintedFrame{};
static const kv::StateReset paintedReset(paintedFrame);

static bool InPaint(HDC hdc, const RECT& area) {
    RECT clip, both;
    GetClipBox(hdc, &clip);
    return IntersectRect(&both, &clip, &area) != FALSE;
}

void PaintPlayerFrame(HDC hdc) {
    const bool same = paintedFrame.module == currentModule && paintedFrame.frame == player.frame;
    if (InPaint(hdc, rcPicture) || !same) {
        HBITMAP picture = LoadBitmap(currentModule, MAKEINTRESOURCE(player.frame));
        paintedFrame = {currentModule, player.frame, picture != nullptr};
        if (!picture) return;
        DrawAndDeleteBitmap(hdc, rcPicture.left, rcPicture.top, 240, 268, picture);
    } else if (!paintedFrame.picture) {
        return;
    }
    char text[255];
    if (InPaint(hdc, rcText) && LoadString(currentModule, static_cast<UINT>(player.textId), text, sizeof text) > 0)
        DrawText(hdc, text, -1, &rcText, DT_WORDBREAK);
    char status[40];
    FormatStatus(status);
    DrawText(hdc, status, -1, &rcStatus, DT_NOCLIP);
}

static const char* const kButtonFaces[] = {"Prew", "Pfbac", "Pbac", "Pause", "Pfor", "Pffor", "Pend"};

void DrawPlayerButton(const DRAWITEMSTRUCT* item) {
    if (item->CtlID < IDM_TOSTART || item->CtlID > IDM_TOEND) return;
    HBITMAP face = LoadBitmap(hInst, kButtonFaces[item->CtlID - IDM_TOSTART]);
    DrawPictureButton(item, face);
    if (face) DeleteObject(face);
}
