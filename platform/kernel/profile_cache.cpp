// Profile files held in memory for a burst of reads, and the writes of an
// update replaced in one go.
#include "platform/kernel/profile_cache.h"

#include <sys/stat.h>

#include <ctime>

#include <map>
#include <set>
#include <vector>

#include "platform/kernel/layer_state.h"
#include "platform/kernel/profile_io.h"

namespace profile {
namespace {

// What identifies one version of a file on disk; a file that is missing has
// the zero stamp.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

Stamp StampOf(const std::string& path, mode_t* mode = nullptr) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    if (mode) *mode = st.st_mode & 07777;
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// File times may come from the kernel's coarse clock. A file changed in the
// same tick as the read could change again within that tick without a new
// stamp, so only a file last changed before the tick of its read is trusted.
bool Settled(const Stamp& stamp) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const timespec& m = stamp.modified;
    return m.tv_sec < now.tv_sec || (m.tv_sec == now.tv_sec && m.tv_nsec < now.tv_nsec);
}

struct Entry {
    FileContent::State state = FileContent::State::Missing;
    Stamp stamp;
    bool settled = false;  // the stamp alone tells a later change
    uint64_t checked = 0;  // the burst that last compared the stamp
    mode_t mode = 0;
    ProfileFile profile;
    std::vector<Edit> held;  // since the last replace, in order
};

std::map<std::string, Entry> entries;
std::set<std::string> swept;  // files whose stale temporaries are gone
int updateDepth = 0;
bool updateLost = false;  // an edit of the update could not even be held
uint64_t burst = 1;
const kv::StateReset reset([] {
    entries.clear();
    ++burst;
    updateDepth = 0;
    updateLost = false;
});

bool Apply(ProfileFile& profile, const Edit& edit) {
    if (!edit.key) {
        profile.EraseSection(edit.section);
    } else if (!edit.value) {
        profile.EraseKey(edit.section, *edit.key);
    } else if (!profile.Set(edit.section, *edit.key, *edit.value)) {
        return false;
    }
    return true;
}

// The file as on disk, with the held edits played again on top.
void Read(const std::string& path, Entry& entry) {
    if (swept.insert(path).second) RemoveStaleTemporaries(path);
    const Stamp stamp = StampOf(path);
    FileContent content = ReadFile(path);
    entry.state = content.state;
    entry.stamp = stamp;
    entry.settled = Settled(stamp);
    entry.mode = content.mode;
    entry.profile = ProfileFile(content.bytes);
    for (const Edit& edit : entry.held) Apply(entry.profile, edit);
}

// Reads look at a file once a burst, which reads its keys a score of times
// in a row; a write looks again, so as to keep a change made meanwhile.
Entry& Fresh(const std::string& path, bool forWriting = true) {
    auto [it, added] = entries.try_emplace(path);
    Entry& entry = it->second;
    if (!added && !forWriting && entry.checked == burst && entry.state != FileContent::State::Unusable) return entry;
    if (added || entry.state == FileContent::State::Unusable || !entry.settled || !(StampOf(path) == entry.stamp))
        Read(path, entry);
    entry.checked = burst;
    return entry;
}

bool Replace(const std::string& path, Entry& entry) {
    Fresh(path);
    const bool exists = entry.state == FileContent::State::Read;
    const bool replaced = entry.state != FileContent::State::Unusable &&
                          ReplaceFile(path, entry.profile.Bytes(), exists ? std::optional<mode_t>(entry.mode) : std::nullopt);
    entry.held.clear();
    if (!replaced) {
        entries.erase(path);
        return false;
    }
    // What was written is what reads see: no need to read it back.
    entry.state = FileContent::State::Read;
    entry.stamp = StampOf(path, &entry.mode);
    entry.settled = Settled(entry.stamp);
    return true;
}

}  // namespace

const ProfileFile* CachedFile(const std::string& path) {
    const Entry& entry = Fresh(path, false);
    return entry.state == FileContent::State::Unusable ? nullptr : &entry.profile;
}

bool EditFile(const std::string& path, const Edit& edit, bool atOnce) {
    Entry& entry = Fresh(path);
    const uint64_t before = entry.profile.Changes();
    if (entry.state == FileContent::State::Unusable || !Apply(entry.profile, edit)) {
        if (updateDepth > 0 && !atOnce) updateLost = true;
        return false;
    }
    if (entry.profile.Changes() == before) return true;
    entry.held.push_back(edit);
    return (updateDepth > 0 && !atOnce) || Replace(path, entry);
}

void BeginUpdate() { ++updateDepth; }

bool EndUpdate() {
    if (updateDepth == 0 || --updateDepth > 0) return true;
    bool all = !updateLost;
    updateLost = false;
    for (auto it = entries.begin(); it != entries.end();) {
        const std::string path = (it++)->first;
        Entry& entry = entries.at(path);
        if (!entry.held.empty() && !Replace(path, entry)) all = false;
    }
    return all;
}

uint64_t ReadBurst() { return burst; }

void ForgetReads() {
    ++burst;
    std::erase_if(entries, [](const auto& item) { return item.second.held.empty(); });
}

}  // namespace profile
