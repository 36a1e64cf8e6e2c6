// Keyboard symbols of the desktop to the layer's virtual keys.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace x11 {

// The virtual key of an unshifted keysym, or 0 for a key the layer has no
// name for.
UINT VirtualKeyFromKeysym(uint32_t keysym);

// The character a key types, as the layer's WM_CHAR sees it, from the text
// XLookupString produced; 0 for keys that type nothing.
UINT CharacterTyped(UINT vk, const char* text, int length);

}  // namespace x11
