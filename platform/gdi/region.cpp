// Regions as lists of non-overlapping rectangles: add, subtract, intersect,
// bounds.
#include "platform/gdi/region.h"

#include <algorithm>

namespace gdi {

bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT RectIntersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that only touch, such as right 5 against left 5, give the same all-zero result as
    // ones far apart.
    if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

// The parts of r outside cut, as up to four rectangles.
static void AppendDifference(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    RECT i = RectIntersect(r, cut);
    if (RectEmpty(i)) {
        out.push_back(r);
        return;
    }
    // The bands above and below take the full width, the side pieces only the height of the cut,
    // so no corner is counted twice. Cutting {2,3,5,6} out of {0,0,10,10} gives {0,0,10,3},
    // {0,6,10,10}, {0,3,2,6} and {5,3,10,6}.
    if (r.top < i.top) out.push_back({r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back({r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back({r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back({i.right, i.top, r.right, i.bottom});
}

void Region::Add(const RECT& r) {
    if (RectEmpty(r)) return;
    // Keep the rectangles disjoint: add only what is not covered yet.
    std::vector<RECT> pieces{r};
    for (const RECT& have : rects_) {
        std::vector<RECT> next;
        for (const RECT& p : pieces) AppendDifference(p, have, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    // A region that has fallen into many pieces is simplified to its bounds
    // when they cover it anyway; invalid areas need not be exact.
    if (rects_.size() > 64) {
        // The bounds are taken before assign overwrites the rectangles they are computed from.
        RECT b = Bounds();
        rects_.assign(1, b);
    }
}

void Region::Subtract(const RECT& r) {
    if (RectEmpty(r)) return;
    std::vector<RECT> next;
    for (const RECT& have : rects_) AppendDifference(have, r, next);
    rects_.swap(next);
}

void Region::Intersect(const RECT& r) {
    std::vector<RECT> next;
    for (const RECT& have : rects_) {
        RECT i = RectIntersect(have, r);
        if (!RectEmpty(i)) next.push_back(i);
    }
    rects_.swap(next);
}

void Region::Intersect(const Region& other) {
    // Both sides are disjoint, so the pieces are too.
    std::vector<RECT> next;
    for (const RECT& have : rects_)
        for (const RECT& o : other.rects_) {
            RECT i = RectIntersect(have, o);
            if (!RectEmpty(i)) next.push_back(i);
        }
    rects_.swap(next);
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

void Region::Scale(int factor) {
    if (factor == 1) return;
    for (RECT& r : rects_) r = RECT{r.left * factor, r.top * factor, r.right * factor, r.bottom * factor};
}

RECT Region::Bounds() const {
    // front() needs at least one rectangle, so an empty region answers with an empty one.
    if (rects_.empty()) return RECT{0, 0, 0, 0};
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::Contains(int x, int y) const {
    for (const RECT& r : rects_)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

}  // namespace gdi
