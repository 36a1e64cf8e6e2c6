// What the rest of the layer reads from resource containers. Not for the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace res {

enum class Type : uint16_t {
    String = 1,
    Bitmap = 2,
    Icon = 3,     // one image
    Cursor = 4,   // one image with a hot spot
    Menu = 5,
    Accelerators = 6,
    Dialog = 7,
    Help = 8,     // reserved for help files kept as resources
    DesktopIcon = 9,  // a picture in the 32-bit form desktops take for a window's icon
};

// The type of the same picture at twice the size, for screens of two or
// more device pixels per pixel: the picture's type with bit 8 set, same name.
constexpr Type LargeOf(Type picture) { return static_cast<Type>(static_cast<uint16_t>(picture) | 0x100); }

struct Image {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;            // 1, 4, 8, 24 or 32
    std::vector<COLORREF> palette;  // for 1, 4 and 8 bits
    std::vector<uint8_t> bits;      // rows top-down, each padded to 4 bytes; the leftmost pixel in the
                                    // highest bits of a byte; 24 bits: blue, green, red
    std::vector<uint8_t> mask;      // icons and cursors: 1 bit per pixel, 1 = transparent; may be empty
    POINT hotSpot{0, 0};            // cursors
};

struct MenuItem {
    UINT flags = 0;   // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_HELP
    UINT id = 0;
    std::string text;  // with '&' mnemonics and, for right-aligned items, a leading '\b'
    std::vector<MenuItem> children;
};

struct Accelerator {
    BYTE flags = 0;  // FVIRTKEY, FALT, FSHIFT, FCONTROL
    WORD key = 0;    // a character, or with FVIRTKEY a virtual key
    WORD command = 0;
};

struct DialogItem {
    std::string className;  // "button", "static", "listbox", "combobox", "edit"
    std::string text;
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    LONG style = 0;
};

struct DialogTemplate {
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    LONG style = 0;
    std::string caption;
    std::string fontName;  // empty: the system font
    int pointSize = 0;
    std::vector<DialogItem> items;
};

// Each returns false when the module has no such resource (or it is damaged).
bool FindImage(HINSTANCE inst, Type type, LPCSTR name, Image& out);
// The picture at twice the size of base, stored beside it; false without one
// (or when it is damaged or not twice the size).
bool FindLargeImage(HINSTANCE inst, Type type, LPCSTR name, const Image& base, Image& out);
// A resource name as a key: "#123" for an integer id, else the name in lower case.
std::string ResourceKey(LPCSTR name);
bool FindMenu(HINSTANCE inst, LPCSTR name, std::vector<MenuItem>& out);
bool FindAccelerators(HINSTANCE inst, LPCSTR name, std::vector<Accelerator>& out);
bool FindDialog(HINSTANCE inst, LPCSTR name, DialogTemplate& out);

// A desktop icon as stored: 0xAARRGGBB pixels, rows top-down, no padding,
// read in place from the container (which outlives every caller).
struct ArgbPicture {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};
// False without one, when it is damaged, or on a host whose numbers are not
// little-endian like the stored ones.
bool FindDesktopIcon(HINSTANCE inst, LPCSTR name, ArgbPicture& out);

// The module that the program itself is (its container is linked into it).
HINSTANCE ProgramInstance();
// The string of the program's own resources that holds its name.
constexpr UINT kProgramTitleString = 1;

// Called once, before main, by the source that rc --embed writes: the bytes
// of the program's own container, which must outlive the process.
bool RegisterProgramContainer(std::span<const uint8_t> bytes);

}  // namespace res

namespace res {
// The decoded image behind an icon or cursor handle, or nullptr.
const Image* IconImage(HICON icon);
const Image* CursorImage(HCURSOR cursor);
// The same at twice the size, or nullptr when the container has none.
const Image* LargeIconImage(HICON icon);
const Image* LargeCursorImage(HCURSOR cursor);
}  // namespace res
