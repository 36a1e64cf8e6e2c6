#include "platform/kernel/program_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <optional>

#include "platform/kernel/modules.h"
#include "platform/kernel/profile_io.h"
#include "platform/kernel/program_name.h"
#include "platform/kernel/user_dirs.h"

namespace kv {
namespace {

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Compared as files, so a path through a link or with "//" still matches.
bool SameDirectory(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && S_ISDIR(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Only plain names move to the user's directory: the "?" that stands for a
// name that did not fit, hidden files and odd characters stay where they are.
bool PlainName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

void CopyOnFirstWrite(const std::string& original, const std::string& copy) {
    if (Exists(copy)) return;
    const profile::FileContent content = profile::ReadFile(original);
    if (content.state == profile::FileContent::State::Read) profile::ReplaceFile(copy, content.bytes, std::nullopt);
}

// Once per folder and process, the temporaries that a killed copy left there:
// so they go at start, before the program's first read, whatever file they
// belonged to.
void SweepProgramFolder(const std::string& dir) {
    static std::set<std::string> swept;
    if (swept.insert(dir).second) profile::RemoveStaleTemporariesIn(dir);
}

}  // namespace

bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
    return profile::ReplaceFile(path, bytes, std::nullopt);
}

std::string PerUserProgramDirectory() { return DataHome() + "/" + ProgramName(); }

std::string ResolveProgramFile(const std::string& path, bool forWriting) {
    const std::string dir = DirectoryOf(path);
    const std::string name = path.substr(path.rfind('/') + 1);
    if (path.find('/') == std::string::npos || !PlainName(name) || !SameDirectory(dir, DirectoryOf(ExecutablePath())))
        return path;
    SweepProgramFolder(dir);
    SweepProgramFolder(PerUserProgramDirectory());
    if (::access(dir.c_str(), W_OK) == 0) return path;
    const std::string store = PerUserProgramDirectory();
    const std::string copy = store + "/" + name;
    if (!forWriting) return Exists(copy) ? copy : path;
    MakeDirectories(store);
    CopyOnFirstWrite(path, copy);
    return copy;
}

}  // namespace kv
