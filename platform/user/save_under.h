// The pixels of a top-level surface beneath a popup of the layer (a menu, an
// open drop-down list): kept while the popup is open, put back when it closes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"

namespace user {

class SavedUnder {
public:
    // Keeps the part of r that lies on the surface.
    void Save(const gdi::Surface& s, const RECT& r);
    // Puts the kept pixels back and forgets them; the rectangle they cover
    // (empty when the surface has lost its pixels or its size since).
    RECT Restore(gdi::Surface& s);
    // The program drew at (x, y) under the popup: the kept pixel there becomes
    // what it drew. False when the point lies outside.
    bool Take(const gdi::Surface& s, int x, int y);

private:
    bool Fits(const gdi::Surface& s) const;

    RECT rect_{};
    std::vector<uint32_t> pixels_;  // row by row
};

}  // namespace user
