// Holding a file read-only: mapped when others own it, read whole when the user
// may rewrite it in place.
#include "platform/kernel/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace kv {
namespace {

// All of a regular file of the given size; false when it changed size while read.
bool ReadWhole(int fd, std::vector<uint8_t>& out, size_t size) {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out.data() + done, size - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

MappedFile& MappedFile::operator=(MappedFile&& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(mapped_, o.mapped_);
    std::swap(owned_, o.owned_);
    std::swap(device_, o.device_);
    std::swap(inode_, o.inode_);
    std::swap(modified_, o.modified_);
    return *this;
}

MappedFile::~MappedFile() { Release(); }

void MappedFile::Release() {
    if (mapped_ && data_) munmap(const_cast<uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
    owned_.clear();
}

MappedFile::Result MappedFile::Open(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Result::NotFound;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Result::NotRegular;
    }
    if (st.st_size <= 0) {
        ::close(fd);
        return Result::Failed;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    std::vector<uint8_t> owned;
    void* p = nullptr;
    const bool mayWrite = ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    if (mayWrite) {
        if (!ReadWhole(fd, owned, size)) p = MAP_FAILED;
    } else {
        p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    if (p == MAP_FAILED) return Result::Failed;
    Release();
    mapped_ = !mayWrite;
    owned_ = std::move(owned);
    data_ = mapped_ ? static_cast<const uint8_t*>(p) : owned_.data();
    size_ = size;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    modified_ = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return Result::Ok;
}

}  // namespace kv
