// The resource script's tokens: comments, strings, numbers, and the
// preprocessor with its includes and macros.
#include "tools/rc/source.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace rc {

// Always throws, so the code after a Fail call can rely on the check before it having passed.
void Fail(const std::string& file, int line, const std::string& what) {
    throw Error{file + ":" + std::to_string(line) + ": " + what};
}
void Fail(const Token& at, const std::string& what) { Fail(at.file, at.line, what); }

namespace {

// The cast matters: bytes above 127 may be negative as char, and the cctype functions are
// undefined for such values.
bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits text into tokens; `line` is the line of text[0] and advances.
class Lexer {
public:
    // Only a reference to the text is kept, so the string must outlive the Lexer.
    Lexer(const std::string& text, std::string file, int line) : s_(text), file_(std::move(file)), line_(line) {}

    int line() const { return line_; }
    bool AtEnd() {
        SkipBlanks();
        return pos_ >= s_.size();
    }
    // After blanks and comments: is the next character a '#' that opens a line?
    bool AtDirective() {
        // Blanks go first because passing a newline is what sets lineStart_. Next clears it again,
        // so a '#' after another token on the same line is ordinary punctuation, while an indented
        // one still opens a directive.
        SkipBlanks();
        return pos_ < s_.size() && s_[pos_] == '#' && lineStart_;
    }
    // The rest of a directive line, continuation lines joined.
    std::string DirectiveText(int& line) {
        // Reports the line of the '#', even when continuation lines move line_ further. The
        // closing newline is left unread, so that SkipBlanks counts it and marks the next line
        // start.
        line = line_;
        std::string text;
        ++pos_;
        while (pos_ < s_.size() && s_[pos_] != '\n') {
            if (s_[pos_] == '\\' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') {
                pos_ += 2;
                ++line_;
                // The blank keeps words on both sides apart: "#define A", a backslash and "1" on
                // the next line give "A 1", not "A1".
                text += ' ';
                continue;
            }
            if (s_.compare(pos_, 2, "/*") == 0) {
                SkipBlockComment();
                text += ' ';
                continue;
            }
            if (s_.compare(pos_, 2, "//") == 0) {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
                break;
            }
            text += s_[pos_++];
        }
        return text;
    }
    // Skips to the start of the next line (header text that is not a directive).
    void SkipLine() {
        while (pos_ < s_.size() && s_[pos_] != '\n') {
            // A block comment may run over several lines, and a '#' inside it must not be taken
            // for a directive.
            if (s_.compare(pos_, 2, "/*") == 0) {
                SkipBlockComment();
                continue;
            }
            ++pos_;
        }
    }

    Token Next() {
        SkipBlanks();
        lineStart_ = false;
        Token t;
        t.file = file_;
        t.line = line_;
        // At the end of the text the token keeps its default kind, which callers compare with
        // Tok::End.
        if (pos_ >= s_.size()) return t;
        char c = s_[pos_];
        if (IdentStart(c)) {
            size_t b = pos_;
            while (pos_ < s_.size() && IdentChar(s_[pos_])) ++pos_;
            t.kind = Tok::Ident;
            t.text = s_.substr(b, pos_ - b);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            t.kind = Tok::Number;
            t.value = Number(t);
        } else if (c == '"') {
            t.kind = Tok::String;
            t.text = String(t);
        } else {
            t.kind = Tok::Punct;
            t.text = std::string(1, c);
            ++pos_;
            if (c == '<' && pos_ < s_.size() && s_[pos_] == '<') t.text = "<<", ++pos_;
            if (c == '>' && pos_ < s_.size() && s_[pos_] == '>') t.text = ">>", ++pos_;
        }
        return t;
    }

private:
    void SkipBlockComment() {
        size_t startLine = line_;
        pos_ += 2;
        while (pos_ < s_.size() && s_.compare(pos_, 2, "*/") != 0) {
            if (s_[pos_] == '\n') ++line_;
            ++pos_;
        }
        // line_ has reached the end of the text by now, so the message names the line where the
        // comment opened.
        if (pos_ >= s_.size()) Fail(file_, static_cast<int>(startLine), "unterminated /* comment");
        pos_ += 2;
    }
    void SkipBlanks() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
                lineStart_ = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (s_.compare(pos_, 2, "//") == 0) {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else if (s_.compare(pos_, 2, "/*") == 0) {
                SkipBlockComment();
            } else {
                break;
            }
        }
    }
    int64_t Number(const Token& t) {
        size_t b = pos_;
        int base = 10;
        if (s_.compare(pos_, 2, "0x") == 0 || s_.compare(pos_, 2, "0X") == 0) {
            base = 16;
            pos_ += 2;
        }
        uint64_t v = 0;
        size_t digits = 0;
        while (pos_ < s_.size()) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[pos_])));
            int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
            // Letters count as digits 10 to 15 in either base. In "12ab" the 'a' is too large for
            // base 10 and stops the loop, and the check after the suffixes then rejects the
            // number.
            if (d >= base) break;
            v = v * base + d;
            // Checked after each digit, so v is at most 32 bits wide before the next step and the
            // 64-bit sum cannot overflow. 0xFFFFFFFF passes, 0x100000000 fails on its last digit.
            if (v > 0xFFFFFFFFull) Fail(t, "number too large: " + s_.substr(b, pos_ - b + 1));
            ++pos_;
            ++digits;
        }
        if (digits == 0) Fail(t, "bad number");
        while (pos_ < s_.size() && (s_[pos_] == 'L' || s_[pos_] == 'l' || s_[pos_] == 'U' || s_[pos_] == 'u')) ++pos_;
        if (pos_ < s_.size() && IdentChar(s_[pos_])) Fail(t, "bad number: " + s_.substr(b, pos_ - b + 1));
        return static_cast<int64_t>(v);
    }
    std::string String(const Token& t) {
        std::string out;
        ++pos_;
        for (;;) {
            if (pos_ >= s_.size() || s_[pos_] == '\n') Fail(t, "unterminated string");
            char c = s_[pos_++];
            if (c == '"') {
                // A doubled quote stands for one quote inside the string: "a""b" yields a"b.
                if (pos_ < s_.size() && s_[pos_] == '"') {
                    out += '"';
                    ++pos_;
                    continue;
                }
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) Fail(t, "unterminated string");
            char e = s_[pos_++];
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'a': out += '\a'; break;
                case 'f': out += '\f'; break;
                case 'v': out += '\v'; break;
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case '\'': out += '\''; break;
                case '?': out += '?'; break;
                case 'x': {
                    int v = 0, n = 0;
                    // Takes two digits at most, unlike C, so "\x41B" is the letter A followed by
                    // B.
                    while (n < 2 && pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) {
                        char h = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[pos_++])));
                        v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : h - 'a' + 10);
                        ++n;
                    }
                    if (n == 0) Fail(file_, line_, "\\x without hexadecimal digits");
                    out += static_cast<char>(v);
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        // Up to three octal digits: \101 is 64 + 1 = 65, the letter A, and \0
                        // alone gives a zero byte. \400 would be 256, which does not fit a byte
                        // and fails below.
                        int v = e - '0', n = 1;
                        while (n < 3 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7') v = v * 8 + (s_[pos_++] - '0'), ++n;
                        if (v > 255) Fail(file_, line_, "octal escape above \\377");
                        out += static_cast<char>(v);
                    } else {
                        Fail(file_, line_, std::string("unknown escape \\") + e);
                    }
            }
        }
    }

    const std::string& s_;
    std::string file_;
    int line_;
    size_t pos_ = 0;
    bool lineStart_ = true;
};

bool IsHeader(const fs::path& p) { return p.extension() == ".h"; }

}  // namespace

// Looks beside the including file first, then through the search folders in their given order, so
// a neighbouring file hides one of the same name elsewhere. An empty path means not found. The
// error_code overloads make an unreadable place count as a miss instead of throwing.
fs::path Source::Locate(const std::string& name, const std::string& from) const {
    fs::path p(name);
    std::error_code ec;
    if (p.is_absolute()) return fs::is_regular_file(p, ec) ? p : fs::path();
    fs::path beside = fs::path(from).parent_path() / p;
    if (fs::is_regular_file(beside, ec)) return beside;
    for (const fs::path& d : searchDirs_)
        if (fs::is_regular_file(d / p, ec)) return d / p;
    return {};
}

// Text counts only if every enclosing condition is taken. An inner #ifdef that holds inside a
// skipped block therefore stays skipped.
bool Source::Active() const {
    for (const Condition& c : conditions_)
        if (!c.taking) return false;
    return true;
}

std::vector<Token> Source::Read(const fs::path& script) {
    out_.clear();
    std::error_code ec;
    if (!fs::is_regular_file(script, ec)) Fail(script.string(), 0, "cannot open the script");
    ReadFile(script, nullptr);
    Token end;
    end.file = script.string();
    // The closing token takes the line of the last real one, so a message about a script that ends
    // too early points near its end.
    end.line = out_.empty() ? 1 : out_.back().line;
    out_.push_back(end);
    return std::move(out_);
}

void Source::ReadFile(const fs::path& path, const Token* includedFrom) {
    std::string key = fs::weakly_canonical(path).string();
    if (onceFiles_.count(key)) return;
    for (const fs::path& open : openFiles_)
        if (open == key) Fail(*includedFrom, "recursive #include of " + path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(includedFrom ? includedFrom->file : path.string(), includedFrom ? includedFrom->line : 0,
                  "cannot read " + path.string());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    openFiles_.push_back(key);
    files_.push_back(path);
    // Conditions opened by the including file are still on the stack, so the check at the end
    // compares with this depth and not with zero.
    size_t depthAtStart = conditions_.size();
    bool header = IsHeader(path);
    Lexer lex(text, path.string(), 1);
    while (!lex.AtEnd()) {
        if (lex.AtDirective()) {
            int line = 0;
            std::string d = lex.DirectiveText(line);
            Directive(d, path.string(), line, header);
            continue;
        }
        // Skipped lines are never split into tokens, so C++ declarations in a header or odd text
        // in an untaken block cannot raise token errors.
        if (header || !Active()) {
            lex.SkipLine();
            continue;
        }
        Emit(lex.Next(), 0);
    }
    if (conditions_.size() != depthAtStart) Fail(path.string(), conditions_.back().line, "#ifdef without #endif");
    openFiles_.pop_back();
}

void Source::Directive(const std::string& text, const std::string& file, int line, bool header) {
    Lexer lex(text, file, line);
    Token name = lex.Next();
    if (name.kind == Tok::End) return;  // a lone '#'
    if (name.kind != Tok::Ident) Fail(file, line, "bad preprocessor line");
    const std::string& d = name.text;
    // Conditionals are handled before the Active test, because an #ifdef inside skipped text must
    // still be pushed for its #endif to match. Other directives in skipped text are ignored, even
    // unknown ones.
    if (d == "ifdef" || d == "ifndef") {
        Token m = lex.Next();
        if (m.kind != Tok::Ident) Fail(file, line, "#" + d + " needs a name");
        bool defined = macros_.count(m.text) > 0;
        conditions_.push_back({d == "ifdef" ? defined : !defined, false, line});
        return;
    }
    if (d == "else") {
        if (conditions_.empty() || conditions_.back().seenElse) Fail(file, line, "#else without #ifdef");
        // Flips only the innermost condition; Active still looks at the outer ones. seenElse makes
        // a second #else an error.
        conditions_.back().taking = !conditions_.back().taking;
        conditions_.back().seenElse = true;
        return;
    }
    if (d == "endif") {
        if (conditions_.empty()) Fail(file, line, "#endif without #ifdef");
        conditions_.pop_back();
        return;
    }
    if (!Active()) return;
    if (d == "pragma") {
        Token what = lex.Next();
        // The last entry of openFiles_ is the file being read, already in the canonical form that
        // ReadFile looks up.
        if (what.kind == Tok::Ident && what.text == "once") onceFiles_.insert(openFiles_.back().string());
        return;
    }
    if (d == "define") {
        Token m = lex.Next();
        if (m.kind != Tok::Ident) Fail(file, line, "#define needs a name");
        size_t after = text.find(m.text) + m.text.size();
        if (after < text.size() && text[after] == '(') {
            // Headers may contain such macros, and they are simply not recorded. In a script the
            // same line is an error.
            if (header) return;
            Fail(file, line, "function-like macro " + m.text + " is not supported");
        }
        Macro macro;
        // The body is stored unexpanded. Emit resolves names in it at each use, so it may mention
        // macros that are defined later, and an empty body makes the name vanish.
        for (Token t = lex.Next(); t.kind != Tok::End; t = lex.Next()) macro.body.push_back(t);
        macros_[m.text] = std::move(macro);
        return;
    }
    if (d == "undef") {
        Token m = lex.Next();
        if (m.kind != Tok::Ident) Fail(file, line, "#undef needs a name");
        macros_.erase(m.text);
        return;
    }
    if (d == "include") {
        size_t q = text.find_first_of("\"<");
        char close = q == std::string::npos ? 0 : (text[q] == '"' ? '"' : '>');
        size_t e = close ? text.find(close, q + 1) : std::string::npos;
        if (e == std::string::npos) Fail(file, line, "#include needs \"file\" or <file>");
        std::string inc = text.substr(q + 1, e - q - 1);
        // Quotes and angle brackets lead to the same search; only the closing character differs.
        fs::path found = Locate(inc, file);
        if (found.empty()) Fail(file, line, "include file not found: " + inc);
        Token at;
        at.file = file;
        at.line = line;
        // The included tokens land in out_ at this point, before the rest of the including file.
        // The token at lets errors name the #include line.
        ReadFile(found, &at);
        return;
    }
    Fail(file, line, "unsupported directive #" + d);
}

// Replaces macros recursively, looking up the names in each body too. With A defined as B + 1 and
// B as 2, the token A comes out as 2, + and 1.
void Source::Emit(const Token& t, int depth) {
    if (t.kind == Tok::Ident) {
        auto it = macros_.find(t.text);
        if (it != macros_.end()) {
            // Stops a macro that leads back to itself: with A defined as A, the nested calls reach
            // depth 33 and fail.
            if (depth > 32) Fail(t, "macro " + t.text + " expands without end");
            for (Token b : it->second.body) {
                // Expanded tokens take the place of use, not of the #define, so later errors point
                // at the script line that used the macro.
                b.file = t.file;
                b.line = t.line;
                Emit(b, depth + 1);
            }
            return;
        }
    }
    out_.push_back(t);
}

}  // namespace rc
