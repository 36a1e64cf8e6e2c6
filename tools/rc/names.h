// The constant names a script may use (style bits, virtual keys, dialog ids).
// The table is generated from the layer's headers when rc is built.
#pragma once

#include <cstdint>
#include <string>

namespace rc {
bool LookupConstant(const std::string& name, int64_t& value);
}
