// Reading and atomically replacing profile files.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace profile {

// Larger files are not profiles of ours: they read as empty and are never
// rewritten, so a mistaken path cannot make us load or copy a huge file.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

struct FileContent {
    enum class State { Read, Missing, Unusable } state = State::Missing;
    std::string bytes;
    mode_t mode = 0;  // permission bits of the file read
};

// Never blocks: FIFOs, devices and directories are Unusable, and so are files
// larger than maxSize.
FileContent ReadFile(const std::string& path, off_t maxSize = kMaxFileSize);

// Writes bytes to a temporary file beside path, syncs it and renames it over
// path, so readers see the old file or the new one, never a part. With a mode
// the new file gets those permissions; without one, the usual 0666 less umask.
// On failure path is untouched and the temporary is gone.
// A link at path is followed, so that the file it names is replaced: only
// where the folders and links on the way are the user's own and keep others
// out, and the link ends at a regular file of the user's; else it fails.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::optional<mode_t> mode);

// Whether a folder keeps other users out: the user's own, and writable by
// no one else (group write only for the user's private group).
bool FolderKeepsOthersOut(uid_t owner, mode_t mode, uid_t user, bool groupIsTheUsersOwn);

// Removes the temporary files that replaces of path left behind when their
// process died before the rename. Only names of the replace's own pattern,
// of dead processes, are touched.
void RemoveStaleTemporaries(const std::string& path);
// The same for every file of dir.
void RemoveStaleTemporariesIn(const std::string& dir);

// The same as ReplaceFile, but path itself is replaced: a link there is
// replaced by the new file, never followed.
bool ReplaceEntry(const std::string& path, std::string_view bytes, std::optional<mode_t> mode);

}  // namespace profile
