// A regular file held read-only for the life of the object. A file we may
// write is read whole: the user may rewrite it in place while it is loaded
// (cp over it cuts it short first), which would change a mapping under us or
// make a read past its new end fault. Any other file is mapped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv {

class MappedFile {
public:
    enum class Result { Ok, NotFound, NotRegular, Failed };

    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& o) noexcept { *this = std::move(o); }
    MappedFile& operator=(MappedFile&& o) noexcept;
    ~MappedFile();

    // Never blocks: a FIFO or device is refused before it is read.
    Result Open(const std::string& path);

    std::span<const uint8_t> bytes() const { return {data_, size_}; }
    // Which file it was, and which version of it: a file rewritten in place
    // keeps its device and inode, but not its size and time.
    uint64_t device() const { return device_; }
    uint64_t inode() const { return inode_; }
    int64_t modified() const { return modified_; }

private:
    void Release();

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::vector<uint8_t> owned_;  // the bytes of a file read whole
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
    int64_t modified_ = 0;  // nanoseconds
};

}  // namespace kv
