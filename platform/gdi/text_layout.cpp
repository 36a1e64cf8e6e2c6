// Breaking text into lines for DrawText: '&' prefixes, tabs, paragraphs and
// word breaks.
#include "platform/gdi/text_layout.h"

namespace gdi {

std::string StripPrefixes(std::string_view text, size_t& mnemonic) {
    mnemonic = std::string::npos;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone '&' at the very end is kept as text. Only the first mark sets the mnemonic: "Save
        // &As && Exit" becomes "Save As & Exit" with index 5.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && mnemonic == std::string::npos) mnemonic = out.size();
        }
        out.push_back(text[i]);
    }
    return out;
}

int AdvanceOver(FontFace& face, unsigned char c, int x, int tabWidth) {
    // A pen already on a stop moves to the next one: with width 16, 20 goes to 32 and 32 to 48.
    if (c == '\t' && tabWidth > 0) return (x / tabWidth + 1) * tabWidth;
    return x + face.GlyphOf(c).advance;
}

int LineWidth(FontFace& face, std::string_view text, int tabWidth) {
    int x = 0;
    for (char c : text) x = AdvanceOver(face, static_cast<unsigned char>(c), x, tabWidth);
    return x;
}

namespace {

// Fills each line greedily. At 10 pixels a character and a limit of 55, "aa bb cc" gives "aa bb"
// (50 wide) and then "cc".
void BreakParagraph(FontFace& face, std::string_view text, size_t begin, size_t end, int maxWidth, int tabWidth,
                    std::vector<TextLine>& out) {
    size_t lineStart = begin;
    size_t fitEnd = begin;  // end of the last word that fits on the line
    int fitWidth = 0;
    bool haveWord = false;
    size_t i = begin;
    while (i < end) {
        size_t wordStart = i;
        while (wordStart < end && text[wordStart] == ' ') ++wordStart;
        size_t wordEnd = wordStart;
        while (wordEnd < end && text[wordEnd] != ' ') ++wordEnd;
        if (wordEnd == wordStart) break;  // only blanks remain
        int x = fitWidth;
        // Measuring resumes at the last fitting word, so the blanks between count towards the
        // width and tabs keep their true position.
        for (size_t k = fitEnd; k < wordEnd; ++k) x = AdvanceOver(face, static_cast<unsigned char>(text[k]), x, tabWidth);
        // The first word is accepted at any width; otherwise an overlong word would be retried
        // forever.
        if (x <= maxWidth || !haveWord) {
            fitEnd = wordEnd;
            fitWidth = x;
            haveWord = true;
            i = wordEnd;
            continue;
        }
        out.push_back(TextLine{lineStart, fitEnd - lineStart, fitWidth});
        lineStart = wordStart;
        fitEnd = wordStart;
        fitWidth = 0;
        haveWord = false;
        i = wordStart;
    }
    // This runs even when no word was found, so an empty paragraph still takes up a line.
    out.push_back(TextLine{lineStart, fitEnd - lineStart, fitWidth});
}

}  // namespace

std::vector<TextLine> BreakLines(FontFace& face, std::string_view text, int maxWidth, bool wordBreak,
                                 bool singleLine, int tabWidth) {
    std::vector<TextLine> lines;
    if (text.empty()) return lines;
    if (singleLine) {
        lines.push_back(TextLine{0, text.size(), LineWidth(face, text, tabWidth)});
        return lines;
    }
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = text.size();
        if (wordBreak) {
            BreakParagraph(face, text, begin, end, maxWidth, tabWidth, lines);
        } else {
            lines.push_back(TextLine{begin, end - begin, LineWidth(face, text.substr(begin, end - begin), tabWidth)});
        }
        if (end == text.size()) break;
        begin = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        // A line break that ends the text opens no further line: "a\n" is one line.
        if (begin == text.size()) break;
    }
    return lines;
}

}  // namespace gdi
