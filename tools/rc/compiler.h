// Compiling a resource script into a container.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/rc/container_writer.h"

namespace rc {

// Throws rc::Error (file:line: what is wrong) for any fault in the script or
// in a picture it names. dependencies, when given, receives every file read.
std::vector<Resource> ParseScript(const std::filesystem::path& script,
                                  const std::vector<std::filesystem::path>& searchDirs,
                                  std::vector<std::filesystem::path>* dependencies = nullptr);

std::vector<uint8_t> CompileScript(const std::filesystem::path& script,
                                   const std::vector<std::filesystem::path>& searchDirs,
                                   std::vector<std::filesystem::path>* dependencies = nullptr);

}  // namespace rc
