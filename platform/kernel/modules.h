// The instance table behind LoadLibrary. Internal to the kernel.
#pragma once

#include <string>

#include "platform/kernel/container.h"
#include "platform/types.h"

namespace kv {

// The running executable's full path, links resolved; empty if unknown.
std::string ExecutablePath();

// The container of a live instance (module or program), or nullptr.
const res::Container* InstanceContainer(HINSTANCE inst);

// Live module instances, the program's own included once it exists.
int LiveInstances();

// Makes the program appear to run from another path (tests: a folder of
// their own with the modules and the settings file); empty restores it.
void SetExecutablePath(const std::string& path);

// Called when an instance goes away, so that cached icons and pictures forget it.
void ForgetInstanceImages(HINSTANCE inst);
void ForgetScaledPictures(HINSTANCE inst);
// Drops every picture kept at the screen's scale (nothing is shown).
void DropScaledPictures();

}  // namespace kv
