// A pose: the joint angles of the seated figure, in degrees (lengths in
// pixels for the few sliding joints), plus the expression of the face.
#pragma once

#include <map>
#include <string>

namespace posedraw {

struct Pose {
    std::map<std::string, double> angles;
    std::string eyes = "open";    // open, closed, wide, squeeze, left, right, up, down
    std::string mouth = "rest";   // rest, smile, open, tight

    double Get(const std::string& name) const;
};

// The neutral sitting pose: upright, thighs level, shins upright, forearms
// resting forward.
Pose NeutralPose();

// Sets a parameter. A per-side name without its ".l" or ".r" suffix sets both
// sides. Returns false for a name the figure does not have.
bool SetParameter(Pose& pose, const std::string& name, double value);

// t = 0 gives a, t = 1 gives b; the face switches at the midpoint.
Pose Interpolate(const Pose& a, const Pose& b, double t);

}  // namespace posedraw
