// Keyboard symbols of the desktop to the layer's virtual keys.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace x11 {

// The virtual key of an unshifted keysym, or 0 for a key the layer has no
// name for.
UINT VirtualKeyFromKeysym(uint32_t keysym);

// The character a key types, as the layer's WM_CHAR sees it, from the keysym
// the key's modifiers chose: Latin-1 as itself, the keys of the ASCII control
// functions and the keypad's characters, and with Control held a letter's
// control code; 0 for keys that type nothing. Worked out here, as
// XLookupString would, since it loads the locale's conversion tables (some
// tens of kilobytes kept for the life of the process) at the first key.
UINT CharacterTyped(UINT vk, uint32_t keysym, bool control);

}  // namespace x11
