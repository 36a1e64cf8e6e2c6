// The posture chart shows what its labels say.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "render.h"
#include "scene.h"
#include "skeleton.h"

using namespace posedraw;

namespace {

struct Box {
    int left, top, right, bottom;  // inclusive
};

class PostureChart : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::string(std::getenv("KV_TEST_DATA")) + "/../resources/art/posture.pose");
        std::stringstream text;
        text << in.rdbuf();
        ParseError error;
        auto parsed = ParseScene(text.str(), error);
        ASSERT_TRUE(parsed) << error.message;
        scene = *parsed;
        ASSERT_FALSE(scene.frames.empty());
        chart = scene.frames.front();
        chart.labels.clear();
        chart.shapes.clear();
    }
    // The rows and columns where the drawing changes when a prop is left out.
    Box Extent(const std::string& prop) {
        Frame without = chart;
        std::erase(without.props, prop);
        Image a = RenderFrame(scene, chart, font), b = RenderFrame(scene, without, font);
        Box r{a.Width(), a.Height(), -1, -1};
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                Rgb p = a.At(x, y), q = b.At(x, y);
                if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
                r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
            }
        return r;
    }
    Scene scene;
    Frame chart;
    Font font;
};

TEST_F(PostureChart, TheScreensTopIsAtEyeHeightAndItsPointerEndsOnIt) {
    Dimensions size = SceneDimensions(scene);
    Skeleton sk = Solve(chart.pose, size);
    Projector p = MakeProjector(chart, size);
    // The eyes sit a little above the head's centre, facing forward.
    double eyeY = p.Point(sk.headCentre + sk.head * Vec3{0, 0.08 * size.headRadius, 0}).y;
    Box screen = Extent("monitor");
    ASSERT_GE(screen.right, screen.left);
    EXPECT_NEAR(screen.top, eyeY, 4.0) << "its top at eye height";

    // The pointer of the label that names the screen ends on the screen.
    const Frame& labelled = scene.frames.front();
    for (const Shape& s : labelled.shapes) {
        if (s.kind != Shape::Kind::Line || s.points[0].y > 60 || s.points[0].x < 340) continue;
        Vec2 end = s.points[1];
        EXPECT_GE(end.x, screen.left - 2);
        EXPECT_LE(end.x, screen.right + 2);
        EXPECT_GE(end.y, screen.top - 2);
        EXPECT_LE(end.y, screen.bottom + 2);
    }
}

}  // namespace
