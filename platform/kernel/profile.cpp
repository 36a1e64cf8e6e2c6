// The private and system profile calls: reads with their defaults, writes, and
// updates of several keys at once.
#include <strings.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/autostart.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/locale_intl.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/profile_file.h"
#include "platform/kernel/profile_io.h"
#include "platform/kernel/program_name.h"
#include "platform/kernel/program_files.h"
#include "platform/kernel/user_dirs.h"

namespace {

using profile::FileContent;
using profile::ProfileFile;

const ProfileFile kNoFile;

// A file that cannot be used reads as an empty one.
const ProfileFile& Load(LPCSTR file) {
    if (file == nullptr || file[0] == '\0') return kNoFile;
    const ProfileFile* profile = profile::CachedFile(kv::ResolveProgramFile(file, false));
    return profile ? *profile : kNoFile;
}

// Digits up to the first non-digit, after blanks; a value too large for UINT
// reads as UINT_MAX (saturating, so a huge number never wraps to a small one).
UINT LeadingUnsigned(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    UINT value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const UINT digit = static_cast<UINT>(text[i] - '0');
        if (value > (UINT_MAX - digit) / 10) return UINT_MAX;
        value = value * 10 + digit;
    }
    return value;
}

int CopyCut(std::string_view text, LPSTR buf, int room) {
    const size_t n = std::min(text.size(), static_cast<size_t>(room - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

// Names one after another, each ended by NUL, the list ended by one more NUL.
// A list that does not fit is cut and still ends in two NULs; the result then
// is room - 2.
int CopyNameList(const std::vector<std::string>& names, LPSTR buf, int room) {
    std::string list;
    for (const std::string& name : names) {
        list.append(name.c_str());
        list.push_back('\0');
    }
    if (room < 2) {
        buf[0] = '\0';
        return 0;
    }
    if (list.size() + 1 <= static_cast<size_t>(room)) {
        std::memcpy(buf, list.data(), list.size());
        buf[list.size()] = '\0';
        return static_cast<int>(list.size());
    }
    std::memcpy(buf, list.data(), static_cast<size_t>(room - 2));
    buf[room - 2] = '\0';
    buf[room - 1] = '\0';
    return room - 2;
}

std::string SystemProfilePath() { return kv::ConfigHome() + "/" + kv::ProgramName() + "/system.ini"; }

// The autostart entries follow the run line after every write that may have
// changed it, and also after one that did not, which repairs edited entries.
bool TouchesRunLine(LPCSTR section, LPCSTR key) {
    return ::strcasecmp(section, "windows") == 0 && (key == nullptr || ::strcasecmp(key, "run") == 0);
}

// A null value removes the key, a null key the whole section.
bool Write(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file, bool atOnce) {
    if (section == nullptr || file == nullptr || file[0] == '\0') return false;
    profile::Edit edit{section, std::nullopt, std::nullopt};
    if (key != nullptr) edit.key = key;
    if (key != nullptr && value != nullptr) edit.value = value;
    return profile::EditFile(kv::ResolveProgramFile(file, true), edit, atOnce);
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
    if (section == nullptr || key == nullptr) return static_cast<UINT>(def);
    const auto value = Load(file).Get(section, key);
    return value ? LeadingUnsigned(*value) : static_cast<UINT>(def);
}

// A null section lists the sections, a null key the keys of the section.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int room, LPCSTR file) {
    if (buf == nullptr || room <= 0) return 0;
    const ProfileFile& profile = Load(file);
    if (section == nullptr) return CopyNameList(profile.Sections(), buf, room);
    if (key == nullptr) return CopyNameList(profile.Keys(section), buf, room);
    if (const auto value = profile.Get(section, key)) return CopyCut(*value, buf, room);
    return CopyCut(def != nullptr ? def : "", buf, room);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    return Write(section, key, value, file, false) ? TRUE : FALSE;
}

void BeginProfileUpdate() { profile::BeginUpdate(); }

BOOL EndProfileUpdate() { return profile::EndUpdate() ? TRUE : FALSE; }

// A key of the system profile; the international ones it lacks come from
// the locale, as a system set up for that locale would have written them.
static std::optional<std::string> SystemValue(LPCSTR section, LPCSTR key) {
    auto value = Load(SystemProfilePath().c_str()).Get(section, key);
    if (!value && ::strcasecmp(section, "intl") == 0) value = kv::LocaleIntlValue(key);
    return value;
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) {
    if (section == nullptr || key == nullptr) return static_cast<UINT>(def);
    const auto value = SystemValue(section, key);
    return value ? LeadingUnsigned(*value) : static_cast<UINT>(def);
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int room) {
    if (buf == nullptr || room <= 0 || section == nullptr || key == nullptr)
        return GetPrivateProfileString(section, key, def, buf, room, SystemProfilePath().c_str());
    const auto value = SystemValue(section, key);
    return CopyCut(value ? *value : def != nullptr ? def : "", buf, room);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    const std::string path = SystemProfilePath();
    kv::MakeDirectories(path.substr(0, path.rfind('/')));
    if (!Write(section, key, value, path.c_str(), true)) return FALSE;
    if (TouchesRunLine(section, key) &&
        !kv::MirrorRunLine(Load(path.c_str()).Get("windows", "run").value_or(""), kv::AutostartDirectory()))
        return FALSE;
    return TRUE;
}
