// Keysyms to the layer's virtual keys, and the character a key types.
#include "platform/backend/x11/keymap.h"

#include <X11/keysym.h>

namespace x11 {

namespace {

struct KeyPair {
    uint32_t keysym;
    UINT vk;
};

// Named keys; letters, digits and function keys are ranges below.
constexpr KeyPair kNamedKeys[] = {
    {XK_BackSpace, VK_BACK},     {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},   {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},        {XK_KP_Space, VK_SPACE},
    {XK_Shift_L, VK_SHIFT},      {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},  {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},         {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},        {XK_Meta_R, VK_MENU},
    {XK_Pause, VK_PAUSE},        {XK_Caps_Lock, VK_CAPITAL},
    {XK_Prior, VK_PRIOR},        {XK_KP_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},          {XK_KP_Next, VK_NEXT},
    {XK_End, VK_END},            {XK_KP_End, VK_END},
    {XK_Home, VK_HOME},          {XK_KP_Home, VK_HOME},
    {XK_Left, VK_LEFT},          {XK_KP_Left, VK_LEFT},
    {XK_Up, VK_UP},              {XK_KP_Up, VK_UP},
    {XK_Right, VK_RIGHT},        {XK_KP_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},          {XK_KP_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},      {XK_KP_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},      {XK_KP_Delete, VK_DELETE},
    {XK_comma, VK_OEM_COMMA},    {XK_period, VK_OEM_PERIOD},
    {XK_semicolon, VK_OEM_1},    {XK_equal, VK_OEM_PLUS},
    {XK_minus, VK_OEM_MINUS},    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},        {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
};

}  // namespace

UINT VirtualKeyFromKeysym(uint32_t keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return 'A' + (keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z) return 'A' + (keysym - XK_A);
    if (keysym >= XK_0 && keysym <= XK_9) return '0' + (keysym - XK_0);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return '0' + (keysym - XK_KP_0);
    if (keysym >= XK_F1 && keysym <= XK_F24) return VK_F1 + (keysym - XK_F1);
    for (const KeyPair& k : kNamedKeys)
        if (k.keysym == keysym) return k.vk;
    return 0;
}

UINT CharacterTyped(UINT vk, uint32_t keysym, bool control) {
    // Delete types DEL on X11; the layer's keyboard types nothing for it.
    if (vk == VK_DELETE) return 0;
    constexpr uint32_t kUnicode = 0x1000000;
    uint32_t c = 0;
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        c = keysym;
    else if ((keysym >= kUnicode + 0x20 && keysym <= kUnicode + 0x7E) ||
             (keysym >= kUnicode + 0xA0 && keysym <= kUnicode + 0xFF))
        c = keysym - kUnicode;
    else if (keysym == XK_KP_Space)
        c = ' ';
    else if ((keysym >= XK_BackSpace && keysym <= XK_Clear) || keysym == XK_Return || keysym == XK_Escape ||
             keysym == XK_KP_Tab || keysym == XK_KP_Enter || (keysym >= XK_KP_Multiply && keysym <= XK_KP_9) ||
             keysym == XK_KP_Equal)
        c = keysym & 0x7F;  // the ASCII control functions, and the keypad's characters
    else
        return 0;
    if (control && ((c >= '@' && c < 0x7F) || c == ' ')) c &= 0x1F;
    return c;
}

}  // namespace x11
