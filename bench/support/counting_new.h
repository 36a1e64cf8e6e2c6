// Counts the program's heap allocations, so a benchmark can show that a path
// allocates nothing. Link counting_new.cpp, which replaces operator new.
#pragma once

#include <cstdint>

namespace bench {

uint64_t Allocations();

}  // namespace bench
