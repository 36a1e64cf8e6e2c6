// Lays text out in lines for DrawText: '&' prefixes, paragraphs and word breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/font_face.h"

namespace gdi {

struct TextLine {
    size_t start = 0;
    size_t length = 0;
    int width = 0;
};

// Removes the '&' marks: "&x" underlines x, "&&" is a literal '&'. mnemonic is
// the index in the result of the character to underline, or npos.
std::string StripPrefixes(std::string_view text, size_t& mnemonic);

// Pen position after character c drawn at x; with tabWidth > 0 a tab moves
// to the next multiple of it.
int AdvanceOver(FontFace& face, unsigned char c, int x, int tabWidth);
int LineWidth(FontFace& face, std::string_view text, int tabWidth);

// Paragraphs end at CR, LF or CR LF unless singleLine; with wordBreak a line
// breaks at the last blank that keeps it within maxWidth (a word wider than
// that stands alone on its line), and the blanks at a break are dropped.
std::vector<TextLine> BreakLines(FontFace& face, std::string_view text, int maxWidth, bool wordBreak,
                                 bool singleLine, int tabWidth);

}  // namespace gdi
