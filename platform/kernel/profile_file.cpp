// A profile file line by line: sections and keys found without regard to case,
// values set and erased in place.
#include "platform/kernel/profile_file.h"

#include <algorithm>

namespace profile {
namespace {

// '\n' is absent because the lines are already split at it; '\r' covers a last line that ends in a
// bare one.
constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// ASCII only and independent of the locale; other bytes must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

enum class Kind { Other, Section, Key };

// The views point into the classified text and are invalid once that line is changed or moved.
struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

// Comments (';' or '#') and lines that are neither a header nor "key=value"
// are Other: kept in place, never read.
Parsed Classify(std::string_view text) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '#') return {};
    if (t.front() == '[') {
        const size_t close = t.find(']');
        if (close == std::string_view::npos) return {};
        // "[ Main ] x" names the section "Main"; what follows the bracket is ignored.
        return {Kind::Section, Trim(t.substr(1, close - 1)), {}};
    }
    // The first '=' splits the line, so "a = b=c" gives key "a" and value "b=c". "a=" is a key
    // with an empty value, not a missing one.
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) return {};
    const std::string_view key = Trim(t.substr(0, eq));
    if (key.empty()) return {};
    return {Kind::Key, key, Trim(t.substr(eq + 1))};
}

// Takes off one pair of quotes, the pair Encode adds, then ends the value at its first NUL.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v.substr(0, v.find('\0'));
}

// Quotes a value that would not read back as itself otherwise.
std::string Encode(std::string_view v) {
    // Reading trims blanks at the edges and strips one pair of quotes. So a value of blank-a is
    // stored as "\" a\"", and one already in quotes gets a second pair.
    const bool blankEdge = !v.empty() && (kBlanks.find(v.front()) != std::string_view::npos ||
                                          kBlanks.find(v.back()) != std::string_view::npos);
    const bool quoted = v.size() >= 2 && v.front() == '"' && v.back() == '"';
    if (!blankEdge && !quoted) return std::string(v);
    std::string out(1, '"');
    out.append(v).push_back('"');
    return out;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A ']' inside the name would end the header early when read back.
bool StorableSection(std::string_view name) { return !HasLineBreak(name) && name.find(']') == std::string_view::npos; }

// Such a key would split at the wrong place or read back as a header or comment.
bool StorableKey(std::string_view key) {
    return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
           key.front() != ';' && key.front() != '#';
}

}  // namespace

// "a\r\nb" becomes "a" with end "\r\n" and "b" with no end. A final newline adds no empty line
// after it.
ProfileFile::ProfileFile(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t nl = bytes.find('\n');
        if (nl == std::string_view::npos) {
            lines_.push_back({std::string(bytes), ""});
            break;
        }
        std::string_view text = bytes.substr(0, nl);
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
            lines_.push_back({std::string(text), "\r\n"});
        } else {
            lines_.push_back({std::string(text), "\n"});
        }
        bytes.remove_prefix(nl + 1);
    }
}

// The range runs from the header up to, but not including, the next header or the end of the file.
// Where a section name is repeated, only its first range is found.
std::optional<ProfileFile::Range> ProfileFile::FindSection(std::string_view name) const {
    name = Trim(name);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Parsed p = Classify(lines_[i].text);
        if (p.kind != Kind::Section || !SameName(p.name, name)) continue;
        size_t end = i + 1;
        while (end < lines_.size() && Classify(lines_[end].text).kind != Kind::Section) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

// The first of several equal keys wins; the search starts below the header.
std::optional<size_t> ProfileFile::FindKey(const Range& range, std::string_view key) const {
    key = Trim(key);
    for (size_t i = range.header + 1; i < range.end; ++i) {
        const Parsed p = Classify(lines_[i].text);
        if (p.kind == Kind::Key && SameName(p.name, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key) const {
    const auto range = FindSection(section);
    if (!range) return std::nullopt;
    const auto line = FindKey(*range, key);
    if (!line) return std::nullopt;
    // An empty value comes back as an empty string, so callers can tell it from a missing key.
    return std::string(Unquote(Classify(lines_[*line].text).value));
}

std::vector<std::string> ProfileFile::Sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        const Parsed p = Classify(line.text);
        if (p.kind != Kind::Section) continue;
        // Repeated names are listed once, in their first spelling.
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, p.name); }))
            names.emplace_back(p.name);
    }
    return names;
}

std::vector<std::string> ProfileFile::Keys(std::string_view section) const {
    std::vector<std::string> names;
    const auto range = FindSection(section);
    if (!range) return names;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        const Parsed p = Classify(lines_[i].text);
        if (p.kind != Kind::Key) continue;
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, p.name); }))
            names.emplace_back(p.name);
    }
    return names;
}

// New lines take the file's own line end: that of its first ended line.
std::string ProfileFile::NewLineEnd() const {
    for (const Line& line : lines_)
        if (!line.end.empty()) return line.end;
    return "\n";
}

void ProfileFile::Insert(size_t at, std::string text) {
    const std::string end = NewLineEnd();
    // An unended last line gets its end first; otherwise adding "b=2" after "a=1" would write
    // "a=1b=2".
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), end});
    ++changes_;
}

bool ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    // All checks come before the first edit, so a refused Set leaves the lines as they were.
    if (!StorableSection(section) || !StorableKey(key) || HasLineBreak(value)) return false;
    std::string line = std::string(key) + "=" + Encode(value);

    const auto range = FindSection(section);
    if (!range) {
        std::string header(1, '[');
        header.append(section).push_back(']');
        // Both lines go to the end of the file, the header first so that the key falls inside its
        // section.
        Insert(lines_.size(), std::move(header));
        Insert(lines_.size(), std::move(line));
        return true;
    }
    if (const auto at = FindKey(*range, key)) {
        // Setting the same text again is no change and causes no rewrite. The comparison covers
        // the whole line, so "a = 1" set to 1 becomes "a=1" and does count.
        if (lines_[*at].text != line) {
            lines_[*at].text = std::move(line);
            ++changes_;
        }
        return true;
    }
    // After the section's last key, so that blank lines and comments leading
    // into the next section stay in front of it.
    size_t after = range->header;
    // With the header at 4, a key at 5, a blank at 6 and the next header at 7, the new line goes
    // in at 6. A section without keys gets it right under its header.
    for (size_t i = range->header + 1; i < range->end; ++i)
        if (Classify(lines_[i].text).kind == Kind::Key) after = i;
    Insert(after + 1, std::move(line));
    return true;
}

void ProfileFile::EraseKey(std::string_view section, std::string_view key) {
    auto range = FindSection(section);
    if (!range) return;
    // Repeated keys all go, since removing only the first would let the next one show through.
    while (const auto at = FindKey(*range, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
        // The lines below have moved up by one, so the range must shrink or it would reach into
        // the next section.
        --range->end;
        ++changes_;
    }
}

void ProfileFile::EraseSection(std::string_view section) {
    // Loops because erasing the first range brings a later section of the same name into view.
    // Comments and blank lines within each range go with it.
    while (const auto range = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
        ++changes_;
    }
}

// The inverse of the constructor: texts and their ends joined in order.
std::string ProfileFile::Bytes() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out;
}

}  // namespace profile
