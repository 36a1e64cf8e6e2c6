// The light-gray three-dimensional look: bevelled frames, picture buttons and
// bitmap blits.
#include "ui/draw3d.h"

// Frame picture size in the exercise modules.
static const int kFrameWidth = 240;
static const int kFrameHeight = 268;

void Draw3DFrame(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t flags,
                 uint16_t thickness) {
    int l = left, t = top, r = right, b = bottom;
    if (flags & FRAME_OUTLINE) {
        // Rectangle fills with the current brush; the null brush keeps the picture already drawn
        // inside.
        HBRUSH oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, l, t, r, b);
        SelectObject(dc, oldBrush);
        ++l;
        ++t;
        --r;
        --b;
    }
    bool sunken = flags & (FRAME_SUNKEN | FRAME_PRESSED);
    HPEN topLeft = CreatePen(PS_SOLID, 1, sunken ? kDarkEdge : kLightEdge);
    HPEN bottomRight = CreatePen(PS_SOLID, 1, sunken ? kLightEdge : kDarkEdge);
    HPEN oldPen = SelectObject(dc, bottomRight);

    int last = r - 1, lastRow = b - 1;
    for (int i = 0; i < thickness; ++i) {
        // Up the left side, then along the top; the polyline leaves out its end.
        POINT upAndOver[3] = {{l + i, lastRow - i}, {l + i, t + i}, {last + 1 - i, t + i}};
        SelectObject(dc, topLeft);
        Polyline(dc, upAndOver, 3);
        if (flags & FRAME_PRESSED) break;
        // Starts one pixel in, so the corner pixels stay with the first pen. For a 10 x 10 frame,
        // ring 0 runs from (1,9) to (9,9) and up to (9,1).
        POINT overAndUp[3] = {{l + i + 1, lastRow - i}, {last - i, lastRow - i}, {last - i, t + i}};
        SelectObject(dc, bottomRight);
        Polyline(dc, overAndUp, 3);
    }

    // A pen must be out of the context before it can be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(topLeft);
    DeleteObject(bottomRight);
}

void DrawPictureButton(const DRAWITEMSTRUCT* item, HBITMAP bitmap) {
    // A focus change alters nothing drawn here.
    if (item->itemAction != ODA_DRAWENTIRE && item->itemAction != ODA_SELECT) return;
    int pressed = (item->itemAction == ODA_SELECT && (item->itemState & ODS_SELECTED)) ? 1 : 0;
    const RECT& rc = item->rcItem;
    FillRect(item->hDC, &rc, GetStockObject(LTGRAY_BRUSH));
    BITMAP bm;
    if (bitmap && GetObject(bitmap, sizeof(bm), &bm)) {
        // Centring relies on rcItem starting at 0, 0: right 60 and a picture 40 wide give x 10, or
        // 11 when pressed.
        int x = (rc.right - bm.bmWidth) / 2 + pressed;
        int y = (rc.bottom - bm.bmHeight) / 2 + pressed;
        StretchBitmap(item->hDC, bitmap, x, y, bm.bmWidth, bm.bmHeight);
    }
    uint16_t flags = FRAME_OUTLINE | (pressed ? FRAME_PRESSED : 0);
    Draw3DFrame(item->hDC, static_cast<int16_t>(rc.left), static_cast<int16_t>(rc.top),
                static_cast<int16_t>(rc.right), static_cast<int16_t>(rc.bottom), flags, 2);
}

void StretchBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
    HDC mem = CreateCompatibleDC(dc);
    if (!mem) return;
    BITMAP bm;
    if (GetObject(bitmap, sizeof(bm), &bm)) {
        HBITMAP old = SelectObject(mem, bitmap);
        StretchBlt(dc, x, y, width, height, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        // Frees the caller's bitmap from the context, so it can be selected or deleted elsewhere.
        SelectObject(mem, old);
    }
    DeleteDC(mem);
}

// Copies from the bitmap's origin, sw x sh source pixels onto width x height,
// then deletes the bitmap.
static void BlitAndDelete(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int sw, int sh) {
    HDC mem = CreateCompatibleDC(dc);
    if (mem) {
        HBITMAP old = SelectObject(mem, bitmap);
        if (sw == width && sh == height)
            BitBlt(dc, x, y, width, height, mem, 0, 0, SRCCOPY);
        else
            StretchBlt(dc, x, y, width, height, mem, 0, 0, sw, sh, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    // Outside the test on mem, so the bitmap is released even when no context could be made.
    DeleteObject(bitmap);
}

void DrawAndDeleteBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap) {
    BlitAndDelete(dc, x, y, width, height, bitmap, width, height);
}

void StretchFramePicture(HDC dc, int x, int y, int width, int height, HBITMAP bitmap) {
    BlitAndDelete(dc, x, y, width, height, bitmap, kFrameWidth, kFrameHeight);
}

// The brush stays selected on return; being a stock object, it needs no deletion.
void PrepareGrayBackground(HDC dc) {
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    SetBkColor(dc, kLightGray);
}
