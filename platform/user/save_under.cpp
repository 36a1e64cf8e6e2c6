/*
 * Keeps a copy of a rectangle of a surface so that the picture can be put back after something was
 * drawn over it. Save clips and copies, Take refreshes single pixels in the copy, and Restore
 * writes it back once and empties it. The pixel vector holds exactly the area of rect_, row by
 * row, and the index sums rely on that.
 */
#include "platform/user/save_under.h"

#include <algorithm>

#include "platform/gdi/region.h"

namespace user {

namespace {

size_t At(const gdi::Surface& s, int x, int y) { return static_cast<size_t>(y) * s.width + x; }

}  // namespace

void SavedUnder::Save(const gdi::Surface& s, const RECT& r) {
    // Clipping keeps the row copies inside the surface. Without pixels the rectangle is empty and
    // the loop copies nothing.
    rect_ = s.pixels.empty() ? RECT{} : gdi::RectIntersect(r, RECT{0, 0, s.width, s.height});
    pixels_.clear();
    for (int y = rect_.top; y < rect_.bottom; ++y)
        pixels_.insert(pixels_.end(), s.pixels.begin() + At(s, rect_.left, y), s.pixels.begin() + At(s, rect_.right, y));
}

// The surface may have shrunk since Save: a rectangle reaching x = 200 does not fit a width of
// 150, and copying it would run past the rows.
bool SavedUnder::Fits(const gdi::Surface& s) const {
    return !s.pixels.empty() && rect_.right <= s.width && rect_.bottom <= s.height;
}

RECT SavedUnder::Restore(gdi::Surface& s) {
    RECT done{};
    if (Fits(s)) {
        const int w = rect_.right - rect_.left;
        for (int y = rect_.top; y < rect_.bottom; ++y)
            std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(y - rect_.top) * w, w,
                        s.pixels.begin() + At(s, rect_.left, y));
        done = rect_;
    }
    rect_ = RECT{};
    pixels_.clear();
    return done;
}

bool SavedUnder::Take(const gdi::Surface& s, int x, int y) {
    if (x < rect_.left || x >= rect_.right || y < rect_.top || y >= rect_.bottom || !Fits(s)) return false;
    // With rect_ starting at (10, 20) and 4 wide, the point (12, 21) has index 1 * 4 + 2 = 6.
    pixels_[static_cast<size_t>(y - rect_.top) * (rect_.right - rect_.left) + (x - rect_.left)] = s.pixels[At(s, x, y)];
    return true;
}

}  // namespace user
