// An in-memory profile file: sections "[name]" and lines "key=value", kept
// line by line so that a write changes only the lines it must.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// Names are matched without regard to ASCII case and with blanks around them
// ignored. When a section name appears twice, the first one is the section for
// reads and writes alike (later ones are kept as they are); within a section
// the first line of a key is its value.
class ProfileFile {
public:
    ProfileFile() = default;
    explicit ProfileFile(std::string_view bytes);

    // The value with blanks around it trimmed and one pair of enclosing double
    // quotes removed, up to its first NUL byte.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // Names in file order, each once.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

    // Replaces the key's line or adds the key (and its section). Fails for
    // names or values that cannot be stored on one line.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key from the section.
    void EraseKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines.
    void EraseSection(std::string_view section);

    std::string Bytes() const;
    // Grows with every edit that changed a line, so a caller can tell an
    // edit that left the file as it was.
    uint64_t Changes() const { return changes_; }

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "", "\n" or "\r\n"
    };
    struct Range {
        size_t header;
        size_t end;  // one past the section's last line
    };

    std::optional<Range> FindSection(std::string_view name) const;
    std::optional<size_t> FindKey(const Range& range, std::string_view key) const;
    std::string NewLineEnd() const;
    void Insert(size_t at, std::string text);

    std::vector<Line> lines_;
    uint64_t changes_ = 0;
};

}  // namespace profile
