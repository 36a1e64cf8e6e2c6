// Forward kinematics of the seated figure: joint angles in, joint positions
// and segment frames out, in body space (pixels at scale 1; the pelvis at the
// origin, x to the figure's left, y up, z forward).
#pragma once

#include <array>
#include <map>
#include <string>

#include "geometry.h"
#include "pose.h"

namespace posedraw {

struct Dimensions {
    double trunk = 70, shoulderHalf = 23, hipHalf = 11;
    double neck = 9, headRadius = 15;
    double upperArm = 40, forearm = 35, palm = 10;
    double thigh = 52, shin = 56, foot = 20;
};

struct Finger {
    std::array<Vec3, 3> points;  // knuckle, middle joint, tip
};

struct Arm {
    Vec3 shoulder, elbow, wrist;
    Mat3 hand;                  // the hand's frame: -y along the fingers, palm toward palmNormal
    Vec3 palmNormal;
    std::array<Finger, 4> fingers;  // index first
    Finger thumb;
};

struct Leg {
    Vec3 hip, knee, ankle, heel, toe;
};

struct Skeleton {
    Dimensions size;
    Mat3 trunk, head;
    Vec3 neckBase, headCentre;
    std::array<Arm, 2> arms;  // [0] the figure's left, [1] its right
    std::array<Leg, 2> legs;

    // Named points for anchoring the camera and props: pelvis, neck, head,
    // shoulder.l, elbow.l, wrist.l, fingertip.l, hip.l, knee.l, ankle.l,
    // toe.l (and .r).
    std::map<std::string, Vec3> Points() const;
};

Skeleton Solve(const Pose& pose, const Dimensions& size = {});

// Rotation of v by deg degrees about the unit axis (right-handed).
Vec3 RotateAbout(Vec3 v, Vec3 axis, double deg);

}  // namespace posedraw
