// The program's light-gray three-dimensional look: bevelled frames, picture
// buttons and bitmap blits.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The colours of the look: the face, and the light and dark edges of a bevel.
constexpr COLORREF kLightGray = RGB(192, 192, 192);
constexpr COLORREF kLightEdge = RGB(255, 255, 255);
constexpr COLORREF kDarkEdge = RGB(128, 128, 128);

// Frame styles of Draw3DFrame, combined by OR.
constexpr uint16_t FRAME_SUNKEN = 1;   // dark top and left, light bottom and right
constexpr uint16_t FRAME_PRESSED = 2;  // only a dark line along the top and the left
constexpr uint16_t FRAME_OUTLINE = 4;  // an outline in the current pen, the bevel inside it

// thickness rings of bevel around (left, top, right, bottom), right and bottom
// exclusive. Leaves the selected pen and brush as they were.
void Draw3DFrame(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t flags,
                 uint16_t thickness);

// An owner-drawn player button: light-gray face, centred picture, outline and
// bevel; pressed, the picture moves one pixel right and down. The caller
// keeps the bitmap.
void DrawPictureButton(const DRAWITEMSTRUCT* item, HBITMAP bitmap);

// The whole bitmap stretched onto x, y, width, height. The caller keeps it.
void StretchBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);

// width x height pixels of the bitmap's top-left corner at x, y, unscaled;
// the bitmap is deleted.
void DrawAndDeleteBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap);

// A frame picture's 240 x 268 pixels stretched onto x, y, width, height; the
// bitmap is deleted.
void StretchFramePicture(HDC dc, int x, int y, int width, int height, HBITMAP bitmap);

// Light-gray brush and background colour for everything drawn after it.
void PrepareGrayBackground(HDC dc);

// A control's rectangle in (about) the dialog's client coordinates, widened
// 4 pixels left and 6 up; metric is the vertical offset's system metric
// (SM_CYCAPTION with a caption, SM_CYDLGFRAME without).
void ControlRectInDialog(HWND dialog, int id, RECT* rect, int metric);
// A control's rectangle in the client coordinates of a dialog with a caption
// and a dialog frame, found from the two window rectangles.
void ControlRectInCaptionedDialog(HWND dialog, int id, RECT* rect);

// The dialog colour convention for WM_CTLCOLOR (wParam the control's context):
// light-gray background colour and the stock light-gray brush.
BOOL GrayDialogColor(WPARAM hdc);
