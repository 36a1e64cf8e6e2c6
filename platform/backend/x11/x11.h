// The desktop backend: real top-level windows on an X11 display.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace x11 {

// Connects to the display named by DISPLAY. On failure returns nullptr and
// says why in error.
std::unique_ptr<backend::Backend> Open(std::string& error);

}  // namespace x11
