// The rectangle helpers at their edges.
#include <gtest/gtest.h>

#include "support/pixel_grid.h"

namespace {

TEST(Rects, IntersectAndUnion) {
    struct Case {
        RECT a, b, intersection, unionRect;
        BOOL overlaps;
    };
    const Case cases[] = {
        {{0, 0, 4, 4}, {2, 2, 6, 6}, {2, 2, 4, 4}, {0, 0, 6, 6}, TRUE},
        {{0, 0, 2, 2}, {2, 0, 4, 2}, {0, 0, 0, 0}, {0, 0, 4, 2}, FALSE},  // touching edges share nothing
        {{0, 0, 0, 5}, {1, 1, 3, 3}, {0, 0, 0, 0}, {1, 1, 3, 3}, FALSE},  // an empty rectangle adds nothing
    };
    for (const Case& c : cases) {
        // i starts as nonsense, so a call that left it untouched on no overlap would fail the
        // comparison with {0, 0, 0, 0}.
        RECT i{9, 9, 9, 9}, u{};
        EXPECT_EQ(IntersectRect(&i, &c.a, &c.b), c.overlaps);
        EXPECT_TRUE(EqualRect(&i, &c.intersection));
        UnionRect(&u, &c.a, &c.b);
        EXPECT_TRUE(EqualRect(&u, &c.unionRect));
    }
}

TEST(Rects, PointsAndEdges) {
    RECT r{1, 1, 3, 3};
    EXPECT_TRUE(PtInRect(&r, POINT{1, 1}));
    EXPECT_TRUE(PtInRect(&r, POINT{2, 2}));
    // The right and bottom edges lie outside: {1, 1, 3, 3} holds x and y of 1 and 2.
    EXPECT_FALSE(PtInRect(&r, POINT{3, 2}));
    EXPECT_FALSE(PtInRect(&r, POINT{2, 3}));
    OffsetRect(&r, 2, -1);
    EXPECT_TRUE(kvtest::SameRect(RECT{3, 0, 5, 2}, r));
    InflateRect(&r, 1, 2);
    EXPECT_TRUE(kvtest::SameRect(RECT{2, -2, 6, 4}, r));
    EXPECT_FALSE(IsRectEmpty(&r));
    // Zero width is enough to be empty, even with a height of 4.
    SetRect(&r, 5, 5, 5, 9);
    EXPECT_TRUE(IsRectEmpty(&r));
    SetRectEmpty(&r);
    EXPECT_TRUE(kvtest::SameRect(RECT{0, 0, 0, 0}, r));
}

}  // namespace
