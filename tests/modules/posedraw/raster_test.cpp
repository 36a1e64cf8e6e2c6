// The rasteriser: exact pixels for shapes on the pixel grid, blended edges,
// and the reduction to the 16 standard colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster.h"
#include "render.h"

using namespace posedraw;

namespace {

// '#' full coverage, '+' partial, '.' none (background 0, ink 255).
std::vector<std::string> Grid(const Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.Height(); ++y) {
        std::string row;
        for (int x = 0; x < image.Width(); ++x) {
            double v = image.At(x, y).r;
            row += v > 254.5 ? '#' : v < 0.5 ? '.' : '+';
        }
        rows.push_back(row);
    }
    return rows;
}

constexpr Rgb kInk{255, 255, 255};

TEST(Raster, RectangleOnTheGridCoversExactlyItsPixels) {
    Image image(6, 4, {});
    // Pixel x covers x to x + 1, so edges at 1 and 4 fill columns 1 to 3, and edges at 1 and 3
    // fill rows 1 and 2.
    Fill(image, Polygon{{{1, 1}, {4, 1}, {4, 3}, {1, 3}}}, kInk);
    EXPECT_EQ(Grid(image), (std::vector<std::string>{"......", ".###..", ".###..", "......"}));
}

TEST(Raster, InflateGrowsAShapeWithRoundedCorners) {
    Image image(6, 5, {});
    // The unit square grows by 1 to span 1 to 4 both ways. Rounding cuts its corner pixels to part
    // coverage.
    Fill(image, Polygon{{{2, 2}, {3, 2}, {3, 3}, {2, 3}}}, kInk, 1, 1);
    EXPECT_EQ(Grid(image), (std::vector<std::string>{"......", ".+#+..", ".###..", ".+#+..", "......"}));
}

TEST(Raster, CircleIsSymmetricWithBlendedEdge) {
    Image image(7, 7, {});
    Fill(image, Circle{{3.5, 3.5}, 2.6}, kInk);
    auto g = Grid(image);
    // The circle spans 0.9 to 6.1, so the end pixels of the middle row are covered by about a
    // tenth.
    EXPECT_EQ(g[3], "+#####+");
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(g[y][x], g[6 - y][x]);
            // Swapping x and y, together with the flip above, also implies left-right symmetry.
            EXPECT_EQ(g[y][x], g[x][y]);
        }
    // The centre of this pixel is 2.83 from the circle's centre, but its inner corner is 2.12
    // away, inside the radius of 2.6.
    EXPECT_EQ(g[1][1], '+');
    EXPECT_EQ(g[0][0], '.');
}

TEST(Raster, HardEdgesTakeAPixelWhollyWhenHalfOfItIsInside) {
    Image image(7, 7, {});
    image.SetHardEdges(true);
    Fill(image, Circle{{3.5, 3.5}, 2.6}, kInk);
    auto g = Grid(image);
    EXPECT_EQ(g[3], ".#####.");  // the soft edge there covered a tenth
    EXPECT_EQ(g[1][1], '.');  // its centre lies just outside the circle
    for (const auto& row : g) EXPECT_EQ(row.find('+'), std::string::npos) << row;
}

TEST(Raster, CapsuleHasRoundEndsAndThinLinesStayVisible) {
    Image image(9, 5, {});
    Fill(image, Capsule{{2.5, 2.5}, {6.5, 2.5}, 1.5}, kInk);
    auto g = Grid(image);
    EXPECT_EQ(g[2], ".#######.");
    EXPECT_EQ(g[0][1], '.') << "round end, no square corner";
    Image hair(5, 3, {});
    Fill(hair, Capsule{{0, 1.5}, {5, 1.5}, 0.2}, kInk);
    // A band 0.4 wide covers 0.4 of each pixel, about 102 of 255, so the bound of 80 leaves room
    // for approximate coverage.
    for (int x = 0; x < 5; ++x) EXPECT_GT(hair.At(x, 1).r, 80) << x;
}

TEST(Raster, OverlappingMaskShapesBlendOnce) {
    Image image(4, 1, {});
    Mask mask(4, 1);
    Add(mask, Polygon{{{0, 0}, {3, 0}, {3, 1}, {0, 1}}});
    Add(mask, Polygon{{{1, 0}, {4, 0}, {4, 1}, {1, 1}}});
    mask.BlendInto(image, kInk, 0.5);
    // Columns 1 and 2 lie in both shapes; blending each shape by itself would take them to 191.25
    // instead of 127.5.
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(image.At(x, 0).r, 127.5, 1e-9) << x;
}

TEST(Raster, ConvexHullDropsInnerPoints) {
    std::vector<Vec2> pts{{0, 0}, {4, 0}, {2, 1}, {4, 4}, {0, 4}, {1, 2}};
    EXPECT_EQ(ConvexHull(pts).points.size(), 4u);
}

TEST(StandardColours, NearestColourAsTheResourceCompilerChooses) {
    struct Case {
        Rgb in, out;
    };
    // Grey 64 is as far from 0 as from 128, and the tie must go to black; 96 is nearer to 128.
    for (const Case& c : {Case{{250, 250, 252}, {255, 255, 255}}, Case{{206, 30, 42}, {255, 0, 0}},
                          Case{{52, 58, 80}, {0, 0, 128}}, Case{{200, 190, 185}, {192, 192, 192}},
                          Case{{64, 64, 64}, {0, 0, 0}}, Case{{96, 96, 96}, {128, 128, 128}}}) {
        Rgb got = NearestStandardColour(c.in);
        EXPECT_EQ(got.r, c.out.r);
        EXPECT_EQ(got.g, c.out.g);
        EXPECT_EQ(got.b, c.out.b);
    }
}

}  // namespace
