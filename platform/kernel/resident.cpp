// Letting the read-only pages of the executable leave the resident set while
// the program rests.
#include "platform/kernel/resident.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace kv {

namespace {

int LetGo(dl_phdr_info* info, size_t, void*) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W)) continue;
        // Whole pages inside the segment only: a page it shares with a
        // writable neighbour keeps that neighbour's changes.
        const uintptr_t start = (info->dlpi_addr + ph.p_vaddr + page - 1) & ~(page - 1);
        const uintptr_t end = (info->dlpi_addr + ph.p_vaddr + ph.p_memsz) & ~(page - 1);
        if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
    return 1;  // the first object is the executable: no others
}

}  // namespace

void LetGoOfProgramPages() { dl_iterate_phdr(LetGo, nullptr); }

}  // namespace kv
