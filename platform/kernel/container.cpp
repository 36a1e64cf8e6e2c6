// Reading a resource container, with every offset, size and count checked, and
// decoding its pictures, menus, accelerator tables and dialogs.
#include "platform/kernel/container.h"

#include <strings.h>
#include <zlib.h>

#include <cstring>
#include <limits>
#include <string>

#include "platform/kernel/container_format.h"

namespace res {
namespace {

// Bounds-checked little-endian reads; once a read fails, every later one does.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> d) : d_(d) {}
    bool ok() const { return ok_; }
    size_t left() const { return ok_ ? d_.size() - pos_ : 0; }
    bool Done() const { return ok_ && pos_ == d_.size(); }

    uint32_t U8() { return Need(1) ? d_[pos_++] : 0; }
    uint32_t U16() {
        if (!Need(2)) return 0;
        uint32_t v = d_[pos_] | (d_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    // The cast through 16 bits restores the sign: 0xFFFF becomes -1.
    int32_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        // Two statements, since the operands of | have no fixed order and the low half must be
        // read first.
        uint32_t lo = U16();
        return lo | (U16() << 16);
    }
    std::span<const uint8_t> Bytes(size_t n) {
        if (!Need(n)) return {};
        auto s = d_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    std::string Text() {
        size_t n = U16();
        auto s = Bytes(n);
        return std::string(s.begin(), s.end());
    }
    bool Fail() { return ok_ = false; }

private:
    bool Need(size_t n) {
        // pos_ never passes the size, so the subtraction cannot wrap, while pos_ + n could for a
        // huge n.
        if (ok_ && n <= d_.size() - pos_) return true;
        ok_ = false;
        return false;
    }
    std::span<const uint8_t> d_;
    size_t pos_ = 0;
    bool ok_ = true;
};

bool ReadMenuList(Reader& r, std::vector<MenuItem>& out, int depth) {
    // The top list is depth 1. The limit keeps damaged nesting from exhausting the stack.
    if (depth > format::kMaxMenuDepth) return false;
    size_t count = r.U16();
    // Flags, id and text length take 2 bytes each. Checking before the reserve keeps a false count
    // from claiming memory.
    if (count * 6 > r.left()) return false;  // each item takes at least 6 bytes
    out.reserve(count);
    for (size_t i = 0; i < count && r.ok(); ++i) {
        MenuItem item;
        item.flags = r.U16();
        item.id = r.U16();
        item.text = r.Text();
        // A popup's children follow its text directly, so they must be read before the next
        // sibling.
        if ((item.flags & MF_POPUP) && !ReadMenuList(r, item.children, depth + 1)) return false;
        out.push_back(std::move(item));
    }
    return r.ok();
}

}  // namespace

bool Container::Open(std::span<const uint8_t> bytes) {
    // A failed open leaves the container empty, not with its former entries.
    entries_.clear();
    Reader r(bytes);
    auto magic = r.Bytes(4);
    if (!r.ok() || std::memcmp(magic.data(), format::kMagic, 4) != 0) return false;
    if (r.U16() != format::kVersion) return false;
    r.U16();
    size_t count = r.U32();
    if (r.U32() != bytes.size() || !r.ok()) return false;
    // The header reads above succeeded, so at least 16 bytes exist and the subtraction cannot
    // wrap. A file of 48 bytes has room for (48 - 16) / 16 = 2 entries. With this, the entry reads
    // in the loop cannot run out.
    if (count > (bytes.size() - format::kHeaderSize) / format::kEntrySize) return false;
    std::vector<Entry> entries;
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Entry e;
        e.type = static_cast<uint16_t>(r.U16());
        size_t nameLength = r.U16();
        uint32_t idOrOffset = r.U32();
        // Held in 64 bits so that offset + size cannot wrap: 0xFFFFFFFF + 2 stays large and is
        // refused.
        uint64_t offset = r.U32();
        uint64_t size = r.U32();
        if (offset + size > bytes.size()) return false;
        e.data = bytes.subspan(offset, size);
        // A name length of 0 marks an integer id, which must fit in 16 bits as MAKEINTRESOURCE ids
        // do.
        if (nameLength == 0) {
            if (idOrOffset > 0xFFFF) return false;
            e.id = idOrOffset;
        } else {
            if (uint64_t(idOrOffset) + nameLength > bytes.size()) return false;
            // The name has no terminating zero; its length comes from the entry.
            e.name = std::string_view(reinterpret_cast<const char*>(bytes.data()) + idOrOffset, nameLength);
        }
        entries.push_back(e);
    }
    entries_ = std::move(entries);
    return true;
}

std::optional<std::span<const uint8_t>> Container::Find(Type type, LPCSTR name) const {
    bool byId = IS_INTRESOURCE(name);
    uint32_t id = byId ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)) : 0;
    std::string_view text = byId ? std::string_view() : std::string_view(name);
    if (!byId && text.size() > 1 && text[0] == '#') {
        uint32_t v = 0;
        for (char c : text.substr(1)) {
            // Testing v before each multiplication keeps it at 65535 * 10 + 9 or less, so long
            // digit strings cannot overflow. "#70000" passes the loop and is refused after it.
            if (c < '0' || c > '9' || v > 0xFFFF) return std::nullopt;
            v = v * 10 + static_cast<uint32_t>(c - '0');
        }
        if (v > 0xFFFF) return std::nullopt;
        byId = true;
        id = v;
    }
    for (const Entry& e : entries_) {
        if (e.type != static_cast<uint16_t>(type)) continue;
        if (byId ? (e.name.empty() && e.id == id)
                 : (e.name.size() == text.size() && strncasecmp(e.name.data(), text.data(), text.size()) == 0))
            return e.data;
    }
    return std::nullopt;
}

bool DecodeImage(std::span<const uint8_t> data, Image& out) {
    Reader r(data);
    int width = static_cast<int>(r.U16());
    int height = static_cast<int>(r.U16());
    int bpp = static_cast<int>(r.U8());
    uint32_t flags = r.U8();
    size_t paletteCount = r.U16();
    // Braces evaluate left to right, so x is read before y; a call with parentheses would not
    // promise that.
    POINT hot{r.I16(), r.I16()};
    if (!r.ok() || width < 1 || height < 1 || width > format::kMaxImageSide || height > format::kMaxImageSide) return false;
    // The palette size is fixed at 2 or 16 colours for 1 and 4 bits and at none for 24; only 8
    // bits may store a shorter one.
    size_t wantPalette = bpp == 1 ? 2 : bpp == 4 ? 16 : 0;
    if (bpp == 8) {
        if (paletteCount < 1 || paletteCount > 256) return false;
    } else if ((bpp != 1 && bpp != 4 && bpp != 24) || paletteCount != wantPalette) {
        return false;
    }
    // Rows are padded: 5 pixels at 24 bits need 15 bytes and take 16, and their mask row takes 4.
    size_t bitsSize = format::RowBytes(width, bpp) * static_cast<size_t>(height);
    size_t maskSize = (flags & format::kImageHasMask) ? format::RowBytes(width, 1) * static_cast<size_t>(height) : 0;
    // An exact match means the reads below cannot fail, so c[0] to c[2] exist for every colour.
    // The fourth byte of a colour is skipped.
    if (r.left() != paletteCount * 4 + bitsSize + maskSize) return false;
    Image img;
    img.width = width;
    img.height = height;
    img.bitsPerPixel = bpp;
    img.hotSpot = hot;
    img.palette.reserve(paletteCount);
    for (size_t i = 0; i < paletteCount; ++i) {
        auto c = r.Bytes(4);
        img.palette.push_back(RGB(c[0], c[1], c[2]));
    }
    auto bits = r.Bytes(bitsSize);
    img.bits.assign(bits.begin(), bits.end());
    auto mask = r.Bytes(maskSize);
    img.mask.assign(mask.begin(), mask.end());
    if (!r.Done()) return false;
    out = std::move(img);
    return true;
}

bool DecodeLargeImage(std::span<const uint8_t> data, Image& out) {
    Reader r(data);
    uint32_t encoding = r.U8();
    r.U8();
    size_t size = r.U32();
    // After a failed header read left() is 0, and the ok() check below refuses the data.
    std::span<const uint8_t> body = r.Bytes(r.left());
    if (!r.ok()) return false;
    if (encoding == format::kLargeStored) return body.size() == size && DecodeImage(body, out);
    // Deflate packs at most 1032 bytes into one, so a damaged size cannot ask
    // for more memory than its data could ever fill.
    constexpr size_t kMostDeflated = 1032;
    // Ten compressed bytes may claim at most 10 * 1032 + 64 = 10384 bytes.
    if (encoding != format::kLargeDeflated || size > body.size() * kMostDeflated + 64 ||
        body.size() > std::numeric_limits<uLong>::max())
        return false;
    std::vector<uint8_t> plain(size);
    uLongf got = static_cast<uLongf>(size);
    // Longer output makes uncompress fail; shorter output shows in got.
    if (uncompress(plain.data(), &got, body.data(), static_cast<uLong>(body.size())) != Z_OK || got != size) return false;
    return DecodeImage(plain, out);
}

bool DecodeMenu(std::span<const uint8_t> data, std::vector<MenuItem>& out) {
    Reader r(data);
    std::vector<MenuItem> items;
    // Bytes left over after the top list count as damage.
    if (!ReadMenuList(r, items, 1) || !r.Done()) return false;
    out = std::move(items);
    return true;
}

bool DecodeAccelerators(std::span<const uint8_t> data, std::vector<Accelerator>& out) {
    Reader r(data);
    size_t count = r.U16();
    // Empty input passes here as 0 == 0, and the Done check below refuses it.
    if (r.left() != count * 6) return false;
    std::vector<Accelerator> table(count);
    for (Accelerator& a : table) {
        a.flags = static_cast<BYTE>(r.U8());
        r.U8();
        a.key = static_cast<WORD>(r.U16());
        a.command = static_cast<WORD>(r.U16());
    }
    if (!r.Done()) return false;
    out = std::move(table);
    return true;
}

bool DecodeDialog(std::span<const uint8_t> data, DialogTemplate& out) {
    Reader r(data);
    DialogTemplate d;
    d.x = r.I16();
    d.y = r.I16();
    d.cx = r.I16();
    d.cy = r.I16();
    d.style = static_cast<LONG>(r.U32());
    d.pointSize = static_cast<int>(r.U16());
    d.caption = r.Text();
    d.fontName = r.Text();
    size_t count = r.U16();
    // Four 2-byte coordinates, 4-byte id and style, and two 2-byte text lengths make 20. The check
    // comes before the resize so that a false count cannot claim memory.
    if (!r.ok() || count * 20 > r.left()) return false;  // each control takes at least 20 bytes
    d.items.resize(count);
    for (DialogItem& item : d.items) {
        item.x = r.I16();
        item.y = r.I16();
        item.cx = r.I16();
        item.cy = r.I16();
        item.id = static_cast<int32_t>(r.U32());
        item.style = static_cast<LONG>(r.U32());
        item.className = r.Text();
        item.text = r.Text();
    }
    if (!r.Done()) return false;
    out = std::move(d);
    return true;
}

bool DecodeDesktopIcon(std::span<const uint8_t> data, ArgbPicture& out) {
    if (reinterpret_cast<uintptr_t>(data.data()) % format::kDataAlignment != 0) return false;
    Reader r(data);
    const uint32_t w = r.U32(), h = r.U32();
    if (!r.ok() || w < 1 || h < 1 || w > format::kMaxDesktopIconSide || h > format::kMaxDesktopIconSide) return false;
    if (r.left() != static_cast<size_t>(w) * h * 4) return false;
    out.pixels = reinterpret_cast<const uint32_t*>(data.data() + format::kDesktopIconHeaderSize);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return true;
}

}  // namespace res
