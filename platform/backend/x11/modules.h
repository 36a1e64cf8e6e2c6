// The backend's parts that speak to other services (the session bus, a
// Wayland compositor, the input devices) are modules of their own in
// backend/ beside the executable (see bus/session_bus.h, wayland/compositor_idle.h,
// devices/input_devices.h), loaded when a session first needs one: a session
// that never does loads none of their libraries.
#pragma once

namespace x11 {

// Opens the module files in the folder backend/ beside the executable, found
// from /proc/self/exe, without loading them: a module loaded hours later is
// then the one built with this executable, even after an upgrade has put new
// files in place.
void KeepModuleFiles();

// The address of entry, the one entry of a module kept above, looked up at
// the first call; nullptr, said once on stderr, when it cannot be had.
void* ModuleEntry(const char* file, const char* entry);

// The same as the function F that the module's header declares.
template <class F>
F* ModuleFunction(const char* file, const char* entry) {
    return reinterpret_cast<F*>(ModuleEntry(file, entry));
}

}  // namespace x11
