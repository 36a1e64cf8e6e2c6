// Device contexts: the drawing state of one context and where it draws.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace gdi {

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;  // memory contexts only
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2;
    POINT pos{0, 0};
    POINT brushOrg{0, 0};
    Region clip;  // device pixels
};

enum class DcKind { Surface, Memory, Info };

struct Dc {
    DcKind kind = DcKind::Memory;
    Surface* surface = nullptr;
    POINT origin{0, 0};  // logical position on the canvas of the context's (0, 0)
    int scale = 1;       // memory contexts: the scale of the bitmaps they are made for
    DcState state;
    std::vector<DcState> saved;
};

Dc* FindDc(HDC hdc);
// Device pixels per logical pixel of what the context draws on.
int ScaleOf(const Dc& dc);

// Device pixels a context draws on for one call.
struct Canvas {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool mono = false;
    int scale = 1;
};
// False for an information context or a context without pixels.
bool CanvasOf(const Dc& dc, Canvas& out);

}  // namespace gdi
