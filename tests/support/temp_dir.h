// A fresh directory, removed with everything in it afterwards: as a member
// or local (TempFolder), or as a test's fixture (TempDir).
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real name
        // afterwards. When it fails, the constructor throws and no destructor runs.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
        path_ = pattern;
    }
    ~TempFolder() {
        // With an error code remove_all reports a failure there instead of throwing, which in a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

class TempDir : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.Path(name); }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Must be declared before dir_, which is bound to its path during construction.
    TempFolder folder_;
    const std::filesystem::path& dir_ = folder_.path();
};
