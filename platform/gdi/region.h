// A set of pixels as non-overlapping rectangles: invalid areas and clips.
#pragma once

#include <vector>

#include "platform/types.h"

namespace gdi {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r) { Add(r); }

    void Add(const RECT& r);
    void Subtract(const RECT& r);
    void Intersect(const RECT& r);
    // Exact, never simplified to bounds: a clip must not grow.
    void Intersect(const Region& other);
    void Clear() { rects_.clear(); }
    void Offset(int dx, int dy);
    // Every coordinate times factor: logical pixels to device pixels.
    void Scale(int factor);

    bool Empty() const { return rects_.empty(); }
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    const std::vector<RECT>& Rects() const { return rects_; }

private:
    std::vector<RECT> rects_;
};

bool RectEmpty(const RECT& r);
RECT RectIntersect(const RECT& a, const RECT& b);

}  // namespace gdi
