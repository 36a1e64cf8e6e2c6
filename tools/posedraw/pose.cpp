// Poses: the joint angles by name, the neutral pose, and the poses between two.
#include "pose.h"

#include <array>
#include <string_view>

namespace posedraw {

namespace {

struct Default {
    std::string_view name;
    double value;
};

constexpr std::array kCentral{
    Default{"trunk.bend", 0}, Default{"trunk.side", 0}, Default{"trunk.twist", 0},
    Default{"head.nod", 0},   Default{"head.tilt", 0},  Default{"head.turn", 0},
    Default{"head.jut", 0},
    // Not a joint: how far the monitor's stand raises its screen.
    Default{"monitor.lift", 0},
};

constexpr std::array kSided{
    Default{"shoulder.raise", 4}, Default{"shoulder.forward", 12}, Default{"shoulder.rot", -30},
    Default{"shoulder.across", 0},
    Default{"shoulder.shrug", 0}, Default{"shoulder.roll", 0},     Default{"elbow", 70},
    Default{"forearm", 0},        Default{"wrist.flex", 0},        Default{"wrist.dev", 0},
    Default{"fingers.spread", 4}, Default{"fingers.curl", 20},     Default{"thumb", 20},
    Default{"index", 0},          Default{"middle", 0},            Default{"ring", 0},
    Default{"little", 0},
    Default{"hip", 90},           Default{"hip.spread", 6},        Default{"knee", 90},
    Default{"ankle", 0},          Default{"ankle.turn", 0},
};

bool IsSided(std::string_view base) {
    for (const auto& d : kSided)
        if (d.name == base) return true;
    return false;
}

bool IsCentral(std::string_view name) {
    for (const auto& d : kCentral)
        if (d.name == name) return true;
    return false;
}

}  // namespace

double Pose::Get(const std::string& name) const {
    auto it = angles.find(name);
    // An unknown name reads as 0, with no sign of the error.
    return it == angles.end() ? 0.0 : it->second;
}

Pose NeutralPose() {
    Pose pose;
    for (const auto& d : kCentral) pose.angles[std::string(d.name)] = d.value;
    for (const auto& d : kSided) {
        pose.angles[std::string(d.name) + ".l"] = d.value;
        pose.angles[std::string(d.name) + ".r"] = d.value;
    }
    return pose;
}

bool SetParameter(Pose& pose, const std::string& name, double value) {
    if (IsCentral(name)) {
        pose.angles[name] = value;
        return true;
    }
    if (IsSided(name)) {
        pose.angles[name + ".l"] = value;
        pose.angles[name + ".r"] = value;
        return true;
    }
    // Only a sided name may carry a suffix: "elbow.l" sets the left elbow alone, while
    // "trunk.bend.l" is refused. The length test keeps out a bare ".l".
    if (name.size() > 2 && (name.ends_with(".l") || name.ends_with(".r")) &&
        IsSided(std::string_view(name).substr(0, name.size() - 2))) {
        pose.angles[name] = value;
        return true;
    }
    return false;
}

Pose Interpolate(const Pose& a, const Pose& b, double t) {
    // The copy supplies eyes and mouth, which come from b at exactly 0.5.
    Pose out = t < 0.5 ? a : b;
    // The angles of a are then overwritten: elbow 70 to 90 at t = 0.25 gives 70 + 20 * 0.25 = 75.
    // A name that b lacks counts as 0, and t is not clamped.
    for (const auto& [name, va] : a.angles) {
        double vb = b.Get(name);
        out.angles[name] = va + (vb - va) * t;
    }
    return out;
}

}  // namespace posedraw
