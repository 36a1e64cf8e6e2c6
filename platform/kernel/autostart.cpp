// The desktop autostart entries made from the system profile's run line:
// written, kept up to date and removed.
#include "platform/kernel/autostart.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/kernel/modules.h"
#include "platform/kernel/profile_io.h"
#include "platform/kernel/program_files.h"
#include "platform/kernel/program_name.h"
#include "platform/kernel/user_dirs.h"

namespace kv {
namespace {

constexpr std::string_view kSuffix = ".desktop";

// Entries are named <program name>-<hash>.desktop and marked X-<Title>-Run=.
std::string Prefix() { return ProgramName() + "-"; }
std::string Marker() { return "X-" + ProgramTitle() + "-Run="; }

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length, so 0xE2 announces three bytes. A stray
        // continuation byte gives 0 and fails, as does a sequence cut off by the end of the
        // string.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// A desktop entry holds UTF-8 text on one line, so other paths get no entry.
bool Startable(const std::string& path) {
    if (path.empty() || path[0] != '/' || !ValidUtf8(path)) return false;
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    struct stat st;
    // stat follows links, so a link to an executable counts. The regular file test is needed
    // because directories can pass the X_OK check as well.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The string escapes of a desktop entry value.
std::string EscapeValue(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\')
            out += "\\\\";
        else if (value[i] == ' ' && i == 0)
            out += "\\s";
        else
            out += value[i];
    }
    return out;
}

std::string EntryName(const std::string& path) {
    // The name depends on the path alone, so a later run finds the entry it wrote earlier for the
    // same program.
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return Prefix() + hex + std::string(kSuffix);
}

// The result must be the same for the same path: MirrorRunLine compares it with the file byte for
// byte, and any change to this text causes existing entries to be rewritten.
std::string EntryText(const std::string& path) {
    const std::string file = path.substr(path.rfind('/') + 1);
    const std::string self = ExecutablePath();
    // Only the file names are compared, so a copy of this program in another directory also gets
    // its title and icon.
    const bool ours = file == self.substr(self.rfind('/') + 1);
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + EscapeValue(ours ? ProgramTitle() : file) + "\n";
    text += "Comment=Started at login: listed in the run line of the system profile\n";
    text += "Exec=" + DesktopExecValue(path) + "\n";
    text += "TryExec=" + EscapeValue(path) + "\n";
    if (ours) text += "Icon=" + ProgramName() + "\n";
    text += "Terminal=false\n";
    // IsOurs looks for this line; without it the entry could not be updated or removed later.
    text += Marker() + EscapeValue(path) + "\n";
    return text;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Ours: a plain file of our name pattern with the marker line in it.
bool IsOurs(const std::string& dir, std::string_view name) {
    if (!name.starts_with(Prefix()) || !EndsWith(name, kSuffix)) return false;
    const std::string path = dir + "/" + std::string(name);
    struct stat st;
    // lstat does not follow links, so a symbolic link with a matching name is not ours.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const profile::FileContent content = profile::ReadFile(path);
    if (content.state != profile::FileContent::State::Read) return false;
    // The marker must start a line.
    const std::string marker = Marker();
    for (size_t at = content.bytes.find(marker); at != std::string::npos; at = content.bytes.find(marker, at + 1))
        if (at == 0 || content.bytes[at - 1] == '\n') return true;
    return false;
}

// Names are gathered in full before the caller deletes anything, so the directory does not change
// while it is being read. A directory that cannot be opened counts as having no entries.
std::set<std::string> OurEntries(const std::string& dir) {
    std::set<std::string> ours;
    const std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
    if (!d) return ours;
    while (const dirent* e = ::readdir(d.get()))
        if (IsOurs(dir, e->d_name)) ours.insert(e->d_name);
    return ours;
}

}  // namespace

std::string AutostartDirectory() { return ConfigHome() + "/autostart"; }

std::vector<std::string> RunLinePrograms(std::string_view run) {
    // Each blank- or comma-free piece, by its place in the line.
    struct Piece {
        size_t begin, end;
        bool afterComma;
    };
    std::vector<Piece> pieces;
    bool comma = true;
    for (size_t i = 0; i < run.size();) {
        if (IsSeparator(run[i])) {
            // One comma anywhere among the separators is enough, so "a , b" splits as firmly as
            // "a,b".
            comma = comma || run[i] == ',';
            ++i;
            continue;
        }
        const size_t begin = i;
        while (i < run.size() && !IsSeparator(run[i])) ++i;
        pieces.push_back({begin, i, comma});
        comma = false;
    }
    std::vector<std::string> programs;
    for (size_t first = 0; first < pieces.size();) {
        // The longest run of pieces joined only by blanks that names a program.
        size_t last = first;
        while (last + 1 < pieces.size() && !pieces[last + 1].afterComma) ++last;
        size_t taken = 0;
        // Paths may contain blanks, so the longest join is tried first and shortened piece by
        // piece. For "/opt/My App/run /bin/x" all three pieces fail together, then the first two
        // match if that file can be started, and "/bin/x" is tried next.
        for (size_t end = last + 1; end > first && taken == 0; --end) {
            const std::string path(run.substr(pieces[first].begin, pieces[end - 1].end - pieces[first].begin));
            if (Startable(path)) {
                programs.push_back(path);
                taken = end - first;
            }
        }
        // When nothing matches, one piece is skipped and the search restarts at the next, which
        // passes over arguments and missing programs.
        first += taken > 0 ? taken : 1;
    }
    return programs;
}

std::string DesktopExecValue(const std::string& path) {
    // Quoted as an argument first; the value's own escapes come on top, so
    // a backslash in the path is four in the file.
    std::string quoted = "\"";
    for (char c : path) {
        // These four characters keep a special meaning inside double quotes, and a single '%'
        // would start a field code. "/a$b" is quoted with one backslash, which EscapeValue then
        // doubles.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return EscapeValue(quoted);
}

bool MirrorRunLine(std::string_view run, const std::string& dir) {
    std::map<std::string, std::string> wanted;
    // A program listed twice maps to the same name and so gets one entry.
    for (const std::string& path : RunLinePrograms(run)) wanted.emplace(EntryName(path), EntryText(path));
    const std::set<std::string> ours = OurEntries(dir);
    bool all = true;
    // A failed removal is remembered in the result but does not stop the remaining work.
    for (const std::string& name : ours)
        if (!wanted.contains(name) && ::unlink((dir + "/" + name).c_str()) != 0) all = false;
    // With nothing to start, the directory is not created.
    if (wanted.empty()) return all;
    MakeDirectories(dir);
    for (const auto& [name, text] : wanted) {
        const std::string path = dir + "/" + name;
        struct stat st;
        // A name already taken by something that is not ours is left as it is, and this does not
        // count as a failure.
        if (!ours.contains(name) && ::lstat(path.c_str(), &st) == 0) continue;
        // Entries that already hold the right text are not written again.
        if (ours.contains(name) && profile::ReadFile(path).bytes == text) continue;
        if (!profile::ReplaceEntry(path, text, std::nullopt)) all = false;
    }
    return all;
}

}  // namespace kv
