// LoadLibrary, FreeLibrary and GetModuleFileName over the table of loaded
// modules and the program's own container.
#include "platform/kernel/modules.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/layer_state.h"
#include "platform/kernel/mapped_file.h"
#include "platform/kernel/program_name.h"

namespace kv {
namespace {

// LoadLibrary's failure values.
constexpr uintptr_t kFileNotFound = 2;
constexpr uintptr_t kOutOfMemory = 8;
constexpr uintptr_t kBadFormat = 11;

struct Instance {
    std::string path;
    MappedFile file;  // empty for the program, whose container is linked in
    res::Container container;
    int references = 1;
};

HandleTable<Instance>& Instances() {
    static HandleTable<Instance> table(32);
    return table;
}
// Modules a test loaded do not outlive it, whatever references it left.
const StateReset reset([] { Instances() = HandleTable<Instance>(32); });

std::span<const uint8_t>& ProgramBytes() {
    static std::span<const uint8_t> bytes;
    return bytes;
}

std::string& ExecutablePathOverride() {
    static std::string path;
    return path;
}

// "/opt/app/kv" gives "/opt/app"; "/kv" gives "", which still works because callers append a
// slash.
std::string Directory(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Where a bare module name is looked for, in order; never the current directory.
std::vector<std::string> SearchPath(const std::string& name) {
    std::string exeDir = Directory(ExecutablePath());
    const std::string program = ProgramName();
    return {exeDir + "/" + name, exeDir + "/../share/" + program + "/" + name,
            std::string(KV_INSTALL_LIBDIR) + "/" + program + "/" + name};
}

// An error code travels as a handle: 2 comes back as the handle of value 2, below the 32 that
// marks success.
HINSTANCE Fault(uintptr_t code) { return HandleFromValue<HINSTANCE>(code); }

}  // namespace

std::string ExecutablePath() {
    if (!ExecutablePathOverride().empty()) return ExecutablePathOverride();
    // Read once: the start asks dozens of times, and a file replaced on disk
    // later (an upgrade) reads back with " (deleted)" after its name.
    static const std::string path = [] {
        char buf[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }();
    return path;
}

void SetExecutablePath(const std::string& path) { ExecutablePathOverride() = path; }

// Null stands for the program, whose instance is made here if need be.
const res::Container* InstanceContainer(HINSTANCE inst) {
    if (!inst) inst = res::ProgramInstance();
    Instance* i = Instances().Get(inst);
    return i ? &i->container : nullptr;
}

int LiveInstances() { return Instances().Live(); }

}  // namespace kv

namespace res {

// Only the span is kept, so the bytes themselves must stay alive.
bool RegisterProgramContainer(std::span<const uint8_t> bytes) {
    kv::ProgramBytes() = bytes;
    return true;
}

HINSTANCE ProgramInstance() {
    static uint32_t handle = 0;
    // Asking the table instead of a flag makes the instance anew if its entry has gone.
    if (!kv::Instances().Get(handle)) {
        auto program = std::make_unique<kv::Instance>();
        program->path = kv::ExecutablePath();
        // A damaged linked-in container leaves the program without resources.
        if (!program->container.Open(kv::ProgramBytes())) program->container = Container();
        handle = kv::Instances().Add(std::move(program));
    }
    return HandleFromValue<HINSTANCE>(handle);
}

}  // namespace res

HINSTANCE LoadLibrary(LPCSTR fileName) {
    if (!fileName || !*fileName) return kv::Fault(kv::kFileNotFound);
    std::string name(fileName);
    std::vector<std::string> candidates =
        name.find('/') != std::string::npos ? std::vector<std::string>{name} : kv::SearchPath(name);
    for (const std::string& path : candidates) {
        kv::MappedFile file;
        kv::MappedFile::Result result = file.Open(path);
        if (result == kv::MappedFile::Result::NotFound || result == kv::MappedFile::Result::NotRegular) continue;
        if (result != kv::MappedFile::Result::Ok) return kv::Fault(kv::kBadFormat);
        uint32_t same = 0;
        kv::Instances().ForEach([&](uint32_t h, const kv::Instance& i) {
            if (!i.path.empty() && i.file.bytes().data() && i.file.device() == file.device() &&
                i.file.inode() == file.inode() && i.file.bytes().size() == file.bytes().size() &&
                i.file.modified() == file.modified())
                same = h;
        });
        if (kv::Instance* loaded = kv::Instances().Get(same)) {
            ++loaded->references;
            return HandleFromValue<HINSTANCE>(same);
        }
        auto inst = std::make_unique<kv::Instance>();
        inst->path = path;
        inst->file = std::move(file);
        if (!inst->container.Open(inst->file.bytes())) return kv::Fault(kv::kBadFormat);
        uint32_t handle = kv::Instances().Add(std::move(inst));
        return handle ? HandleFromValue<HINSTANCE>(handle) : kv::Fault(kv::kOutOfMemory);
    }
    return kv::Fault(kv::kFileNotFound);
}

BOOL FreeLibrary(HINSTANCE inst) {
    kv::Instance* i = kv::Instances().Get(inst);
    // The program's own instance cannot be freed.
    if (!i || inst == res::ProgramInstance()) return FALSE;
    // A module loaded twice has two references and goes at the second call.
    if (--i->references == 0) {
        // The image caches drop their entries before the handle leaves the table.
        kv::ForgetInstanceImages(inst);
        kv::ForgetScaledPictures(inst);
        kv::Instances().Remove(inst);
    }
    return TRUE;
}

int GetModuleFileName(HINSTANCE inst, LPSTR buf, int room) {
    if (!buf || room <= 0) return 0;
    if (!inst) inst = res::ProgramInstance();
    kv::Instance* i = kv::Instances().Get(inst);
    if (!i) {
        buf[0] = '\0';
        return 0;
    }
    // The program's path is asked for afresh, so a SetExecutablePath made after its instance was
    // created still counts.
    const std::string path = inst == res::ProgramInstance() ? kv::ExecutablePath() : i->path;
    // With room 5, "/opt/kv" is cut to "/opt" and the result is 4.
    size_t n = std::min(path.size(), static_cast<size_t>(room - 1));
    std::memcpy(buf, path.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}
