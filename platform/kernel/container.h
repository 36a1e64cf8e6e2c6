// A resource container read from bytes that someone else owns (a mapped
// file or the program's linked-in array). Every offset, size and count is
// checked against the bytes, so damaged input gives a failed open or a
// missing resource, never a read outside them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/kernel/resources.h"

namespace res {

class Container {
public:
    // False when the bytes are not a container of a version we read.
    bool Open(std::span<const uint8_t> bytes);

    // The data of the first resource of that type and name (an integer id via
    // MAKEINTRESOURCE, "#123", or a name matched without regard to case).
    std::optional<std::span<const uint8_t>> Find(Type type, LPCSTR name) const;

    template <class F>
    void ForEach(F&& f) const {
        for (const Entry& e : entries_) f(static_cast<Type>(e.type), e.id, e.name, e.data);
    }

private:
    struct Entry {
        uint16_t type = 0;
        uint32_t id = 0;
        std::string_view name;  // empty for an integer id
        std::span<const uint8_t> data;
    };
    std::vector<Entry> entries_;
};

// Each decoder is false when the data breaks the stored form.
bool DecodeImage(std::span<const uint8_t> data, Image& out);
// A large picture: inflated when it is stored compressed, then as DecodeImage.
bool DecodeLargeImage(std::span<const uint8_t> data, Image& out);
bool DecodeMenu(std::span<const uint8_t> data, std::vector<MenuItem>& out);
bool DecodeAccelerators(std::span<const uint8_t> data, std::vector<Accelerator>& out);
bool DecodeDialog(std::span<const uint8_t> data, DialogTemplate& out);
// Points out into data; false unless the data starts on a 4-byte boundary.
bool DecodeDesktopIcon(std::span<const uint8_t> data, ArgbPicture& out);

}  // namespace res
