// Profile files held in memory while the program works: the reads of one
// burst (start-up, a dialog's OK) parse each file once, and the writes of an
// update land in one replace of the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/kernel/profile_file.h"

namespace profile {

struct Edit {
    std::string section;
    std::optional<std::string> key;    // none: the whole section goes
    std::optional<std::string> value;  // none: the key goes
};

// The file as reads see it, written edits included; nullptr when it cannot be
// used as a profile (not a regular file, too large, unreadable). A file that
// changed on disk since it was read in an earlier burst is read again.
const ProfileFile* CachedFile(const std::string& path);

// Applies the edit. Outside an update, or atOnce, the file is replaced now;
// inside one the edit is held. False when the edit cannot be stored or the
// file cannot be used or replaced.
bool EditFile(const std::string& path, const Edit& edit, bool atOnce = false);

// Updates nest; the outermost end replaces each file with held edits once.
// False when one of them could not be replaced, its held edits then dropped
// so that reads and the file on disk agree again, or when an edit of the
// update failed.
void BeginUpdate();
bool EndUpdate();

// Forgets what was read, so that edits made behind the program's back while
// it waited are seen. Files with held edits stay.
void ForgetReads();
// Which burst of reads this is: it changes with every ForgetReads, and what
// was learnt about a file in one holds until then.
uint64_t ReadBurst();

}  // namespace profile
