// The backend's modules: their files kept open from the start, each loaded
// through its descriptor at first need.
#include "platform/backend/x11/modules.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/backend/bus/session_bus.h"
#include "platform/backend/devices/input_devices.h"
#include "platform/backend/wayland/compositor_idle.h"

namespace x11 {

namespace {

struct ModuleFile {
    std::string path;
    int fd = -1;
    int error = 0;     // of the open, when fd is -1
    bool tried = false;  // loaded or failed, and a failure said, once
    void* handle = nullptr;
    void* entry = nullptr;
};

std::map<std::string, ModuleFile>& Files() {
    static std::map<std::string, ModuleFile> files;
    return files;
}

// The executable's folder, from the kernel's own link: never the library
// search path, the current directory or anything the environment names.
std::string ExecutableFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    const std::string exe(buf, static_cast<size_t>(n));
    return exe.starts_with('/') ? exe.substr(0, exe.rfind('/') + 1) : std::string();
}

}  // namespace

void KeepModuleFiles() {
    if (!Files().empty()) return;
    const std::string folder = ExecutableFolder();
    for (const char* file : {bus::kModule, wayland::kModule, devices::kModule}) {
        ModuleFile& m = Files()[file];
        if (folder.empty()) {
            m.error = ENOENT;
            continue;
        }
        m.path = folder + "backend/" + file;
        m.fd = open(m.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m.fd < 0) m.error = errno;
    }
}

void* ModuleEntry(const char* file, const char* entry) {
    KeepModuleFiles();
    auto it = Files().find(file);
    if (it == Files().end()) return nullptr;
    ModuleFile& m = it->second;
    if (!m.tried) {
        m.tried = true;
        std::string why;
        if (m.fd >= 0) {
            // By its descriptor, which stays open: the loader knows a loaded
            // object by this name, so the name must never serve another file.
            const std::string byFd = "/proc/self/fd/" + std::to_string(m.fd);
            m.handle = dlopen(byFd.c_str(), RTLD_NOW | RTLD_LOCAL);
            const char* e = m.handle ? nullptr : dlerror();
            if (!m.handle) why = e ? e : "it does not load";
        } else {
            why = m.path.empty() ? "the program's own folder is unknown" : std::strerror(m.error);
        }
        if (m.handle) m.entry = dlsym(m.handle, entry);
        if (m.handle && !m.entry) why = std::string("it has no ") + entry;
        if (!m.entry)
            std::fprintf(stderr, "%s: cannot load %s (%s): its service is off\n", program_invocation_short_name,
                         m.path.empty() ? file : m.path.c_str(), why.c_str());
    }
    return m.entry;
}

}  // namespace x11
