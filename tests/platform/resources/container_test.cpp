// The fixture module's dialog template, menu tree and accelerator table, and
// resources that are not there.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/kernel/container.h"
#include "platform/kernel/container_format.h"
#include "platform/user/user.h"
#include "tests/platform/resources/fixture.h"
#include "tests/support/decode_resource.h"
#include "tools/rc/container_writer.h"

namespace {

constexpr LONG kChild = WS_CHILD | WS_VISIBLE;

// Reads the whole module file into memory; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> FixtureBytes() {
    std::ifstream in(KV_FIXTURE_MODULE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes v low byte first, so 0x01020304 at offset 8 stores 4, 3, 2, 1 in bytes 8 to 11. Nothing
// is checked or grown: b must already hold at + 4 bytes.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Decodes every resource; returns how many decoded.
int DecodeAll(const res::Container& c) {
    int good = 0;
    c.ForEach([&](res::Type type, uint32_t, std::string_view, std::span<const uint8_t> data) {
        good += DecodeResource(type, data);
    });
    return good;
}

}  // namespace

TEST_F(FixtureModule, DialogTemplate) {
    res::DialogTemplate d;
    ASSERT_TRUE(res::FindDialog(inst, "configure", d));
    EXPECT_EQ((std::vector<int>{d.x, d.y, d.cx, d.cy}), (std::vector<int>{53, 26, 188, 177}));
    EXPECT_EQ(d.style, WS_POPUP | DS_MODALFRAME | WS_VISIBLE | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(d.caption, "Configure Exercises");
    EXPECT_EQ(d.fontName, "MS Sans Serif");
    EXPECT_EQ(d.pointSize, 8);
    struct Want {
        const char* className;
        const char* text;
        int id, x, y, cx, cy;
        LONG style;
    } want[] = {
        {"listbox", "", 141, 14, 78, 44, 90, kChild | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
        {"combobox", "", 143, 52, 52, 28, 80, kChild | CBS_SIMPLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL},
        {"button", "&OK", IDOK, 142, 76, 40, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {"static", "Countdown:", 144, 10, 55, 40, 8, kChild | SS_LEFT | WS_GROUP},
        {"static", "the hour.", 138, 32, 110, 33, 9, kChild | SS_LEFT},
        {"static", "", 145, 65, 77, 67, 89, WS_CHILD | SS_BLACKFRAME},
    };
    // Stops the test on a wrong count, since the loop indexes d.items by the length of want.
    ASSERT_EQ(d.items.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const res::DialogItem& it = d.items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(it.className, want[i].className);
        EXPECT_EQ(it.text, want[i].text);
        // Compared as one vector, so a failure prints the id and the whole rectangle together.
        EXPECT_EQ((std::vector<int>{it.id, it.x, it.y, it.cx, it.cy}),
                  (std::vector<int>{want[i].id, want[i].x, want[i].y, want[i].cx, want[i].cy}));
        EXPECT_EQ(it.style, want[i].style);
    }
}

TEST_F(FixtureModule, MenuTree) {
    std::vector<res::MenuItem> bar;
    ASSERT_TRUE(res::FindMenu(inst, "KESTRAVOLNMENU", bar));
    // The size checks in this test are ASSERTs because the lines after them index into the lists.
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].flags, MF_POPUP);
    EXPECT_EQ(bar[0].text, "&File");
    ASSERT_EQ(bar[0].children.size(), 4u);
    const auto& file = bar[0].children;
    EXPECT_EQ(file[0].id, 116u);
    EXPECT_EQ(file[1].flags, MF_POPUP);
    ASSERT_EQ(file[1].children.size(), 2u);
    EXPECT_EQ(file[1].children[1].flags, MF_CHECKED);
    EXPECT_EQ(file[1].children[1].id, 115u);
    EXPECT_EQ(file[2].flags, MF_SEPARATOR);
    EXPECT_EQ(file[3].flags, MF_GRAYED);
    // The leading backspace character stays part of the decoded text, and the help flag is
    // reported separately in flags.
    EXPECT_EQ(bar[1].text, "\bHelp");
    EXPECT_EQ(bar[1].flags, MF_HELP);
    EXPECT_EQ(bar[1].id, 2u);
}

TEST_F(FixtureModule, AcceleratorTable) {
    std::vector<res::Accelerator> table;
    ASSERT_TRUE(res::FindAccelerators(inst, "kestravolnaccel", table));
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].key, '>');
    EXPECT_EQ(table[0].flags, FALT);
    EXPECT_EQ(table[0].command, 105);
    EXPECT_EQ(table[1].key, 'h');
    EXPECT_EQ(table[1].command, 104);
    // With FVIRTKEY the key is a virtual key code; the first entry lacks that flag, so its key is
    // the character '>' itself.
    EXPECT_EQ(table[2].key, VK_F1);
    EXPECT_EQ(table[2].flags, FVIRTKEY | FSHIFT);
}

TEST_F(FixtureModule, MissingResourcesAndKindsKeptApart) {
    res::DialogTemplate d;
    std::vector<res::MenuItem> menu;
    std::vector<res::Accelerator> accel;
    res::Image image;
    EXPECT_FALSE(res::FindDialog(inst, "Settings", d));
    // The menu test finds a menu under this name, so the lookup fails here only because a dialog
    // is asked for.
    EXPECT_FALSE(res::FindDialog(inst, "KestravolnMenu", d));
    EXPECT_FALSE(res::FindMenu(inst, MAKEINTRESOURCE(1), menu));
    EXPECT_FALSE(res::FindAccelerators(inst, "", accel));
    EXPECT_FALSE(res::FindImage(inst, res::Type::Bitmap, MAKEINTRESOURCE(4), image));
    // The reverse case: a dialog of this name exists, but the picture lookup must not hand out a
    // dialog.
    EXPECT_FALSE(res::FindImage(inst, res::Type::Dialog, "Configure", image));
    // A name of '#' and digits stands for the numeric id, so "#2" finds the same bitmap as
    // MAKEINTRESOURCE(2).
    EXPECT_TRUE(res::FindImage(inst, res::Type::Bitmap, "#2", image));
    EXPECT_FALSE(res::FindImage(HandleFromValue<HINSTANCE>(77), res::Type::Bitmap, MAKEINTRESOURCE(1), image));
}

TEST(Container, EveryTruncationFailsToOpen) {
    std::vector<uint8_t> bytes = FixtureBytes();
    ASSERT_GT(bytes.size(), res::format::kHeaderSize);
    res::Container whole;
    ASSERT_TRUE(whole.Open(bytes));
    EXPECT_EQ(DecodeAll(whole), 17);  // 7 strings, 6 pictures and a large one, a dialog, a menu, an accelerator table
    // Tries each proper prefix, from no bytes at all to a file lacking just its last byte. The
    // span only shortens the view, so bytes stays whole.
    for (size_t n = 0; n < bytes.size(); ++n) {
        res::Container c;
        EXPECT_FALSE(c.Open(std::span(bytes.data(), n))) << n;
    }
}

TEST(Container, EveryFlippedByteIsHandled) {
    std::vector<uint8_t> bytes = FixtureBytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::vector<uint8_t> bad = bytes;
        // XOR with 0xFF inverts all eight bits, so the byte is certain to differ from the
        // original.
        bad[i] ^= 0xFF;
        res::Container c;
        // Of the first 16 bytes, a change to any but 6 and 7 must make Open fail. For those two
        // and everything later the test makes no claim about Open's answer.
        if (i < 16 && i != 6 && i != 7) {
            EXPECT_FALSE(c.Open(bad)) << i;  // magic, version, count, size
        }
        // If the damaged file still opens, decoding has to run to its end without crashing. How
        // many resources decode is left open, so the count is dropped.
        if (c.Open(bad)) DecodeAll(c);
    }
}

TEST(Container, HostileCountsAreRefused) {
    std::vector<uint8_t> bytes = FixtureBytes();
    // Puts the largest 32-bit value into the header field at offset 8, far more than the file
    // could hold.
    PutU32(bytes, 8, 0xFFFFFFFF);
    res::Container c;
    EXPECT_FALSE(c.Open(bytes));

    // A template that claims more than it holds.
    std::vector<uint8_t> dialog(8 + 4 + 2 + 2 + 2 + 2, 0);
    // The 20-byte buffer is zero except for its last two bytes, which read as 65535 in either byte
    // order with nothing following them.
    dialog.back() = 0xFF;
    dialog[dialog.size() - 2] = 0xFF;
    res::DialogTemplate d;
    EXPECT_FALSE(res::DecodeDialog(dialog, d));
    // The first pair reads as 65535, with only six bytes behind it.
    std::vector<uint8_t> accel = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    std::vector<res::Accelerator> a;
    EXPECT_FALSE(res::DecodeAccelerators(accel, a));
    std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 24, 0, 0, 0, 0, 0, 0, 0};
    res::Image image;
    EXPECT_FALSE(res::DecodeImage(huge, image));
}

TEST(Container, MenusNestedTooDeepAreRefused) {
    // Builds a menu with the given number of levels and returns it serialized. The list starts as
    // one leaf, which is level 1, and is wrapped depth - 1 times: nested(3) is a popup holding a
    // popup holding the leaf.
    auto nested = [](int depth) {
        res::MenuItem leaf;
        leaf.text = "x";
        leaf.id = 1;
        std::vector<res::MenuItem> list{leaf};
        for (int i = 1; i < depth; ++i) {
            res::MenuItem popup;
            popup.flags = MF_POPUP;
            // The list must be copied into the popup before it is replaced by that popup, or the
            // inner levels would be lost.
            popup.children = list;
            list = {popup};
        }
        return rc::SerializeMenu(list);
    };
    std::vector<res::MenuItem> out;
    // Tests both sides of the limit: exactly kMaxMenuDepth levels decode, one more does not.
    EXPECT_TRUE(res::DecodeMenu(nested(res::format::kMaxMenuDepth), out));
    EXPECT_FALSE(res::DecodeMenu(nested(res::format::kMaxMenuDepth + 1), out));
}

TEST(Container, LargePicturesAreStoredOrDeflatedAndRefusedWhenDamaged) {
    res::Image image;
    image.width = 8;
    image.height = 4;
    image.bitsPerPixel = 24;
    image.bits.assign(res::format::RowBytes(8, 24) * 4, 0x55);
    std::vector<uint8_t> deflated = rc::SerializeLargeImage(image);
    ASSERT_EQ(deflated[0], res::format::kLargeDeflated) << "even pixels pack";
    std::vector<uint8_t> plain = rc::SerializeImage(image);
    std::vector<uint8_t> stored(6 + plain.size());
    stored[0] = res::format::kLargeStored;
    PutU32(stored, 2, static_cast<uint32_t>(plain.size()));
    std::copy(plain.begin(), plain.end(), stored.begin() + 6);
    for (const auto& good : {deflated, stored}) {
        res::Image out;
        ASSERT_TRUE(res::DecodeLargeImage(good, out));
        EXPECT_EQ(out.width, 8);
        EXPECT_EQ(out.bits, image.bits);
    }
    struct Damage {
        const char* what;
        const std::vector<uint8_t>& from;
        size_t at;
        uint32_t value;
    } damages[] = {
        {"a longer size", deflated, 2, static_cast<uint32_t>(plain.size() + 1)},
        {"a shorter size", deflated, 2, static_cast<uint32_t>(plain.size() - 1)},
        {"a size no data could fill", deflated, 2, 0xFFFFFFFF},
        {"a stored size that is not the data's", stored, 2, static_cast<uint32_t>(plain.size() + 4)},
        {"an unknown encoding", deflated, 0, 2},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bad = d.from;
        if (d.at == 0)
            bad[0] = static_cast<uint8_t>(d.value);
        else
            PutU32(bad, d.at, d.value);
        res::Image out;
        EXPECT_FALSE(res::DecodeLargeImage(bad, out)) << d.what;
    }
    res::Image out;
    EXPECT_FALSE(res::DecodeLargeImage(std::span(deflated.data(), deflated.size() - 1), out)) << "cut short";
}

TEST(Container, DesktopIconsAreReadInPlaceAndRefusedWhenDamaged) {
    res::Image image;
    image.width = 3;
    image.height = 2;
    image.bitsPerPixel = 24;
    image.bits.assign(res::format::RowBytes(3, 24) * 2, 0);
    image.bits[0] = 0x30, image.bits[1] = 0x20, image.bits[2] = 0x10;  // blue, green, red of the first pixel
    image.mask.assign(res::format::RowBytes(3, 1) * 2, 0);
    image.mask[0] = 0x40;  // the second pixel is transparent
    const std::vector<uint8_t> stored = rc::SerializeDesktopIcon(image);
    ASSERT_EQ(stored.size(), 8u + 3 * 2 * 4);
    // As the container holds it: on a 4-byte boundary.
    alignas(4) uint8_t buffer[64] = {};
    std::copy(stored.begin(), stored.end(), buffer);
    res::ArgbPicture picture;
    ASSERT_TRUE(res::DecodeDesktopIcon(std::span(buffer, stored.size()), picture));
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(static_cast<const void*>(picture.pixels), static_cast<const void*>(buffer + 8)) << "read in place";
    EXPECT_EQ(picture.pixels[0], 0xFF102030u);
    EXPECT_EQ(picture.pixels[1], 0u) << "transparent";
    EXPECT_EQ(picture.pixels[2], 0xFF000000u);

    struct Damage {
        const char* what;
        size_t at;
        uint32_t value;
        size_t size;
    } damages[] = {
        {"a wider picture than the data", 0, 4, stored.size()},
        {"no width", 0, 0, stored.size()},
        {"a side past the largest", 4, res::format::kMaxDesktopIconSide + 1, stored.size()},
        {"data cut short", 0, 3, stored.size() - 4},
        {"no pixels at all", 0, 3, 8},
    };
    for (const Damage& d : damages) {
        alignas(4) uint8_t bad[64] = {};
        std::copy(stored.begin(), stored.end(), bad);
        std::vector<uint8_t> v(bad, bad + 8);
        PutU32(v, d.at, d.value);
        std::copy(v.begin(), v.end(), bad);
        EXPECT_FALSE(res::DecodeDesktopIcon(std::span(bad, d.size), picture)) << d.what;
    }
    alignas(4) uint8_t shifted[64] = {};
    std::copy(stored.begin(), stored.end(), shifted + 1);
    EXPECT_FALSE(res::DecodeDesktopIcon(std::span(shifted + 1, stored.size()), picture)) << "off a 4-byte boundary";
}
