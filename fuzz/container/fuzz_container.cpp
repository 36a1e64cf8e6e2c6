// Arbitrary bytes as a resource container: open it and decode every resource.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/kernel/container.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    res::Container c;
    if (!c.Open(std::span(data, size))) return 0;
    c.ForEach([&](res::Type type, uint32_t id, std::string_view name, std::span<const uint8_t> bytes) {
        res::Image image;
        std::vector<res::MenuItem> menu;
        std::vector<res::Accelerator> accel;
        res::DialogTemplate dialog;
        switch (type) {
            case res::Type::Bitmap:
            case res::Type::Icon:
            case res::Type::Cursor: res::DecodeImage(bytes, image); break;
            case res::Type::Menu: res::DecodeMenu(bytes, menu); break;
            case res::Type::Accelerators: res::DecodeAccelerators(bytes, accel); break;
            case res::Type::Dialog: res::DecodeDialog(bytes, dialog); break;
            default: break;
        }
        // Lookups by id and by name walk the same entries.
        std::string text(name);
        c.Find(type, text.empty() ? MAKEINTRESOURCE(static_cast<int>(id)) : text.c_str());
    });
    return 0;
}
