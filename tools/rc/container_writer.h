// Resources in their stored form, and the container that holds them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/resources.h"

namespace rc {

struct Resource {
    res::Type type = res::Type::String;
    std::string name;  // empty for an integer id
    uint32_t id = 0;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> SerializeImage(const res::Image& image);
// A large picture: compressed when that makes it smaller.
std::vector<uint8_t> SerializeLargeImage(const res::Image& image);
std::vector<uint8_t> SerializeMenu(const std::vector<res::MenuItem>& items);
std::vector<uint8_t> SerializeAccelerators(const std::vector<res::Accelerator>& table);
std::vector<uint8_t> SerializeDialog(const res::DialogTemplate& dialog);
// A picture of 24 bits with its mask, in the desktop's 32-bit form.
std::vector<uint8_t> SerializeDesktopIcon(const res::Image& image);

std::vector<uint8_t> WriteContainer(const std::vector<Resource>& resources);

// C++ source that holds the container and registers it as the program's own.
std::string EmbedSource(const std::vector<uint8_t>& container);

}  // namespace rc
