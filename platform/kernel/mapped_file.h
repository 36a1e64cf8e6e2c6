// A regular file mapped read-only for the life of the object.
#pragma once

#include <cstdint>
#include <span>
#include <string>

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
    uint64_t device() const { return device_; }
    uint64_t inode() const { return inode_; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
};

}  // namespace kv
