// Making an exercise module from its source folder: the frames of module.txt
// with their pictures (PNG files, or frames of pose files drawn as the
// shipped modules are), compiled into a resource container by tools/rc.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace modtool {

// The frame picture's size, and that of its picture for screens of twice
// the pixel density.
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 268;

// source is the folder of module.txt, or module.txt itself. Throws rc::Error
// naming the file and the line of the first fault.
std::vector<uint8_t> BuildModule(const std::filesystem::path& source);

}  // namespace modtool
