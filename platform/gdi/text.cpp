// TextOut, DrawText and text metrics.
#include <cstring>
#include <string>
#include <string_view>

#include "platform/gdi/font_face.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/target.h"
#include "platform/gdi/text_layout.h"

namespace gdi {
namespace {

constexpr int kMaxFontHeight = 512;

// A context whose selected font cannot be found draws with the stock system font, which must
// itself exist because the result is dereferenced.
Font& FontOfDc(const Dc& dc) {
    Font* font = Find<Font>(dc.state.font);
    return font ? *font : *Find<Font>(GetStockObject(SYSTEM_FONT));
}

// Gives the face used for logical measurements; null means the context is unknown, and callers use
// that as their validity check.
FontFace* FaceOfDc(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? &FaceOf(FontOfDc(*dc)) : nullptr;
}

std::string_view TextOf(LPCSTR text, int count) {
    if (!text) return {};
    // A negative count means the text ends at its NUL; otherwise exactly count bytes are taken.
    return std::string_view(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
}

uint32_t Blend(uint32_t dst, uint32_t src, unsigned a) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        // Adding 127 before dividing by 255 rounds to nearest: ink 255 over 0 at coverage 128
        // gives 32767 / 255 = 128. Only the three colour bytes are mixed, and the top byte comes
        // out zero.
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

void DrawGlyph(const Target& t, const Glyph& g, int penX, int baseline, uint32_t ink) {
    if (g.alpha.empty()) return;
    RECT box{penX + g.left, baseline - g.top, penX + g.left + g.width, baseline - g.top + g.rows};
    ForEachClipped(t, box, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            // Coverage is indexed from the glyph's full box, not from the clipped piece, so a
            // glyph cut at its left or top edge still reads the matching part of its bitmap.
            const uint8_t* cover = g.alpha.data() + static_cast<size_t>(y - box.top) * g.width;
            uint32_t* row = t.Row(y);
            for (int x = r.left; x < r.right; ++x) {
                unsigned a = cover[x - box.left];
                if (a == 0) continue;
                // A monochrome canvas cannot hold blended shades, so coverage of at least half
                // becomes ink and anything less leaves the pixel alone.
                if (t.canvas.mono)
                    row[x] = a >= 128 ? ink : row[x];
                else
                    row[x] = a == 255 ? ink : Blend(row[x], ink, a);
            }
        }
    });
}

// One line at logical (x, y), y the top of the text cell; underline is the
// index of a character to underline or npos. The line is laid out with the
// logical face, so that it takes the same room at every scale; each glyph
// comes from the face at the canvas's scale, placed where the logical one
// would start.
void DrawLine(const Target& t, FontFace& face, int x, int y, std::string_view text, int tabWidth, size_t underline) {
    const TEXTMETRIC& m = face.Metrics();
    FontFace& shapes = FaceOf(FontOfDc(*t.dc), t.scale);
    int s = t.scale;
    int dx = x + t.origin.x, dy = y + t.origin.y;
    const DcState& state = t.dc->state;
    uint32_t ink = t.Ink(state.textColor);
    // The background goes down before any glyph, because partly covered glyph pixels blend with
    // what is already there.
    if (state.bkMode == OPAQUE)
        FillDevice(t, RECT{dx * s, dy * s, (dx + LineWidth(face, text, tabWidth)) * s, (dy + m.tmHeight) * s},
                   t.Ink(state.bkColor));
    int baseline = dy + m.tmAscent;
    // The pen counts from the start of the line, not from the surface edge, so tab stops fall
    // where LineWidth measured them.
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int next = AdvanceOver(face, c, pen, tabWidth);
        DrawGlyph(t, shapes.GlyphOf(c), (dx + pen) * s, baseline * s, ink);
        // The underline is one logical pixel thick, one row below the baseline, and as wide as the
        // character's advance.
        if (i == underline) FillDevice(t, RECT{(dx + pen) * s, (baseline + 1) * s, (dx + next) * s, (baseline + 2) * s}, ink);
        pen = next;
    }
}

}  // namespace
}  // namespace gdi

using namespace gdi;

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    Target t;
    if (!OpenTarget(hdc, t)) return FALSE;
    // OpenTarget has already found the context, so the face cannot be null here. The tab width of
    // 0 passed below leaves tabs unexpanded.
    FontFace& face = *FaceOfDc(hdc);
    DrawLine(t, face, x, y, TextOf(text, count), 0, std::string::npos);
    return TRUE;
}

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rc, UINT format) {
    FontFace* face = FaceOfDc(hdc);
    if (!face || !rc) return 0;
    std::string_view raw = TextOf(text, count);
    size_t mnemonic = std::string::npos;
    std::string stripped;
    if (!(format & DT_NOPREFIX)) {
        stripped = StripPrefixes(raw, mnemonic);
        // From here on raw views stripped, which must therefore live until the last line is drawn;
        // the mnemonic index also refers to this text.
        raw = stripped;
    }
    const TEXTMETRIC& m = face->Metrics();
    int tabWidth = (format & DT_EXPANDTABS) ? 8 * m.tmAveCharWidth : 0;
    bool single = format & DT_SINGLELINE;
    std::vector<TextLine> lines =
        BreakLines(*face, raw, rc->right - rc->left, format & DT_WORDBREAK, single, tabWidth);
    int height = static_cast<int>(lines.size()) * m.tmHeight;

    // Measuring ends before a target is opened, so it needs only a font and not a canvas. The top
    // left corner stays put, and with DT_WORDBREAK the incoming width is what the lines were
    // broken to.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& l : lines) widest = std::max(widest, l.width);
        rc->right = rc->left + widest;
        rc->bottom = rc->top + height;
        return height;
    }

    Target t;
    if (!OpenTarget(hdc, t)) return 0;
    int y = rc->top;
    // Vertical placement applies to single lines only. A 16-pixel line in a rectangle from 10 to
    // 40 starts at 10 + (30 - 16) / 2 = 17; DT_BOTTOM wins if both flags are set.
    if (single && (format & DT_VCENTER)) y = rc->top + (rc->bottom - rc->top - m.tmHeight) / 2;
    if (single && (format & DT_BOTTOM)) y = rc->bottom - m.tmHeight;

    Region clip;
    if (!(format & DT_NOCLIP)) {
        // Narrowing a copy leaves the context's own clip untouched. The copy is declared outside
        // this block because t.clip points to it throughout the drawing loop.
        clip = *t.clip;
        clip.Intersect(t.ToDevice(*rc));
        t.clip = &clip;
    }
    for (const TextLine& l : lines) {
        int x = rc->left;
        if (format & DT_CENTER) x = rc->left + (rc->right - rc->left - l.width) / 2;
        if (format & DT_RIGHT) x = rc->right - l.width;
        // The mnemonic counts from the start of the whole text, DrawLine's index from the start of
        // its line; lines without the mnemonic get npos.
        size_t underline = (mnemonic >= l.start && mnemonic < l.start + l.length) ? mnemonic - l.start : std::string::npos;
        DrawLine(t, *face, x, y, raw.substr(l.start, l.length), tabWidth, underline);
        y += m.tmHeight;
    }
    return height;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    FontFace* face = FaceOfDc(hdc);
    if (!face || !tm) return FALSE;
    *tm = face->Metrics();
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    FontFace* face = FaceOfDc(hdc);
    if (!face) return 0;
    int w = LineWidth(*face, TextOf(text, count), 0);
    // Width goes in the low word and height in the high word, each cut to 16 bits.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(w), static_cast<WORD>(face->Metrics().tmHeight)));
}

HFONT CreateFontForHeight(int pixelHeight, BOOL bold, BOOL fixed) {
    if (pixelHeight <= 0 || pixelHeight > kMaxFontHeight) return nullptr;
    Object o;
    o.value = Font{pixelHeight, bold != FALSE, fixed != FALSE, nullptr};
    return AddObject(std::move(o));
}
