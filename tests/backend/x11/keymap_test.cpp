// Keysyms to virtual keys, and the character a key types.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/backend/x11/keymap.h"

namespace {

struct KeyCase {
    uint32_t keysym;
    UINT vk;
};

TEST(KeymapTest, KeysymsGiveTheirVirtualKeys) {
    // Both cases of a letter, left and right modifiers, and keypad and main keys share one virtual
    // key. Function keys count up from VK_F1, so F24 is VK_F1 + 23, while F35 gives 0.
    const KeyCase cases[] = {
        {XK_a, 'A'},          {XK_z, 'Z'},           {XK_A, 'A'},          {XK_Z, 'Z'},
        {XK_0, '0'},          {XK_9, '9'},           {XK_KP_5, '5'},       {XK_F1, VK_F1},
        {XK_F10, VK_F10},     {XK_F12, VK_F12},      {XK_F24, VK_F1 + 23}, {XK_Escape, VK_ESCAPE},
        {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN}, {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB},
        {XK_space, VK_SPACE}, {XK_BackSpace, VK_BACK}, {XK_Delete, VK_DELETE}, {XK_Insert, VK_INSERT},
        {XK_Home, VK_HOME},   {XK_End, VK_END},      {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT},
        {XK_Left, VK_LEFT},   {XK_Up, VK_UP},        {XK_Right, VK_RIGHT}, {XK_Down, VK_DOWN},
        {XK_KP_Left, VK_LEFT}, {XK_Shift_L, VK_SHIFT}, {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL},
        {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU}, {XK_Alt_R, VK_MENU}, {XK_comma, VK_OEM_COMMA},
        {XK_period, VK_OEM_PERIOD}, {XK_minus, VK_OEM_MINUS},
        // Keys the layer has no name for.
        {XK_Multi_key, 0}, {XK_eacute, 0}, {XK_F35, 0}, {XK_at, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(x11::VirtualKeyFromKeysym(c.keysym), c.vk) << "keysym 0x" << std::hex << c.keysym;
}

struct CharCase {
    UINT vk;
    uint32_t keysym;
    bool control;
    UINT ch;
};

TEST(KeymapTest, CharacterTypedAsTheKeysymsAndModifiersGiveIt) {
    const CharCase cases[] = {
        {'A', XK_a, false, 'a'},
        {'A', XK_A, false, 'A'},
        {'1', XK_exclam, false, '!'},
        {VK_SPACE, XK_space, false, ' '},
        {VK_RETURN, XK_Return, false, '\r'},
        {VK_RETURN, XK_KP_Enter, false, '\r'},
        {VK_BACK, XK_BackSpace, false, '\b'},
        {VK_TAB, XK_Tab, false, '\t'},
        {VK_ESCAPE, XK_Escape, false, 0x1B},
        {'5', XK_KP_5, false, '5'},
        {0, XK_KP_Add, false, '+'},
        {VK_SPACE, XK_KP_Space, false, ' '},
        // Latin-1 above 127 stays positive, as a keysym or as Unicode.
        {0, XK_eacute, false, 0xE9},
        {0, 0x10000E9, false, 0xE9},
        {0, XK_EuroSign, false, 0},
        {0, 0x1000101, false, 0},
        // Control with a letter types its control code.
        {'A', XK_a, true, 0x01},
        {'Z', XK_Z, true, 0x1A},
        {VK_OEM_4, XK_bracketleft, true, 0x1B},
        {'1', XK_1, true, '1'},
        // Keys that type nothing.
        {VK_F1, XK_F1, false, 0},
        {VK_LEFT, XK_Left, false, 0},
        {VK_SHIFT, XK_Shift_L, false, 0},
        {VK_DELETE, XK_Delete, false, 0},
        {VK_DELETE, XK_KP_Delete, false, 0},
        {0, 0, false, 0},  // no symbol
    };
    for (const CharCase& c : cases)
        EXPECT_EQ(x11::CharacterTyped(c.vk, c.keysym, c.control), c.ch)
            << "keysym 0x" << std::hex << c.keysym << (c.control ? " with Control" : "");
}

}  // namespace
