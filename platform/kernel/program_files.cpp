// Where the program's files go: beside the executable when the folder is the
// user's own, else in the user's data folder.
#include "platform/kernel/program_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <optional>

#include "platform/kernel/layer_state.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/profile_cache.h"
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

std::string& InstalledDirectoryOverride() {
    static std::string dir;
    return dir;
}

// The folder is the user's own to write: writable, owned by the user, and
// not the installed program folder of a system-wide install. Root may write
// anywhere, and one run as root must not leave a settings file behind that
// becomes every user's default.
bool OwnProgramFolder(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || st.st_uid != ::geteuid() || ::access(dir.c_str(), W_OK) != 0) return false;
    const std::string& installed = InstalledDirectoryOverride();
    return !(st.st_uid == 0 && SameDirectory(dir, installed.empty() ? KV_INSTALL_LIBDIR : installed));
}

// What a burst of reads learnt about the folders it named, and which file
// each read opened: the start reads a score of keys of one file, and asked
// each time the folders would be looked at as often.
struct Resolved {
    uint64_t burst = 0;
    std::string programDir;
    std::map<std::string, bool> own;  // a folder of the program: whether it is the user's own
    std::map<std::string, std::string> reads;
};

Resolved resolved;
const StateReset resetResolved([] { resolved = Resolved{}; });

Resolved& Current() {
    const std::string programDir = DirectoryOf(ExecutablePath());
    if (resolved.burst != profile::ReadBurst() || resolved.programDir != programDir)
        resolved = Resolved{profile::ReadBurst(), programDir, {}, {}};
    return resolved;
}

// nullopt for a folder that is not the program's. A write looks again, as
// the folder may have been taken from the user since the burst's reads.
std::optional<bool> OwnIfProgramFolder(const std::string& dir, bool forWriting) {
    Resolved& r = Current();
    auto it = r.own.find(dir);
    if (it == r.own.end()) {
        if (!SameDirectory(dir, r.programDir)) return std::nullopt;
        it = r.own.emplace(dir, OwnProgramFolder(dir)).first;
    } else if (forWriting) {
        it->second = OwnProgramFolder(dir);
    }
    return it->second;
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

std::string PerUserModulesDirectory() { return PerUserProgramDirectory() + "/modules"; }

void SetInstalledProgramDirectory(const std::string& dir) {
    InstalledDirectoryOverride() = dir;
    resolved = Resolved{};
}

// Where the file goes, or for a read where its copy would be.
static std::string WritePathOf(const std::string& path, bool forWriting) {
    const std::string dir = DirectoryOf(path);
    const std::string name = path.substr(path.rfind('/') + 1);
    if (path.find('/') == std::string::npos || !PlainName(name)) return path;
    const std::optional<bool> own = OwnIfProgramFolder(dir, forWriting);
    if (!own) return path;
    SweepProgramFolder(dir);
    SweepProgramFolder(PerUserProgramDirectory());
    if (*own) return path;
    return PerUserProgramDirectory() + "/" + name;
}

std::string ProgramFileWritePath(const std::string& path) { return WritePathOf(path, true); }

std::string ResolveProgramFile(const std::string& path, bool forWriting) {
    if (!forWriting) {
        Resolved& r = Current();
        if (const auto it = r.reads.find(path); it != r.reads.end()) return it->second;
    }
    const std::string copy = WritePathOf(path, forWriting);
    std::map<std::string, std::string>& reads = Current().reads;
    if (copy == path) return reads[path] = path;
    if (!forWriting) return reads[path] = Exists(copy) ? copy : path;
    // The copy made now is what the next read opens.
    reads.erase(path);
    MakeDirectories(PerUserProgramDirectory());
    CopyOnFirstWrite(path, copy);
    return copy;
}

}  // namespace kv
