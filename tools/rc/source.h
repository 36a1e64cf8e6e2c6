// Reading a resource script into tokens: comments, strings, numbers and the
// preprocessor (#include, #define, conditionals) are handled here, so the
// parser sees one flat list with every macro already expanded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rc {

enum class Tok { Ident, Number, String, Punct, End };

struct Token {
    Tok kind = Tok::End;
    std::string text;   // identifier, punctuation, or the decoded string
    int64_t value = 0;  // numbers
    std::string file;
    int line = 0;
};

// Thrown for any error in a script; the message already names file and line.
struct Error {
    std::string message;
};
[[noreturn]] void Fail(const std::string& file, int line, const std::string& what);
[[noreturn]] void Fail(const Token& at, const std::string& what);

class Source {
public:
    explicit Source(std::vector<std::filesystem::path> searchDirs) : searchDirs_(std::move(searchDirs)) {}

    // Reads the script and everything it includes into tokens, ending with End.
    std::vector<Token> Read(const std::filesystem::path& script);

    // A file beside `from` or in a search folder; empty when there is none.
    std::filesystem::path Locate(const std::string& name, const std::string& from) const;

    // Every file read so far (the script, its includes), for a depfile.
    const std::vector<std::filesystem::path>& files() const { return files_; }
    void AddDependency(const std::filesystem::path& p) { files_.push_back(p); }

private:
    struct Macro {
        std::vector<Token> body;
    };
    void ReadFile(const std::filesystem::path& path, const Token* includedFrom);
    void Directive(const std::string& text, const std::string& file, int line, bool header);
    void Emit(const Token& t, int depth);
    bool Active() const;

    std::vector<std::filesystem::path> searchDirs_;
    std::map<std::string, Macro> macros_;
    std::set<std::string> onceFiles_;
    std::vector<std::filesystem::path> openFiles_;
    struct Condition {
        bool taking;  // this branch is read
        bool seenElse;
        int line;
    };
    std::vector<Condition> conditions_;
    std::vector<Token> out_;
    std::vector<std::filesystem::path> files_;
};

}  // namespace rc
