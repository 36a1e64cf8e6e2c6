// kv_rc: compiles a resource script into a resource container.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/rc/compiler.h"
#include "tools/rc/source.h"

namespace fs = std::filesystem;

namespace {

// Exit status 2 marks a wrong command line; a failed compile or write ends with 1 instead.
int Usage() {
    std::fprintf(stderr, "usage: kv_rc [-I dir]... -o out.res [--embed out.cpp] [--depfile out.d] script.rc\n");
    return 2;
}

// Written beside the target and renamed, so a failed build leaves no half file.
bool WriteFile(const fs::path& path, const void* data, size_t size) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename, so the finished name never points
        // at a file still open here.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

// Make-style escaping of blanks in depfile paths.
std::string Escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> dirs;
    fs::path output, embed, depfile, script;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but comes last matches none of these branches and ends in
        // Usage, as does a second script name. A repeated -o, --embed or --depfile replaces the
        // earlier value, while each -I adds a folder.
        if (a == "-I" && i + 1 < argc) dirs.emplace_back(argv[++i]);
        else if (a.rfind("-I", 0) == 0 && a.size() > 2) dirs.emplace_back(a.substr(2));
        else if (a == "-o" && i + 1 < argc) output = argv[++i];
        else if (a == "--embed" && i + 1 < argc) embed = argv[++i];
        else if (a == "--depfile" && i + 1 < argc) depfile = argv[++i];
        else if (!a.empty() && a[0] != '-' && script.empty()) script = a;
        else return Usage();
    }
    if (script.empty() || output.empty()) return Usage();
    std::vector<uint8_t> container;
    std::vector<fs::path> dependencies;
    try {
        container = rc::CompileScript(script, dirs, &dependencies);
    } catch (const rc::Error& e) {
        std::fprintf(stderr, "%s\n", e.message.c_str());
        return 1;
    }
    if (!WriteFile(output, container.data(), container.size())) {
        std::fprintf(stderr, "%s: cannot write\n", output.c_str());
        return 1;
    }
    if (!depfile.empty()) {
        // The target is written as given on the command line, because make matches it by name; the
        // files it depends on are made absolute. The result reads like "out.res: /src/a.rc
        // /src/b.h".
        std::string rule = Escaped(output.string()) + ":";
        for (const fs::path& d : dependencies) rule.append(" ").append(Escaped(fs::absolute(d).string()));
        rule += "\n";
        if (!WriteFile(depfile, rule.data(), rule.size())) {
            std::fprintf(stderr, "%s: cannot write\n", depfile.c_str());
            return 1;
        }
    }
    if (!embed.empty()) {
        // The source is built from the container in memory, so it holds the same bytes as were
        // written to the output.
        std::string source = rc::EmbedSource(container);
        if (!WriteFile(embed, source.data(), source.size())) {
            std::fprintf(stderr, "%s: cannot write\n", embed.c_str());
            return 1;
        }
    }
    return 0;
}
