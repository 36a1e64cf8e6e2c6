// The seated figure's forward kinematics: joint positions and segment frames
// from the joint angles.
#include "skeleton.h"

namespace posedraw {

namespace {

Vec3 CrossV(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double DotV(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalized(Vec3 v) {
    double len = std::sqrt(DotV(v, v));
    return len > 0 ? v * (1 / len) : v;
}

// A finger of two phalanges bending toward the palm by curl degrees at each
// joint; the base is fanned about the palm normal by spread.
Finger MakeFinger(Vec3 knuckle, Vec3 along, Vec3 normal, double spread, double curl, double l1, double l2) {
    Vec3 dir = RotateAbout(along, normal, spread);
    // A positive turn about dir x normal swings dir toward the normal, the palm side. The cross
    // product is shorter than 1 when the two aren't perpendicular, as with the thumb, and
    // RotateAbout needs a unit axis.
    Vec3 axis = Normalized(CrossV(dir, normal));
    Vec3 d1 = RotateAbout(dir, axis, curl);
    // The second bend starts from d1, so the angles add up: curl 40 puts the first phalange at 40
    // degrees and the second at 84.
    Vec3 d2 = RotateAbout(d1, axis, curl * 1.1);
    Finger f;
    f.points[0] = knuckle;
    f.points[1] = knuckle + d1 * l1;
    f.points[2] = f.points[1] + d2 * l2;
    return f;
}

std::string Side(int i) { return i == 0 ? ".l" : ".r"; }

}  // namespace

// Rodrigues' formula; an axis whose length isn't 1 would distort the result.
Vec3 RotateAbout(Vec3 v, Vec3 axis, double deg) {
    double c = std::cos(Radians(deg)), s = std::sin(Radians(deg));
    return v * c + CrossV(axis, v) * s + axis * (DotV(axis, v) * (1 - c));
}

Skeleton Solve(const Pose& pose, const Dimensions& size) {
    Skeleton sk;
    sk.size = size;
    sk.trunk = RotY(pose.Get("trunk.twist")) * RotX(pose.Get("trunk.bend")) * RotZ(-pose.Get("trunk.side"));
    sk.neckBase = sk.trunk * Vec3{0, size.trunk, 0};
    // Most of a nod happens in the neck: the head swings on a pivot at its base.
    sk.head = sk.trunk * RotY(pose.Get("head.turn")) * RotX(pose.Get("head.nod")) * RotZ(-pose.Get("head.tilt"));
    // With the default sizes the centre lies 9 + 0.8 * 15 = 21 pixels from the neck base along the
    // head's own up axis, so a nod or tilt moves it.
    sk.headCentre = sk.neckBase + sk.trunk * Vec3{0, 0, pose.Get("head.jut")} +
                    sk.head * Vec3{0, size.neck + size.headRadius * 0.8, 0};

    for (int i = 0; i < 2; ++i) {
        // Mirrors the right side: x offsets and turns about y and z change sign, turns about x
        // don't, so equal values pose both sides symmetrically.
        double s = i == 0 ? 1 : -1;
        auto get = [&](const char* name) { return pose.Get(std::string(name) + Side(i)); };
        Arm& arm = sk.arms[i];
        arm.shoulder = sk.trunk * Vec3{s * size.shoulderHalf, size.trunk - 5 + get("shoulder.shrug"), get("shoulder.roll")};
        Mat3 upper = sk.trunk * RotY(-s * get("shoulder.across")) * RotZ(s * get("shoulder.raise")) * RotX(-get("shoulder.forward")) * RotY(s * get("shoulder.rot"));
        arm.elbow = arm.shoulder + upper * Vec3{0, -size.upperArm, 0};
        Mat3 fore = upper * RotX(-get("elbow")) * RotY(s * get("forearm"));
        arm.wrist = arm.elbow + fore * Vec3{0, -size.forearm, 0};
        arm.hand = fore * RotZ(-s * get("wrist.flex")) * RotX(get("wrist.dev"));
        arm.palmNormal = arm.hand * Vec3{-s, 0, 0};
        Vec3 along = arm.hand * Vec3{0, -1, 0};
        Vec3 across = arm.hand * Vec3{0, 0, 1};  // toward the thumb
        double spread = get("fingers.spread"), curl = get("fingers.curl");
        const double lengths[4][2] = {{6.5, 5}, {7, 5.5}, {6.5, 5}, {5, 4}};
        const double extra[4] = {get("index"), get("middle"), get("ring"), get("little")};
        for (int f = 0; f < 4; ++f) {
            // The knuckles are centred on the hand at 3.3, 1.1, -1.1 and -3.3. Spread fans out the
            // same way: 10 gives angles of 15, 5, -5 and -15 degrees, with s undoing the opposite
            // direction of the right palm's normal.
            Vec3 knuckle = arm.wrist + along * size.palm + across * (3.3 - 2.2 * f);
            arm.fingers[f] = MakeFinger(knuckle, along, arm.palmNormal, s * spread * (1.5 - f), curl + extra[f],
                                        lengths[f][0], lengths[f][1]);
        }
        Vec3 thumbBase = arm.wrist + along * 3 + across * 3.5;
        Vec3 thumbDir = Normalized(along * 0.6 + across * 0.8 + arm.palmNormal * 0.25);
        arm.thumb = MakeFinger(thumbBase, thumbDir, arm.palmNormal, 0, get("thumb") * 0.8, 5.5, 4.5);

        Leg& leg = sk.legs[i];
        leg.hip = {s * size.hipHalf, 0, 0};
        Mat3 thigh = RotZ(s * get("hip.spread")) * RotX(-get("hip"));
        leg.knee = leg.hip + thigh * Vec3{0, -size.thigh, 0};
        Mat3 shin = thigh * RotX(get("knee"));
        leg.ankle = leg.knee + shin * Vec3{0, -size.shin, 0};
        Mat3 foot = shin * RotY(s * get("ankle.turn")) * RotX(-get("ankle"));
        leg.heel = leg.ankle + foot * Vec3{0, -4, -3};
        leg.toe = leg.ankle + foot * Vec3{0, -4, size.foot};
    }
    return sk;
}

std::map<std::string, Vec3> Skeleton::Points() const {
    std::map<std::string, Vec3> p{{"pelvis", {}}, {"neck", neckBase}, {"head", headCentre}};
    for (int i = 0; i < 2; ++i) {
        p["shoulder" + Side(i)] = arms[i].shoulder;
        p["elbow" + Side(i)] = arms[i].elbow;
        p["wrist" + Side(i)] = arms[i].wrist;
        p["fingertip" + Side(i)] = arms[i].fingers[0].points[2];
        p["hip" + Side(i)] = legs[i].hip;
        p["knee" + Side(i)] = legs[i].knee;
        p["ankle" + Side(i)] = legs[i].ankle;
        p["toe" + Side(i)] = legs[i].toe;
    }
    return p;
}

}  // namespace posedraw
