// Invalid regions, paint messages and presentation. Not for the program.
#pragma once

#include "platform/user/window.h"

namespace user {

// The next window that needs painting, as a WM_PAINT message.
bool TakePaint(MSG* msg);
// Brings the layer's record in line with a minimize or restore that the
// desktop has already made.
void SetIconicFromDesktop(Window& w, bool iconic);
// Makes the surface of a shown top-level window fit it, repainting it whole
// when it had none.
void EnsureSurface(Window& top);

}  // namespace user
