// Accelerator tables. Not for the program.
#pragma once

#include <span>

#include "platform/kernel/resources.h"
#include "platform/types.h"

namespace user {

HACCEL CreateAcceleratorTable(std::span<const res::Accelerator> entries);

}  // namespace user
