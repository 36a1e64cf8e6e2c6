// The resource script parser: dialogs, menus, accelerators, string tables and
// pictures into a container.
#include "tools/rc/compiler.h"

#include <strings.h>

#include <cctype>
#include <map>
#include <optional>
#include <sstream>

#include "platform/kernel/container_format.h"
#include "platform/user/user.h"
#include "tools/rc/names.h"
#include "tools/rc/picture.h"
#include "tools/rc/source.h"

namespace fs = std::filesystem;

namespace rc {
namespace {

// Counted in bytes, for resource names and for string literals after joining.
constexpr size_t kMaxString = 255;

// Keywords match in any case, but only as bare words: a quoted "END" is text and doesn't close a
// block.
bool Is(const Token& t, const char* word) { return t.kind == Tok::Ident && strcasecmp(t.text.c_str(), word) == 0; }
bool IsPunct(const Token& t, const char* p) { return t.kind == Tok::Punct && t.text == p; }

std::string Describe(const Token& t) {
    switch (t.kind) {
        case Tok::End: return "the end of the file";
        case Tok::String: return "the string \"" + t.text + "\"";
        case Tok::Number: return "the number " + std::to_string(t.value);
        default: return "'" + t.text + "'";
    }
}

const char* TypeWord(res::Type type) {
    switch (type) {
        case res::Type::String: return "STRINGTABLE";
        case res::Type::Bitmap: return "BITMAP";
        case res::Type::Icon: return "ICON";
        case res::Type::Cursor: return "CURSOR";
        case res::Type::Menu: return "MENU";
        case res::Type::Accelerators: return "ACCELERATORS";
        case res::Type::Dialog: return "DIALOG";
        case res::Type::Help: return "HELP";
        case res::Type::DesktopIcon: return "DESKTOPICON";
    }
    return "?";
}

// A shorthand control statement: its window class and the style bits added to WS_CHILD |
// WS_VISIBLE.
struct ControlKind {
    const char* word;
    const char* className;
    LONG style;
    // Decides the grammar: with text the statement starts with a string and a comma, as in
    // PUSHBUTTON "OK", 1, ...; without it the id comes first, as in EDITTEXT 101, ...
    bool hasText;
};
constexpr ControlKind kControls[] = {
    {"LTEXT", "static", SS_LEFT | WS_GROUP, true},
    {"CTEXT", "static", SS_CENTER | WS_GROUP, true},
    {"RTEXT", "static", SS_RIGHT | WS_GROUP, true},
    {"PUSHBUTTON", "button", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", "button", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"RADIOBUTTON", "button", BS_RADIOBUTTON, true},
    {"AUTORADIOBUTTON", "button", BS_AUTORADIOBUTTON, true},
    {"GROUPBOX", "button", BS_GROUPBOX, true},
    {"LISTBOX", "listbox", LBS_NOTIFY | WS_BORDER, false},
    {"COMBOBOX", "combobox", CBS_SIMPLE | WS_TABSTOP, false},
    {"EDITTEXT", "edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
};

class Parser {
public:
    Parser(std::vector<Token> tokens, Source& source) : t_(std::move(tokens)), source_(source) {}

    // Moves the result out, so it is meant to be called once per parser.
    std::vector<Resource> Run() {
        while (Peek().kind != Tok::End) Statement();
        return std::move(out_);
    }

private:
    // Looking past the end yields the last token, so callers can look ahead without checking
    // bounds.
    const Token& Peek(size_t ahead = 0) const { return t_[std::min(i_ + ahead, t_.size() - 1)]; }
    // Never steps beyond the last token: at the end of the file it keeps returning Tok::End, which
    // lets the block loops report a missing END.
    Token Take() {
        Token t = Peek();
        if (i_ < t_.size() - 1) ++i_;
        return t;
    }
    bool AcceptPunct(const char* p) {
        if (!IsPunct(Peek(), p)) return false;
        Take();
        return true;
    }
    bool AcceptWord(const char* w) {
        if (!Is(Peek(), w)) return false;
        Take();
        return true;
    }
    void Expect(const char* p, const std::string& what) {
        if (!AcceptPunct(p)) Fail(Peek(), std::string("expected '") + p + "' " + what + ", found " + Describe(Peek()));
    }
    // BEGIN and { are interchangeable, and so are END and }; a block opened with one style may be
    // closed with the other.
    void ExpectBegin(const char* what) {
        if (!AcceptWord("BEGIN") && !AcceptPunct("{")) Fail(Peek(), std::string("expected BEGIN ") + what + ", found " + Describe(Peek()));
    }
    bool AcceptEnd() { return AcceptWord("END") || AcceptPunct("}"); }
    bool AtEndOfBlock() const { return Is(Peek(), "END") || IsPunct(Peek(), "}"); }

    // Adjacent literals are joined as in C, and the limit applies to the sum: 200 and 100 bytes
    // fail together, with the error placed at the first.
    std::string String(const char* what) {
        if (Peek().kind != Tok::String) Fail(Peek(), std::string("expected ") + what + " (a string), found " + Describe(Peek()));
        Token first = Take();
        std::string s = first.text;
        while (Peek().kind == Tok::String) s += Take().text;
        if (s.size() > kMaxString) Fail(first, "string longer than 255 bytes (" + std::to_string(s.size()) + ")");
        return s;
    }

    // Integer expressions with C precedence: | & + - * / and unary - ~.
    int64_t Primary() {
        Token t = Take();
        if (t.kind == Tok::Number) return t.value;
        if (IsPunct(t, "(")) {
            int64_t v = Or();
            Expect(")", "to close '('");
            return v;
        }
        // Unary operators recurse into Primary and not into Mul, so they bind tighter than any
        // binary one: -2 * 3 is (-2) * 3, and -~1 is 2.
        if (IsPunct(t, "-")) return -Primary();
        if (IsPunct(t, "~")) return ~Primary();
        if (IsPunct(t, "+")) return Primary();
        if (t.kind == Tok::Ident) {
            int64_t v = 0;
            if (LookupConstant(t.text, v)) return v;
            Fail(t, "unknown name " + t.text);
        }
        Fail(t, "expected a number, found " + Describe(t));
    }
    // The loop makes operators of equal rank group from the left: 20 / 3 * 2 is 6 * 2 = 12. Add
    // does the same, so 10 - 3 - 2 is 5.
    int64_t Mul() {
        int64_t v = Primary();
        for (;;) {
            if (AcceptPunct("*")) {
                v *= Primary();
            } else if (IsPunct(Peek(), "/")) {
                // Kept so that a zero divisor is reported at the slash.
                Token at = Take();
                int64_t d = Primary();
                if (d == 0) Fail(at, "division by zero");
                v /= d;
            } else {
                return v;
            }
        }
    }
    int64_t Add() {
        int64_t v = Mul();
        for (;;) {
            if (AcceptPunct("+")) v += Mul();
            else if (AcceptPunct("-")) v -= Mul();
            else return v;
        }
    }
    // Binds looser than + as in C: 6 & 2 + 1 is 6 & 3 = 2.
    int64_t And() {
        int64_t v = Add();
        while (AcceptPunct("&")) v &= Add();
        return v;
    }
    // The loosest level and the entry point for a whole expression. It stops at the first token
    // that can't continue it, such as a comma or a keyword.
    int64_t Or() {
        int64_t v = And();
        while (AcceptPunct("|")) v |= And();
        return v;
    }
    // Both bounds are allowed. The first token is saved before parsing, so the error points at the
    // start of the expression. Callers rely on the check when they cast the result to a narrower
    // type.
    int64_t Ranged(const char* what, int64_t lo, int64_t hi) {
        Token at = Peek();
        int64_t v = Or();
        if (v < lo || v > hi)
            Fail(at, std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return v;
    }
    int Coord(const char* what) { return static_cast<int>(Ranged(what, -32768, 32767)); }

    // Members joined by '|'; NOT removes bits from what came before.
    LONG Style(LONG start) {
        // Members are read with And, not Or, which leaves each '|' to this loop and limits NOT to
        // one member. From start 7, "NOT 1 | 8" gives 6 and then 14; with Or it would clear 9. NOT
        // must be tested first, or it would be looked up as a constant.
        uint32_t v = static_cast<uint32_t>(start);
        do {
            if (AcceptWord("NOT")) v &= ~static_cast<uint32_t>(And());
            else v |= static_cast<uint32_t>(And());
        } while (AcceptPunct("|"));
        return static_cast<LONG>(v);
    }

    // Refuses a second resource of the same type and key. Names compare without regard to case, so
    // "About" and "ABOUT" clash. A named resource never equals a numbered one, and ICON 5 and MENU
    // 5 can coexist.
    void Add(Resource r, const Token& at) {
        for (const Resource& o : out_) {
            if (o.type != r.type) continue;
            bool same = r.name.empty() ? (o.name.empty() && o.id == r.id) : strcasecmp(o.name.c_str(), r.name.c_str()) == 0;
            if (same)
                Fail(at, std::string("duplicate ") + TypeWord(r.type) + " " + (r.name.empty() ? std::to_string(r.id) : r.name));
        }
        out_.push_back(std::move(r));
    }

    void Statement() {
        if (Is(Peek(), "STRINGTABLE")) {
            Take();
            StringTable();
            return;
        }
        Token at = Peek();
        Resource r;
        if (at.kind == Tok::String) {
            r.name = Take().text;
            if (r.name.empty() || r.name.size() > kMaxString) Fail(at, "a resource name must have 1 to 255 characters");
        } else if (at.kind == Tok::Ident && Peek(1).kind == Tok::Ident && !IsConstant(at.text)) {
            r.name = Take().text;
        } else {
            r.id = static_cast<uint32_t>(Ranged("resource id", 0, 65535));
        }
        Token type = Take();
        if (Is(type, "DIALOG")) r.type = res::Type::Dialog, r.data = SerializeDialog(Dialog());
        else if (Is(type, "MENU")) r.type = res::Type::Menu, r.data = SerializeMenu(MenuList(1));
        else if (Is(type, "ACCELERATORS")) r.type = res::Type::Accelerators, r.data = SerializeAccelerators(Accelerators());
        else if (Is(type, "BITMAP")) r.type = res::Type::Bitmap;
        else if (Is(type, "ICON")) r.type = res::Type::Icon;
        else if (Is(type, "CURSOR")) r.type = res::Type::Cursor;
        else if (Is(type, "DESKTOPICON")) r.type = res::Type::DesktopIcon, r.data = SerializeDesktopIcon(DesktopPicture());
        else Fail(type, "expected a resource type (DIALOG, MENU, ACCELERATORS, BITMAP, ICON, CURSOR, DESKTOPICON), found " + Describe(type));
        std::optional<res::Image> large;
        if (r.data.empty()) {
            bool icon = r.type != res::Type::Bitmap, cursor = r.type == res::Type::Cursor;
            r.data = SerializeImage(Picture(type, icon, cursor, large));
        }
        Resource big{res::LargeOf(r.type), r.name, r.id, large ? SerializeLargeImage(*large) : std::vector<uint8_t>()};
        Add(std::move(r), at);
        if (large) out_.push_back(std::move(big));
    }
    static bool IsConstant(const std::string& name) {
        int64_t v = 0;
        return LookupConstant(name, v);
    }

    // Stores each string as a resource of its own, without a terminator. Ids must therefore be
    // unique across all tables of the script, not just within one. The comma after the id is
    // optional.
    void StringTable() {
        ExpectBegin("after STRINGTABLE");
        while (!AcceptEnd()) {
            if (Peek().kind == Tok::End) Fail(Peek(), "STRINGTABLE without END");
            Token at = Peek();
            Resource r;
            r.type = res::Type::String;
            r.id = static_cast<uint32_t>(Ranged("string id", 0, 65535));
            AcceptPunct(",");
            std::string s = String("the text of the string");
            r.data.assign(s.begin(), s.end());
            Add(std::move(r), at);
        }
    }

    // The picture, and in large the one at twice its size when a file
    // <name>@2x.png lies beside it.
    res::Image Picture(const Token& type, bool keepMask, bool cursor, std::optional<res::Image>& large) {
        Token at = Peek();
        int64_t depth = Or();
        if (depth != 1 && depth != 4 && depth != 8 && depth != 24)
            Fail(at, type.text + " depth must be 1, 4, 8 or 24, not " + std::to_string(depth));
        Token fileTok = Peek();
        fs::path path;
        res::Image image = PictureFile(static_cast<int>(depth), keepMask, path);
        std::string error;
        fs::path largePath = LargePicturePath(path);
        if (fs::exists(largePath)) {
            source_.AddDependency(largePath);
            Rgba big;
            large.emplace();
            if (!ReadPngFile(largePath, big, error)) Fail(fileTok, error);
            if (!ConvertPicture(big, static_cast<int>(depth), keepMask, *large, error))
                Fail(fileTok, largePath.filename().string() + ": " + error);
            if (large->width != 2 * image.width || large->height != 2 * image.height)
                Fail(fileTok, largePath.filename().string() + " must be twice the size of " + fileTok.text);
        }
        if (Is(Peek(), "HOTSPOT")) {
            Token hot = Take();
            if (!cursor) Fail(hot, "HOTSPOT belongs to a CURSOR");
            image.hotSpot.x = static_cast<LONG>(Ranged("hot spot x", 0, image.width - 1));
            Expect(",", "between the hot spot's x and y");
            image.hotSpot.y = static_cast<LONG>(Ranged("hot spot y", 0, image.height - 1));
        }
        if (large) large->hotSpot = POINT{image.hotSpot.x * 2, image.hotSpot.y * 2};
        return image;
    }

    // A desktop icon: the picture as an ICON of 24 bits takes it, its
    // transparent pixels made clear.
    res::Image DesktopPicture() {
        Token fileTok = Peek();
        fs::path path;
        res::Image image = PictureFile(24, true, path);
        if (image.width > res::format::kMaxDesktopIconSide || image.height > res::format::kMaxDesktopIconSide)
            Fail(fileTok, fileTok.text + ": a desktop icon is at most " +
                              std::to_string(res::format::kMaxDesktopIconSide) + " pixels wide and high");
        return image;
    }

    // The picture file named next, at that depth; its path in path.
    res::Image PictureFile(int depth, bool keepMask, fs::path& path) {
        Token fileTok = Peek();
        std::string name = String("the picture's file name");
        path = source_.Locate(name, fileTok.file);
        if (path.empty()) Fail(fileTok, "picture not found: " + name);
        source_.AddDependency(path);
        Rgba rgba;
        res::Image image;
        std::string error;
        if (!ReadPngFile(path, rgba, error)) Fail(fileTok, error);
        if (!ConvertPicture(rgba, depth, keepMask, image, error)) Fail(fileTok, name + ": " + error);
        return image;
    }

    res::DialogTemplate Dialog() {
        res::DialogTemplate d;
        Rect(d, "dialog's");
        // A default only: STYLE starts from 0 and replaces it, unlike a control's style, which
        // adds to its default.
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        bool hasFont = false;
        // The settings may come in any order; if one is repeated, the last wins.
        for (;;) {
            if (AcceptWord("STYLE")) {
                d.style = Style(0);
            } else if (AcceptWord("CAPTION")) {
                d.caption = String("the caption");
            } else if (AcceptWord("FONT")) {
                d.pointSize = static_cast<int>(Ranged("font size", 1, 72));
                Expect(",", "between the font size and face");
                d.fontName = String("the font face");
                hasFont = true;
            } else {
                break;
            }
        }
        // Added after the loop, because a STYLE that follows CAPTION or FONT would otherwise wipe
        // these bits out.
        if (!d.caption.empty()) d.style |= WS_CAPTION;
        if (hasFont) d.style |= DS_SETFONT;
        ExpectBegin("before the dialog's controls");
        while (!AcceptEnd()) d.items.push_back(Control());
        return d;
    }

    res::DialogItem Control() {
        Token kw = Take();
        res::DialogItem item;
        if (Is(kw, "CONTROL")) {
            item.text = String("the control's text");
            Expect(",", "after the control's text");
            // The range takes 16-bit ids written either signed or unsigned, so both -1 and 65535
            // are accepted.
            item.id = static_cast<int>(Ranged("control id", -32768, 65535));
            Expect(",", "after the control id");
            item.className = String("the control's class");
            if (item.className.empty()) Fail(kw, "empty control class");
            // Gives class names the lower-case spelling used in kControls. The cast matters
            // because tolower is undefined for negative char values.
            for (char& c : item.className) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Expect(",", "after the control's class");
            item.style = Style(WS_CHILD | WS_VISIBLE);
            Expect(",", "after the control's style");
            Rect(item, "control's");
            return item;
        }
        for (const ControlKind& k : kControls) {
            if (!Is(kw, k.word)) continue;
            item.className = k.className;
            if (k.hasText) {
                item.text = String("the control's text");
                Expect(",", "after the control's text");
            }
            item.id = static_cast<int>(Ranged("control id", -32768, 65535));
            Expect(",", "after the control id");
            Rect(item, "control's");
            item.style = WS_CHILD | WS_VISIBLE | k.style;
            // The optional style builds on the one from the table, so NOT WS_BORDER takes the
            // border off an EDITTEXT.
            if (AcceptPunct(",")) item.style = Style(item.style);
            return item;
        }
        // Reached only when no keyword matched, so running out of tokens gets its own message.
        if (kw.kind == Tok::End) Fail(kw, "DIALOG without END");
        Fail(kw, "expected a control (CONTROL, LTEXT, PUSHBUTTON, ...) or END, found " + Describe(kw));
    }
    // x, y, width, height of a dialog or a control.
    template <class Placed>
    void Rect(Placed& r, const std::string& whose) {
        r.x = Coord("x");
        Expect(",", "after the " + whose + " x");
        r.y = Coord("y");
        Expect(",", "after the " + whose + " y");
        r.cx = Coord("width");
        Expect(",", "after the " + whose + " width");
        r.cy = Coord("height");
    }

    UINT MenuOptions() {
        UINT flags = 0;
        for (;;) {
            // Commas between options may be left out, but one that is present must be followed by
            // an option. Without a comma, the first other word ends the list and stays unread.
            bool comma = AcceptPunct(",");
            if (AcceptWord("CHECKED")) flags |= MF_CHECKED;
            else if (AcceptWord("GRAYED")) flags |= MF_GRAYED;
            else if (AcceptWord("INACTIVE")) flags |= MF_DISABLED;
            else if (AcceptWord("HELP")) flags |= MF_HELP;
            else if (comma) Fail(Peek(), "expected a menu option (CHECKED, GRAYED, INACTIVE, HELP), found " + Describe(Peek()));
            else return flags;
        }
    }

    std::vector<res::MenuItem> MenuList(int depth) {
        // Checked on entry, which also bounds the recursion through nested popups; the outermost
        // menu counts as depth 1.
        if (depth > res::format::kMaxMenuDepth) Fail(Peek(), "popups nested more than 8 deep");
        ExpectBegin("to open the menu");
        std::vector<res::MenuItem> items;
        while (!AcceptEnd()) {
            Token kw = Take();
            res::MenuItem item;
            if (Is(kw, "MENUITEM")) {
                if (AcceptWord("SEPARATOR")) {
                    item.flags = MF_SEPARATOR;
                } else {
                    item.text = String("the item's text");
                    Expect(",", "after the item's text");
                    item.id = static_cast<UINT>(Ranged("menu id", 0, 65535));
                    item.flags = MenuOptions();
                }
            } else if (Is(kw, "POPUP")) {
                item.text = String("the popup's text");
                // A popup takes no id in the script; its entries are read by the recursive call,
                // after its options.
                item.flags = MF_POPUP | MenuOptions();
                item.children = MenuList(depth + 1);
            } else if (kw.kind == Tok::End) {
                Fail(kw, "MENU without END");
            } else {
                Fail(kw, "expected MENUITEM, POPUP or END, found " + Describe(kw));
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    std::vector<res::Accelerator> Accelerators() {
        ExpectBegin("after ACCELERATORS");
        std::vector<res::Accelerator> table;
        while (!AcceptEnd()) {
            if (Peek().kind == Tok::End) Fail(Peek(), "ACCELERATORS without END");
            Token at = Peek();
            res::Accelerator a;
            bool character = at.kind == Tok::String;
            int key = 0;
            if (character) {
                std::string s = Take().text;
                // The cast keeps character codes above 127 positive.
                if (s.size() == 1) key = static_cast<unsigned char>(s[0]);
                else if (s.size() == 2 && s[0] == '^' && std::isalpha(static_cast<unsigned char>(s[1])))
                    key = std::toupper(static_cast<unsigned char>(s[1])) - '@';
                else Fail(at, "an accelerator's key is one character or ^ and a letter, not \"" + s + "\"");
            } else {
                // Without quotes the key is a numeric expression, so constants work too.
                key = static_cast<int>(Ranged("key", 1, 65535));
            }
            Expect(",", "after the accelerator's key");
            a.command = static_cast<WORD>(Ranged("command id", 0, 65535));
            // Options follow the same comma rule as in MenuOptions. VIRTKEY and ASCII set and
            // clear one flag, so the later of the two decides.
            for (;;) {
                bool comma = AcceptPunct(",");
                if (AcceptWord("VIRTKEY")) a.flags |= FVIRTKEY;
                else if (AcceptWord("ASCII")) a.flags &= static_cast<BYTE>(~FVIRTKEY);
                else if (AcceptWord("ALT")) a.flags |= FALT;
                else if (AcceptWord("SHIFT")) a.flags |= FSHIFT;
                else if (AcceptWord("CONTROL")) a.flags |= FCONTROL;
                else if (AcceptWord("NOINVERT")) a.flags |= FNOINVERT;
                else if (comma) Fail(Peek(), "expected an accelerator option (VIRTKEY, ASCII, ALT, SHIFT, CONTROL, NOINVERT), found " + Describe(Peek()));
                else break;
            }
            // Judged after all options are read, because VIRTKEY may come after SHIFT or after the
            // key.
            bool virt = a.flags & FVIRTKEY;
            if (!virt && (a.flags & (FSHIFT | FCONTROL))) Fail(at, "SHIFT and CONTROL need VIRTKEY");
            if (virt && character) {
                // Virtual key codes of letters and digits equal their upper-case ASCII codes, so
                // "a" becomes 65. "^C" has already become 67 - 64 = 3 and is refused here.
                if (!std::isalnum(key)) Fail(at, "a VIRTKEY string must be a letter or digit");
                key = std::toupper(key);
            }
            a.key = static_cast<WORD>(key);
            table.push_back(a);
        }
        return table;
    }

    std::vector<Token> t_;
    size_t i_ = 0;
    // Not owned; it must outlive the parser.
    Source& source_;
    std::vector<Resource> out_;
};

}  // namespace

std::vector<Resource> ParseScript(const fs::path& script, const std::vector<fs::path>& searchDirs,
                                  std::vector<fs::path>* dependencies) {
    Source source(searchDirs);
    std::vector<Token> tokens = source.Read(script);
    std::vector<Resource> out = Parser(std::move(tokens), source).Run();
    // Read after Run, since parsing adds the pictures to the files. The pointer may be null, and a
    // failed parse leaves the caller's list untouched.
    if (dependencies) *dependencies = source.files();
    return out;
}

std::vector<uint8_t> CompileScript(const fs::path& script, const std::vector<fs::path>& searchDirs,
                                   std::vector<fs::path>* dependencies) {
    return WriteContainer(ParseScript(script, searchDirs, dependencies));
}

}  // namespace rc
