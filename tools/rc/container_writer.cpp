// Resources in their stored form, the container's bytes, and the C++ source
// that links it into a program.
#include "tools/rc/container_writer.h"

#include <zlib.h>

#include "platform/kernel/container_format.h"
#include "tools/rc/bytes.h"

namespace rc {

std::vector<uint8_t> SerializeImage(const res::Image& image) {
    Bytes b;
    b.U16(image.width);
    b.U16(image.height);
    b.U8(image.bitsPerPixel);
    b.U8(image.mask.empty() ? 0 : res::format::kImageHasMask);
    b.U16(static_cast<uint32_t>(image.palette.size()));
    b.U16(static_cast<uint32_t>(image.hotSpot.x));
    b.U16(static_cast<uint32_t>(image.hotSpot.y));
    for (COLORREF c : image.palette) {
        b.U8(GetRValue(c));
        b.U8(GetGValue(c));
        b.U8(GetBValue(c));
        b.U8(0);
    }
    b.Raw(image.bits.data(), image.bits.size());
    b.Raw(image.mask.data(), image.mask.size());
    return std::move(b.data());
}

std::vector<uint8_t> SerializeLargeImage(const res::Image& image) {
    std::vector<uint8_t> plain = SerializeImage(image);
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> packed(packedSize);
    bool deflated = compress2(packed.data(), &packedSize, plain.data(), static_cast<uLong>(plain.size()), 9) == Z_OK &&
                    packedSize < plain.size();
    const std::vector<uint8_t>& body = deflated ? packed : plain;
    size_t bodySize = deflated ? packedSize : plain.size();
    Bytes b;
    b.U8(deflated ? res::format::kLargeDeflated : res::format::kLargeStored);
    b.U8(0);
    b.U32(static_cast<uint32_t>(plain.size()));
    b.Raw(body.data(), bodySize);
    return std::move(b.data());
}

namespace {
void MenuList(Bytes& b, const std::vector<res::MenuItem>& items) {
    b.U16(static_cast<uint32_t>(items.size()));
    for (const res::MenuItem& item : items) {
        b.U16(item.flags);
        b.U16(item.id);
        b.Text(item.text);
        if (item.flags & MF_POPUP) MenuList(b, item.children);
    }
}
}  // namespace

std::vector<uint8_t> SerializeMenu(const std::vector<res::MenuItem>& items) {
    Bytes b;
    MenuList(b, items);
    return std::move(b.data());
}

std::vector<uint8_t> SerializeAccelerators(const std::vector<res::Accelerator>& table) {
    Bytes b;
    b.U16(static_cast<uint32_t>(table.size()));
    for (const res::Accelerator& a : table) {
        b.U8(a.flags);
        b.U8(0);
        b.U16(a.key);
        b.U16(a.command);
    }
    return std::move(b.data());
}

std::vector<uint8_t> SerializeDialog(const res::DialogTemplate& d) {
    Bytes b;
    for (int v : {d.x, d.y, d.cx, d.cy}) b.U16(static_cast<uint32_t>(v));
    b.U32(static_cast<uint32_t>(d.style));
    b.U16(static_cast<uint32_t>(d.pointSize));
    b.Text(d.caption);
    b.Text(d.fontName);
    b.U16(static_cast<uint32_t>(d.items.size()));
    for (const res::DialogItem& item : d.items) {
        for (int v : {item.x, item.y, item.cx, item.cy}) b.U16(static_cast<uint32_t>(v));
        b.U32(static_cast<uint32_t>(item.id));
        b.U32(static_cast<uint32_t>(item.style));
        b.Text(item.className);
        b.Text(item.text);
    }
    return std::move(b.data());
}

std::vector<uint8_t> SerializeDesktopIcon(const res::Image& image) {
    Bytes b;
    b.U32(static_cast<uint32_t>(image.width));
    b.U32(static_cast<uint32_t>(image.height));
    const size_t stride = res::format::RowBytes(image.width, 24);
    const size_t maskStride = res::format::RowBytes(image.width, 1);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.bits.data() + y * stride + x * 3;
            const bool clear = !image.mask.empty() && ((image.mask[y * maskStride + x / 8] >> (7 - x % 8)) & 1);
            b.U32(clear ? 0 : 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]);
        }
    }
    return std::move(b.data());
}

std::vector<uint8_t> WriteContainer(const std::vector<Resource>& resources) {
    Bytes b;
    b.Raw(res::format::kMagic, 4);
    b.U16(res::format::kVersion);
    b.U16(0);
    b.U32(static_cast<uint32_t>(resources.size()));
    size_t sizeAt = b.size();
    b.U32(0);
    size_t directory = b.size();
    for (size_t i = 0; i < resources.size(); ++i)
        for (size_t k = 0; k < res::format::kEntrySize; ++k) b.U8(0);
    for (size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        size_t entry = directory + i * res::format::kEntrySize;
        uint32_t nameOrId = r.id;
        if (!r.name.empty()) {
            nameOrId = static_cast<uint32_t>(b.size());
            b.Raw(r.name.data(), r.name.size());
        }
        while (b.size() % res::format::kDataAlignment != 0) b.U8(0);
        uint32_t offset = static_cast<uint32_t>(b.size());
        b.Raw(r.data.data(), r.data.size());
        b.PatchU32(entry, static_cast<uint32_t>(r.type) | (static_cast<uint32_t>(r.name.size()) << 16));
        b.PatchU32(entry + 4, nameOrId);
        b.PatchU32(entry + 8, offset);
        b.PatchU32(entry + 12, static_cast<uint32_t>(r.data.size()));
    }
    b.PatchU32(sizeAt, static_cast<uint32_t>(b.size()));
    return std::move(b.data());
}

std::string EmbedSource(const std::vector<uint8_t>& container) {
    static const char kHex[] = "0123456789abcdef";
    std::string s =
        "// Generated by kv_rc: the program's own resources.\n"
        "#include <cstdint>\n\n"
        "#include \"platform/kernel/resources.h\"\n\n"
        "namespace {\n"
        "alignas(8) const uint8_t kContainer[] = {";
    for (size_t i = 0; i < container.size(); ++i) {
        s += (i % 16 == 0) ? "\n    " : " ";
        s += "0x";
        s += kHex[container[i] >> 4];
        s += kHex[container[i] & 15];
        s += ',';
    }
    s += "\n};\n"
         "const bool kRegistered = res::RegisterProgramContainer(kContainer);\n"
         "}  // namespace\n";
    return s;
}

}  // namespace rc
