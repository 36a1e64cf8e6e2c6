// Arbitrary bytes as a profile file: every key reads as the parser sees it,
// a written key reads back exactly, and no other key changes; removing it
// again leaves the others too.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/profile_file.h"

namespace {

class Scratch {
public:
    Scratch() {
        // In memory when possible: every write syncs its file.
        std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        pattern += "/kv-fuzz-profile-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        file_ = dir_ + "/p.ini";
    }
    ~Scratch() {
        ::unlink(file_.c_str());
        ::rmdir(dir_.c_str());
    }
    const std::string& file() const { return file_; }

private:
    std::string dir_;
    std::string file_;
};

const Scratch& TheScratch() {
    static const Scratch scratch;
    return scratch;
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "profile fuzz: %s\n", what);
        std::abort();
    }
}

std::string ReadBack(const std::string& section, const std::string& key, const std::string& file) {
    char buf[512];
    GetPrivateProfileString(section.c_str(), key.c_str(), "\x01missing", buf, sizeof buf, file.c_str());
    return buf;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// Pairs of section and key that a C string can name, at most a few of each.
Entries NamedKeys(const profile::ProfileFile& model) {
    Entries entries;
    const auto nameable = [](const std::string& s) { return s.find('\0') == std::string::npos; };
    int sections = 0;
    for (const std::string& section : model.Sections()) {
        if (!nameable(section) || ++sections > 8) continue;
        int keys = 0;
        for (const std::string& key : model.Keys(section))
            if (nameable(key) && ++keys <= 8) entries.emplace_back(section, key);
    }
    return entries;
}

std::string FileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = TheScratch().file();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    // A new file, as after the program's loop has waited.
    profile::ForgetReads();

    const profile::ProfileFile model(bytes);
    const Entries entries = NamedKeys(model);
    for (const auto& [section, key] : entries) {
        const std::string value = *model.Get(section, key);
        if (value.size() < 511) Check(ReadBack(section, key, file) == value, "read differs from the parse");
        const int room = 1 + static_cast<int>(size % 8);
        char small[8];
        const int n = GetPrivateProfileString(section.c_str(), key.c_str(), "", small, room, file.c_str());
        Check(n == static_cast<int>(std::min(value.size(), static_cast<size_t>(room - 1))), "cut length");
        Check(std::string(small) == value.substr(0, static_cast<size_t>(n)), "cut text");
        GetPrivateProfileInt(section.c_str(), key.c_str(), 0, file.c_str());
    }

    // Write to a key of the file when there is one, else to a new section;
    // the value comes from the input so that quoting gets exercised.
    const auto [section, key] = entries.empty() ? std::pair<std::string, std::string>("fuzz", "key")
                                                : entries[size % entries.size()];
    std::string value = bytes.substr(0, 24);
    std::erase_if(value, [](char c) { return c == '\0' || c == '\r' || c == '\n'; });

    const auto othersUnchanged = [&, section = section, key = key]() {
        for (const auto& [s, k] : entries) {
            const bool same = s == section && k == key;
            if (!same && model.Get(s, k)->size() < 511)
                Check(ReadBack(s, k, file) == *model.Get(s, k), "another key changed");
        }
    };

    if (WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), file.c_str())) {
        Check(ReadBack(section, key, file) == value, "written value does not read back");
        othersUnchanged();
        Check(WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, file.c_str()), "remove failed");
        Check(ReadBack(section, key, file) == "\x01missing", "removed key still there");
        othersUnchanged();
    } else {
        Check(FileBytes(file) == bytes, "a failed write changed the file");
    }
    return 0;
}
