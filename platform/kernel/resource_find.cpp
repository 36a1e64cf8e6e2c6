// Finding a named resource of a module or of the program: pictures, menus,
// accelerators, dialogs, and LoadString.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/kernel/container.h"
#include "platform/kernel/container_format.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resources.h"

namespace res {
namespace {
std::optional<std::span<const uint8_t>> Lookup(HINSTANCE inst, Type type, LPCSTR name) {
    const Container* c = kv::InstanceContainer(inst);
    if (!c) return std::nullopt;
    return c->Find(type, name);
}
}  // namespace

bool FindImage(HINSTANCE inst, Type type, LPCSTR name, Image& out) {
    if (type != Type::Bitmap && type != Type::Icon && type != Type::Cursor) return false;
    auto data = Lookup(inst, type, name);
    return data && DecodeImage(*data, out);
}

bool FindLargeImage(HINSTANCE inst, Type type, LPCSTR name, const Image& base, Image& out) {
    if (type != Type::Bitmap && type != Type::Icon && type != Type::Cursor) return false;
    auto data = Lookup(inst, LargeOf(type), name);
    // Decoded into a local first, so out keeps its old content when the picture is rejected.
    Image large;
    if (!data || !DecodeLargeImage(*data, large)) return false;
    // A 32x32 base of 8 bits accepts only a 64x64 picture of 8 bits.
    if (large.width != 2 * base.width || large.height != 2 * base.height || large.bitsPerPixel != base.bitsPerPixel)
        return false;
    out = std::move(large);
    return true;
}

std::string ResourceKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return std::string("#").append(std::to_string(reinterpret_cast<uintptr_t>(name)));
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool FindMenu(HINSTANCE inst, LPCSTR name, std::vector<MenuItem>& out) {
    auto data = Lookup(inst, Type::Menu, name);
    return data && DecodeMenu(*data, out);
}

bool FindAccelerators(HINSTANCE inst, LPCSTR name, std::vector<Accelerator>& out) {
    auto data = Lookup(inst, Type::Accelerators, name);
    return data && DecodeAccelerators(*data, out);
}

bool FindDialog(HINSTANCE inst, LPCSTR name, DialogTemplate& out) {
    auto data = Lookup(inst, Type::Dialog, name);
    return data && DecodeDialog(*data, out);
}

bool FindDesktopIcon(HINSTANCE inst, LPCSTR name, ArgbPicture& out) {
    if constexpr (std::endian::native != std::endian::little) return false;
    auto data = Lookup(inst, Type::DesktopIcon, name);
    return data && DecodeDesktopIcon(*data, out);
}

}  // namespace res

int LoadString(HINSTANCE inst, UINT id, LPSTR buf, int room) {
    if (!buf || room <= 0) return 0;
    buf[0] = '\0';
    // MAKEINTRESOURCE keeps 16 bits, so without this check id 0x10001 would find string 1.
    if (id > 0xFFFF) return 0;
    auto data = res::Lookup(inst, res::Type::String, MAKEINTRESOURCE(static_cast<int>(id)));
    if (!data) return 0;
    // One byte is kept for the terminator: a room of 64 takes at most 63 bytes.
    size_t n = std::min(data->size(), static_cast<size_t>(room - 1));
    std::memcpy(buf, data->data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}
