// The pose tool's geometry: interpolation, the scene's frame references and
// the skeleton's joints.
#include <gtest/gtest.h>

#include <cmath>

#include "pose.h"
#include "render.h"
#include "scene.h"
#include "skeleton.h"

using namespace posedraw;

namespace {

double Distance(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Covers both kinds of value in a pose: angles are mixed in proportion, while the eyes are a word
// and have to switch from one pose to the other.
TEST(Interpolate, EndpointsAreTheKeyPosesAndTheMiddleIsHalfway) {
    Pose a = NeutralPose(), b = NeutralPose();
    SetParameter(b, "head.turn", 60);
    SetParameter(b, "elbow.l", 10);
    b.eyes = "closed";
    EXPECT_EQ(Interpolate(a, b, 0).angles, a.angles);
    EXPECT_EQ(Interpolate(a, b, 1).angles, b.angles);
    Pose mid = Interpolate(a, b, 0.5);
    EXPECT_DOUBLE_EQ(mid.Get("head.turn"), 30);
    // Worked out from the neutral elbow, so another neutral angle would not upset it; the 30 above
    // relies on a neutral head turn of 0.
    EXPECT_DOUBLE_EQ(mid.Get("elbow.l"), (a.Get("elbow.l") + 10) / 2);
    EXPECT_DOUBLE_EQ(mid.Get("elbow.r"), a.Get("elbow.r"));
    // The switch lies somewhere between 0.4 and 0.6; the exact point is left open here.
    EXPECT_EQ(Interpolate(a, b, 0.4).eyes, "open");
    EXPECT_EQ(Interpolate(a, b, 0.6).eyes, "closed");
}

TEST(SetParameter, ASideSuffixPicksOneSideAndNoSuffixSetsBoth) {
    Pose p = NeutralPose();
    EXPECT_TRUE(SetParameter(p, "knee", 10));
    // The order matters: the name without a suffix writes both sides, so it would overwrite the
    // right knee if it came second.
    EXPECT_TRUE(SetParameter(p, "knee.r", 40));
    EXPECT_EQ(p.Get("knee.l"), 10);
    EXPECT_EQ(p.Get("knee.r"), 40);
    EXPECT_FALSE(SetParameter(p, "tail", 1));
    // The head has no sides, so a suffix makes the name unknown.
    EXPECT_FALSE(SetParameter(p, "head.turn.l", 1));
}

TEST(ParseScene, BetweenFramesMixKeyPosesAndDoNotBecomeTheNextBase) {
    ParseError error;
    auto scene = ParseScene(
        "camera 0 0 1 120 170\n"
        "frame 1\n  head.turn 40\n"
        "frame 2 between 1 3 0.25\n"
        "frame 3\n  head.tilt 20\n  head.turn -40\n"
        "frame 4\n  highlight neck\n",
        error);
    ASSERT_TRUE(scene) << error.line << ": " << error.message;
    ASSERT_EQ(scene->frames.size(), 4u);
    // A quarter of the way from 40 to -40 is 40 - 0.25 * 80 = 20, and from 0 to 20 it is 5. Frame
    // 3 comes later in the text, so frame 2 can be worked out only after it has been read.
    EXPECT_DOUBLE_EQ(scene->frames[1].pose.Get("head.turn"), 20);
    EXPECT_DOUBLE_EQ(scene->frames[1].pose.Get("head.tilt"), 5);
    // Frame 3 starts from frame 1, the last key frame before it.
    EXPECT_DOUBLE_EQ(scene->frames[2].pose.Get("head.turn"), -40);
    // Frame 4 sets no angle and so takes over those of frame 3; its highlight must not show up in
    // frame 3.
    EXPECT_EQ(scene->frames[3].pose.angles, scene->frames[2].pose.angles);
    EXPECT_TRUE(scene->frames[2].highlights.empty());
}

TEST(ParseScene, ErrorsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
    };
    for (const Case& c : {Case{"frame 1\n  elbowz 3\n", 2}, Case{"frame 1\nframe 1\n", 2},
                          Case{"frame 1 between 2 2 0.5\nframe 2 between 1 1 0.5\n", 1},
                          Case{"frame 1\n  from 9\n", 1}, Case{"frame 1\n  arrow 1 2 3\n", 2},
                          Case{"frame 1\n  circle 1 2 3 red\n", 2}, Case{"# nothing\n", 1}}) {
        ParseError error;
        EXPECT_FALSE(ParseScene(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << " -> " << error.message;
    }
}

TEST(Skeleton, NeutralSittingPose) {
    Skeleton sk = Solve(NeutralPose());
    // y points up and z forward, so level thighs have equal heights at both ends and upright shins
    // equal depths.
    for (const Leg& leg : sk.legs) {
        EXPECT_NEAR(leg.knee.y, leg.hip.y, 1e-9) << "thighs level";
        EXPECT_NEAR(leg.ankle.z, leg.knee.z, 1e-9) << "shins upright";
        EXPECT_LT(leg.ankle.y, leg.knee.y);
    }
    EXPECT_GT(sk.arms[0].shoulder.x, 0) << "the figure's left is +x";
    EXPECT_LT(sk.arms[1].shoulder.x, 0);
    EXPECT_GT(sk.headCentre.y, sk.neckBase.y);
}

TEST(Skeleton, ArmStretchedForwardReachesStraightAhead) {
    Pose p = NeutralPose();
    // The other angles are set to 0 explicitly, so that the neutral pose can't bend the arm.
    // Spelling out std::pair once fixes the type for the braced entries after it.
    for (auto [name, value] : {std::pair{"shoulder.forward.l", 90.0}, {"shoulder.raise.l", 0.0},
                               {"shoulder.rot.l", 0.0}, {"elbow.l", 0.0}})
        SetParameter(p, name, value);
    Skeleton sk = Solve(p);
    const Arm& arm = sk.arms[0];
    EXPECT_NEAR(arm.wrist.y, arm.shoulder.y, 1e-9);
    EXPECT_NEAR(arm.wrist.x, arm.shoulder.x, 1e-9);
    // With the elbow straight both bones lie along z, so their lengths simply add up.
    EXPECT_NEAR(arm.wrist.z - arm.shoulder.z, sk.size.upperArm + sk.size.forearm, 1e-9);
}

TEST(Skeleton, ArmsRaisedSidewaysAreMirrorImages) {
    Pose p = NeutralPose();
    SetParameter(p, "shoulder.raise", 90);
    SetParameter(p, "shoulder.forward", 0);
    SetParameter(p, "elbow", 0);
    Skeleton sk = Solve(p);
    // The same angle goes to both arms, so the two sides must differ in the sign of x.
    EXPECT_NEAR(sk.arms[0].wrist.x, -sk.arms[1].wrist.x, 1e-9);
    EXPECT_NEAR(sk.arms[0].wrist.y, sk.arms[0].shoulder.y, 1e-9);
    EXPECT_GT(sk.arms[0].wrist.x, sk.arms[0].shoulder.x);
}

TEST(Skeleton, BonesKeepTheirLengthInAnyPose) {
    Dimensions size;
    // All the listed joints get the same angle at once, some far beyond what a body can do:
    // turning a joint may move a bone but never stretch it.
    for (double angle : {-120.0, -45.0, 0.0, 33.0, 90.0, 170.0}) {
        Pose p = NeutralPose();
        for (const char* name : {"trunk.bend", "trunk.twist", "shoulder.raise", "shoulder.forward", "shoulder.rot",
                                 "shoulder.across", "elbow", "hip", "knee", "hip.spread"})
            SetParameter(p, name, angle);
        // Solved with the default dimensions, the same as in size.
        Skeleton sk = Solve(p);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(Distance(sk.arms[i].shoulder, sk.arms[i].elbow), size.upperArm, 1e-9) << angle;
            EXPECT_NEAR(Distance(sk.arms[i].elbow, sk.arms[i].wrist), size.forearm, 1e-9) << angle;
            EXPECT_NEAR(Distance(sk.legs[i].hip, sk.legs[i].knee), size.thigh, 1e-9) << angle;
            EXPECT_NEAR(Distance(sk.legs[i].knee, sk.legs[i].ankle), size.shin, 1e-9) << angle;
        }
    }
}

TEST(Skeleton, FistCurlsFingertipsTowardThePalm) {
    Pose open = NeutralPose(), fist = NeutralPose();
    SetParameter(open, "fingers.curl", 0);
    SetParameter(fist, "fingers.curl", 90);
    Skeleton openSk = Solve(open), fistSk = Solve(fist);
    for (int i = 0; i < 2; ++i) {
        const Arm& a = openSk.arms[i];
        const Arm& f = fistSk.arms[i];
        // The dot product tells how far the finger's end lies from the wrist along the palm's
        // normal: 0 for a flat hand, positive on the palm's side.
        auto side = [](const Arm& arm) {
            Vec3 d = arm.fingers[1].points[2] - arm.wrist;
            return d.x * arm.palmNormal.x + d.y * arm.palmNormal.y + d.z * arm.palmNormal.z;
        };
        EXPECT_NEAR(side(a), 0, 1e-9);
        EXPECT_GT(side(f), 3) << "side " << i;
        // Curling also brings the finger's end nearer to the wrist, which a finger merely tilted
        // as a whole would not do.
        EXPECT_LT(Distance(f.fingers[1].points[2], f.wrist), Distance(a.fingers[1].points[2], a.wrist));
    }
}

}  // namespace

// Twice the size is the same picture on a finer grid: each 2 x 2 block
// averages to about the pixel of the picture at its own size.
TEST(RenderFrame, TwiceTheSizeIsTheSamePicture) {
    ParseError error;
    // The scene mixes props, the figure, a highlight, an arrow and a rectangle, so that each kind
    // of drawing has to follow the scale.
    auto scene = ParseScene(
        "camera 20 6 1 120 170\nprops shadow chair\n"
        "frame 1\n  highlight neck\n  arrow 140 56 118 56 0\n  rect 10 10 60 30 #C82828\n",
        error);
    ASSERT_TRUE(scene) << error.line << ": " << error.message;
    Font font;
    Image one = RenderFrame(*scene, scene->frames[0], font);
    Image two = RenderFrame(*scene, scene->frames[0], font, 2);
    // The loops below take their bounds from the small picture and index the large one by them, so
    // the sizes must agree first.
    ASSERT_EQ(two.Width(), 2 * one.Width());
    ASSERT_EQ(two.Height(), 2 * one.Height());
    double off = 0;
    for (int y = 0; y < one.Height(); ++y)
        for (int x = 0; x < one.Width(); ++x) {
            double r = 0;
            // k runs through the block by columns, then rows: for pixel (3, 5) it visits (6, 10),
            // (7, 10), (6, 11) and (7, 11).
            for (int k = 0; k < 4; ++k) r += two.At(2 * x + k % 2, 2 * y + k / 2).r / 4;
            off += std::abs(r - one.At(x, y).r);
        }
    // A mean over the whole picture lets single pixels along edges differ, as a finer grid
    // resolves them differently.
    EXPECT_LT(off / (one.Width() * one.Height()), 1.0) << "mean difference of red, out of 255";
}
