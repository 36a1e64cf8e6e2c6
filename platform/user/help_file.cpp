// Reading a help file into topics, headings, paragraphs and links (docs/help-
// file.md).
#include "platform/user/help_file.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/kernel/profile_io.h"

namespace user::help {

namespace {

// 4 << 20 is 4194304 bytes, or 4 MiB.
constexpr off_t kMaxFile = 4 << 20;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IdChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

struct PendingLink {
    size_t paragraph, span;
    std::string target;
};

// Inline marks of one paragraph's joined text: [text](id), *bold*, \[.
std::vector<Span> Inline(const std::string& s, std::vector<std::string>& targets) {
    std::vector<Span> out;
    Span cur;
    auto flush = [&] {
        // Empty spans are not kept, so marks that stand side by side leave nothing behind.
        if (!cur.text.empty()) out.push_back(cur);
        cur.text.clear();
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\' && i + 1 < s.size() && s[i + 1] == '[') {
            cur.text += '[';
            ++i;
            continue;
        }
        if (c == '[') {
            size_t close = s.find(']', i + 1);
            // A link needs "](" with nothing between and a non-empty id of IdChar characters.
            // Otherwise the bracket falls through and is kept as ordinary text.
            if (close != std::string::npos && close + 1 < s.size() && s[close + 1] == '(') {
                size_t end = s.find(')', close + 2);
                std::string id = end == std::string::npos ? "" : s.substr(close + 2, end - close - 2);
                if (!id.empty() && std::all_of(id.begin(), id.end(), IdChar)) {
                    flush();
                    // For now the link number is an index into targets, not a topic; Parse
                    // replaces it once the topics are known.
                    Span link{s.substr(i + 1, close - i - 1), cur.bold, static_cast<int>(targets.size())};
                    targets.push_back(Lower(id));
                    out.push_back(link);
                    i = end;
                    continue;
                }
            }
        }
        // An opening star needs another one later in the paragraph, so the star in "2 * 3" stays
        // text.
        if (c == '*' && (cur.bold || s.find('*', i + 1) != std::string::npos)) {
            flush();
            cur.bold = !cur.bold;
            continue;
        }
        cur.text += c;
    }
    flush();
    return out;
}

}  // namespace

std::optional<File> Parse(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c == '\t' ? ' ' : c;
        }
    }
    if (!line.empty()) lines.push_back(line);

    File f;
    std::vector<std::vector<std::string>> targets;  // per topic, by span link index
    std::vector<std::string> para;
    auto endParagraph = [&] {
        // Lines before the first @topic belong to no topic and are dropped.
        if (para.empty() || f.topics.empty()) {
            para.clear();
            return;
        }
        Paragraph p;
        // The first line alone decides: two leading blanks make the whole paragraph preformatted,
        // with its line breaks kept.
        if (para[0].starts_with("  ")) {
            p.kind = Paragraph::Kind::Preformatted;
            p.lines = para;
        } else {
            std::string joined;
            for (const std::string& l : para) joined += (joined.empty() ? "" : " ") + l;
            if (joined.starts_with("- ")) {
                p.kind = Paragraph::Kind::Item;
                joined = joined.substr(2);
            }
            p.spans = Inline(joined, targets.back());
        }
        f.topics.back().paragraphs.push_back(std::move(p));
        para.clear();
    };
    for (const std::string& l : lines) {
        if (l.starts_with("@topic ")) {
            // The open paragraph must be closed before the new topic is added, since endParagraph
            // appends to the last topic.
            endParagraph();
            std::istringstream in(l.substr(7));
            Topic t;
            in >> t.id;
            std::getline(in >> std::ws, t.title);
            if (t.id.empty() || !std::all_of(t.id.begin(), t.id.end(), IdChar)) return std::nullopt;
            t.id = Lower(t.id);
            f.topics.push_back(std::move(t));
            // Grows in step with f.topics, so both can be indexed by the same topic number.
            targets.emplace_back();
        } else if (l.find_first_not_of(' ') == std::string::npos) {
            endParagraph();
        } else if (l.starts_with('#')) {
            // A comment line is skipped without ending the paragraph around it.
            continue;
        } else {
            // Each "- " line is an item of its own, blank line or not.
            if (l.starts_with("- ") && !para.empty() && !para[0].starts_with("  ")) endParagraph();
            para.push_back(l);
        }
    }
    endParagraph();
    if (f.topics.empty()) return std::nullopt;
    // Links name topics by id; one to an id the file lacks is plain text.
    for (size_t t = 0; t < f.topics.size(); ++t)
        for (Paragraph& p : f.topics[t].paragraphs)
            for (Span& s : p.spans) {
                if (s.link < 0) continue;
                const std::string& want = targets[t][s.link];
                // Where two topics share an id, the first one in the file is found.
                auto it = std::find_if(f.topics.begin(), f.topics.end(), [&](const Topic& x) { return x.id == want; });
                s.link = it == f.topics.end() ? -1 : static_cast<int>(it - f.topics.begin());
            }
    return f;
}

// Read like a profile: never blocking on a FIFO or device, regular files only.
std::optional<File> Load(const std::string& path) {
    const profile::FileContent content = profile::ReadFile(path, kMaxFile);
    if (content.state != profile::FileContent::State::Read) return std::nullopt;
    // A NUL byte marks the content as something other than text.
    if (content.bytes.find('\0') != std::string::npos) return std::nullopt;
    return Parse(content.bytes);
}

}  // namespace user::help
