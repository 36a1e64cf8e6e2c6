/*
 * Loads the whole script into memory, then passes over it twice: once with a cursor through each
 * STRINGTABLE block, once line by line with a regular expression for bitmaps. The cursor is passed
 * by reference to the two helpers, which leave it just past what they took. The first malformed
 * table entry ends the read with a message in error and no partial result.
 */
#include "string_table.h"

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Reads one string literal at text[pos] (which is '"'), with the C escapes
// the scripts use; returns false on an unterminated literal.
bool Literal(const std::string& text, size_t& pos, std::string& out) {
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '"') {
            // A doubled quote stands for one quote, so "a""b" reads as a"b, while "a" "b" with a
            // blank between is two literals.
            if (pos + 1 < text.size() && text[pos + 1] == '"') {
                out += '"';
                ++pos;
                continue;
            }
            ++pos;
            return true;
        }
        if (c == '\n') return false;
        if (c == '\\' && pos + 1 < text.size()) {
            char e = text[++pos];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            continue;
        }
        out += c;
    }
    return false;
}

void SkipBlanks(const std::string& text, size_t& pos) {
    while (pos < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[pos]))) {
            ++pos;
        } else if (text.compare(pos, 2, "//") == 0) {
            pos = text.find('\n', pos);
            if (pos == std::string::npos) pos = text.size();
        } else {
            break;
        }
    }
}

}  // namespace

std::optional<ModuleScript> ReadModuleScript(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    ModuleScript script;

    size_t table = text.find("STRINGTABLE");
    while (table != std::string::npos) {
        size_t pos = text.find("BEGIN", table);
        // END must start its line, so the word inside a string does not close the block.
        size_t end = text.find("\nEND", table);
        if (pos == std::string::npos || end == std::string::npos) {
            error = "STRINGTABLE without BEGIN ... END";
            return std::nullopt;
        }
        pos += 5;
        for (SkipBlanks(text, pos); pos < end; SkipBlanks(text, pos)) {
            size_t digits = pos;
            while (pos < end && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
            if (pos == digits) {
                error = "expected a string id at: " + text.substr(digits, 30);
                return std::nullopt;
            }
            int id = std::stoi(text.substr(digits, pos - digits));
            SkipBlanks(text, pos);
            if (pos < end && text[pos] == ',') ++pos;
            SkipBlanks(text, pos);
            std::string value;
            bool any = false;
            // Adjacent literals append to the same value, so a long string may be split over
            // several lines.
            while (pos < end && text[pos] == '"') {
                if (!Literal(text, pos, value)) {
                    error = "unterminated string " + std::to_string(id);
                    return std::nullopt;
                }
                any = true;
                SkipBlanks(text, pos);
            }
            // emplace leaves an existing id untouched and returns false, which is how a duplicate
            // is caught, across tables too.
            if (!any || !script.strings.emplace(id, value).second) {
                error = "string " + std::to_string(id) + " missing or given twice";
                return std::nullopt;
            }
        }
        table = text.find("STRINGTABLE", end);
    }

    static const std::regex kBitmap(R"(^\s*(\d+)\s+BITMAP\s+24\s+\"([^\"]+)\")");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // A repeated bitmap id replaces the earlier file name, unlike a repeated string id, which
        // is an error.
        if (std::regex_search(line, m, kBitmap)) script.bitmaps[std::stoi(m[1])] = m[2];
    }
    return script;
}
