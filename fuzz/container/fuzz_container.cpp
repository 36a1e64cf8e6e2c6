// Arbitrary bytes as a resource container: open it and decode every resource.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/kernel/container.h"
#include "tests/support/decode_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    res::Container c;
    if (!c.Open(std::span(data, size))) return 0;
    c.ForEach([&](res::Type type, uint32_t id, std::string_view name, std::span<const uint8_t> bytes) {
        DecodeResource(type, bytes);
        // Lookups by id and by name walk the same entries.
        std::string text(name);
        c.Find(type, text.empty() ? MAKEINTRESOURCE(static_cast<int>(id)) : text.c_str());
    });
    return 0;
}
