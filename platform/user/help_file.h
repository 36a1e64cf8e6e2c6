// The help viewer's reading of help files (docs/help-file.md). Not for the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace user::help {

struct Span {
    std::string text;
    bool bold = false;
    int link = -1;  // the topic it opens, or -1
};

struct Paragraph {
    enum class Kind { Text, Item, Preformatted } kind = Kind::Text;
    std::vector<Span> spans;         // Text and Item
    std::vector<std::string> lines;  // Preformatted
};

struct Topic {
    std::string id;
    std::string title;
    std::vector<Paragraph> paragraphs;
};

struct File {
    std::vector<Topic> topics;  // the first is the index
};

// nullopt for a file without topics.
std::optional<File> Parse(std::string_view text);
// nullopt for a file that cannot be read or holds no topic.
std::optional<File> Load(const std::string& path);

}  // namespace user::help
