/*
 * Maps a whole regular file and records its device and inode, by which callers can recognise the
 * same file again.
 */
#include "platform/kernel/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace kv {

// The swap hands the old mapping to o, whose destructor unmaps it.
MappedFile& MappedFile::operator=(MappedFile&& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(device_, o.device_);
    std::swap(inode_, o.inode_);
    return *this;
}

MappedFile::~MappedFile() {
    if (data_) munmap(const_cast<uint8_t*>(data_), size_);
}

MappedFile::Result MappedFile::Open(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Result::NotFound;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Result::NotRegular;
    }
    // mmap refuses a length of zero.
    if (st.st_size <= 0) {
        ::close(fd);
        return Result::Failed;
    }
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) return Result::Failed;
    // The old mapping goes only once the new one stands, so a failed Open changes nothing.
    if (data_) munmap(const_cast<uint8_t*>(data_), size_);
    data_ = static_cast<const uint8_t*>(p);
    size_ = static_cast<size_t>(st.st_size);
    device_ = st.st_dev;
    inode_ = st.st_ino;
    return Result::Ok;
}

}  // namespace kv
