// The binary layout of a resource container, shared by the compiler that
// writes it and the loader that reads it. All numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace res::format {

constexpr char kMagic[4] = {'K', 'V', 'R', 'C'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 16;     // magic, u16 version, u16 reserved, u32 entries, u32 file size
constexpr size_t kEntrySize = 16;      // u16 type, u16 name length, u32 id or name offset, u32 offset, u32 size
constexpr size_t kImageHeaderSize = 12;  // u16 w, u16 h, u8 bpp, u8 flags, u16 palette, i16 hot x, i16 hot y
constexpr uint8_t kImageHasMask = 0x01;
constexpr int kMaxImageSide = 8192;
constexpr int kMaxMenuDepth = 8;
// A large picture: u8 encoding, u8 reserved, u32 size of the picture data,
// then that data (as a picture), stored or zlib-compressed.
constexpr size_t kLargeHeaderSize = 6;
constexpr uint8_t kLargeStored = 0;
constexpr uint8_t kLargeDeflated = 1;
// A desktop icon: u32 width, u32 height, then width x height u32 pixels
// 0xAARRGGBB, rows top-down: one size of the X property _NET_WM_ICON as it
// is sent. Its data starts on a multiple of 4 bytes, so that the pixels are
// read in place.
constexpr size_t kDesktopIconHeaderSize = 8;
constexpr int kMaxDesktopIconSide = 1024;
constexpr size_t kDataAlignment = 4;

// Bytes in one stored row: rows are padded to 4 bytes.
constexpr size_t RowBytes(int width, int bitsPerPixel) {
    return ((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32) * 4;
}

}  // namespace res::format
