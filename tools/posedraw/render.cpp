// Drawing one frame of a scene: the figure's parts back to front, props,
// arrows, labels, then the colours reduced.
#include "render.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <variant>

#include "skeleton.h"

namespace posedraw {

namespace {

namespace colours {
constexpr Rgb kShirt{250, 250, 252}, kSkin{242, 196, 162}, kHair{92, 62, 40}, kTie{206, 30, 42};
constexpr Rgb kTrousers{52, 58, 80}, kShoes{34, 34, 38}, kOutline{52, 56, 68}, kFeature{44, 36, 36};
constexpr Rgb kChair{62, 70, 86}, kMetal{146, 152, 162}, kDesk{200, 164, 120}, kMonitor{48, 52, 60};
constexpr Rgb kScreen{150, 192, 222}, kKeyboard{214, 216, 220}, kHalo{255, 190, 50}, kArrow{22, 108, 206};
constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kShadow{60, 66, 80};
}  // namespace colours

using Geometry = std::variant<Circle, Capsule, Polygon>;

// Shapes are in canvas pixels. Body pieces have a tag such as "hand.l" that HighlightTags can
// produce; prop pieces leave it empty or use "shadow", which the painter treats apart.
struct Piece {
    Geometry shape;
    Rgb fill;
    std::string tag;
    bool outlined = true;
    // Joins the highlight mask when its tag is chosen, but both painting passes skip it.
    bool haloOnly = false;
    bool dark = false;  // stays dark in line drawings (eyes, mouth, screen)
};

// A larger depth is nearer the viewer, because the body is sorted ascending and later parts paint
// over earlier ones.
struct Part {
    double depth = 0;
    std::vector<Piece> pieces;
};

// A zero vector comes back unchanged instead of being divided by its length, as when wrist and
// elbow coincide in ArmPart.
Vec3 Norm(Vec3 v) {
    double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0 ? v * (1 / len) : v;
}

Rgb Shade(Rgb c, double k) { return {std::min(255.0, c.r * k), std::min(255.0, c.g * k), std::min(255.0, c.b * k)}; }

// Keeps references to the projector, skeleton and pose, so these must outlive it. The scale given
// has to equal the projector's: it scales radii while the projector scales points, and a
// difference would make limbs too thick or thin for their length.
class Builder {
public:
    Builder(const Projector& p, const Skeleton& sk, const Pose& pose, double scale,
            const std::map<std::string, Rgb>& paints, bool hardEdges, double zoom)
        : p_(p), sk_(sk), pose_(pose), scale_(scale), minFeature_(hardEdges ? 0.75 * zoom : 0) {
        auto pick = [&](const char* name, Rgb fallback) {
            auto it = paints.find(name);
            return it == paints.end() ? fallback : it->second;
        };
        skin_ = pick("skin", colours::kSkin);
        hair_ = pick("hair", colours::kHair);
        shirt_ = pick("shirt", colours::kShirt);
        tie_ = pick("tie", colours::kTie);
        trousers_ = pick("trousers", colours::kTrousers);
        shoes_ = pick("shoes", colours::kShoes);
        outline_ = pick("outline", colours::kOutline);
        desk_ = pick("desk", colours::kDesk);
    }

    // There is no perspective, so a ball of radius r is a circle of r * scale_ pixels at any
    // depth, and a limb is the capsule between its projected ends.
    Capsule Cap(Vec3 a, Vec3 b, double r) const { return {p_.Point(a), p_.Point(b), r * scale_}; }
    Circle Ball(Vec3 c, double r) const { return {p_.Point(c), r * scale_}; }
    // Eyes and mouth: never thinner than minFeature_ pixels, so that they
    // survive hard edges in small pictures.
    Capsule FeatureCap(Vec3 a, Vec3 b, double r) const {
        return {p_.Point(a), p_.Point(b), std::max(r * scale_, minFeature_)};
    }

    // The silhouette of a convex solid is the hull of its projected points, so callers may push
    // them in any order.
    Polygon Hull(const std::vector<Vec3>& pts) const {
        std::vector<Vec2> flat;
        for (Vec3 q : pts) flat.push_back(p_.Point(q));
        return ConvexHull(flat);
    }

    // Points around an ellipse of the trunk's cross-section at height y.
    void Section(std::vector<Vec3>& out, const Mat3& frame, double y, double halfWidth, double halfDepth,
                 double centreZ = 0) const {
        // Twenty steps of 18 degrees close the ellipse. Points are appended, so several sections
        // in one list become one solid when hulled.
        for (int i = 0; i < 20; ++i) {
            double a = Radians(i * 18.0);
            out.push_back(frame * Vec3{halfWidth * std::cos(a), y, centreZ + halfDepth * std::sin(a)});
        }
    }

    // After the view rotation +z points at the viewer. For a unit direction the threshold is the
    // cosine of the widest angle accepted: 0.35 allows about 69 degrees, and a negative value also
    // accepts directions turned slightly away.
    bool Facing(Vec3 bodyDirection, double threshold) const { return p_.Direction(bodyDirection).z > threshold; }

    Part Torso() const {
        Part part;
        Mat3 world;
        std::vector<Vec3> pelvis;
        // The hips use a default Mat3 rather than the trunk's rotation, so they keep their place
        // while the trunk leans.
        Section(pelvis, world, -8, 20, 14, -2);
        Section(pelvis, world, 9, 19, 12.5, -1);
        part.pieces.push_back({Hull(pelvis), trousers_, "hips"});

        const Mat3& t = sk_.trunk;
        double top = sk_.size.trunk;
        std::vector<Vec3> shirt;
        Section(shirt, t, 6, 19, 12.5);
        Section(shirt, t, 30, 19, 13);
        Section(shirt, t, 52, 22, 13.5);
        Section(shirt, t, top - 6, 23, 12);
        Section(shirt, t, top, 16, 9);
        part.pieces.push_back({Hull(shirt), shirt_, "back"});

        // Tie and collar are left out once the chest turns away, since the shirt is already
        // painted and could not hide them.
        if (Facing(t * Vec3{0, 0, 1}, 0.08)) {
            auto front = [&](double x, double y) {
                double depth = y > top - 8 ? 11 : 13.3;
                return t * Vec3{x, y, depth};
            };
            std::vector<Vec3> knot{front(-2.6, top - 2), front(2.6, top - 2), front(1.9, top - 7), front(-1.9, top - 7)};
            std::vector<Vec3> blade{front(-1.9, top - 7), front(1.9, top - 7), front(4.3, 27), front(0, 21),
                                    front(-4.3, 27)};
            // The lists run round the edge of each shape and are used without a hull, so
            // reordering them could make the edge cross itself.
            std::vector<Vec2> k2, b2;
            for (Vec3 q : knot) k2.push_back(p_.Point(q));
            for (Vec3 q : blade) b2.push_back(p_.Point(q));
            part.pieces.push_back({Polygon{b2}, tie_, "back"});
            part.pieces.push_back({Polygon{k2}, Shade(tie_, 0.85), "back"});
            // Collar points either side of the knot.
            for (double s : {-1.0, 1.0}) {
                std::vector<Vec3> collar{t * Vec3{s * 2.5, top + 0.5, 9.5}, t * Vec3{s * 9, top - 1, 8.5},
                                         front(s * 2.8, top - 6)};
                std::vector<Vec2> c2;
                for (Vec3 q : collar) c2.push_back(p_.Point(q));
                part.pieces.push_back({Polygon{c2}, shirt_, "back"});
            }
        }
        Vec3 mid = t * Vec3{0, 35, 0};
        part.depth = p_.Depth(mid);
        // No painted piece has the tag "shoulders", so this capsule gives that highlight word
        // something to add to the mask.
        part.pieces.push_back({Cap(sk_.arms[0].shoulder, sk_.arms[1].shoulder, 8), colours::kHalo, "shoulders", false, true});
        return part;
    }

    Part Head() const {
        Part part;
        const Mat3& h = sk_.head;
        Vec3 c = sk_.headCentre;
        double r = sk_.size.headRadius;
        // Positions are in head radii and turn with the head: at(0, 0, 1) is the point straight
        // ahead of the face. A new head size moves the features along with it.
        auto at = [&](double x, double y, double z) { return c + h * Vec3{x * r, y * r, z * r}; };
        part.pieces.push_back({Cap(sk_.neckBase - sk_.trunk * Vec3{0, 3, 0}, at(0, -0.6, -0.1), 5.6), skin_, "neck"});

        auto ear = [&](double s) { return Piece{Ball(at(s * 0.96, -0.08, -0.05), 0.22 * r), skin_, "head"}; };
        // An ear turned away goes in before the skull, which covers it; one that shows goes in
        // after the fringe. The two loops test opposite conditions, so each ear is added exactly
        // once.
        for (double s : {-1.0, 1.0})
            if (!Facing(h * Vec3{s, 0, 0.2}, 0.35)) part.pieces.push_back(ear(s));
        // The skin ball is slightly smaller, lower and further forward. Seen from the front, hair
        // reaches 0.13 + 1.0 = 1.13 radii up and skin -0.04 + 0.96 = 0.92, which leaves a rim of
        // hair on top.
        part.pieces.push_back({Ball(at(0, 0.13, -0.16), r * 1.0), hair_, "head"});
        part.pieces.push_back({Ball(at(0, -0.04, 0.05), r * 0.96), skin_, "head"});
        // The fringe: a band of hair over the forehead when the face shows.
        if (Facing(h * Vec3{0, 0, 1}, -0.3)) {
            std::vector<Vec3> fringe;
            // Nine angles from -70 to 70 degrees with three heights each. The hull has no outline,
            // so it runs into the hair behind it.
            for (int i = 0; i <= 8; ++i) {
                double a = Radians(-70 + i * 17.5);
                fringe.push_back(at(std::sin(a) * 0.55, 0.92, std::cos(a) * 0.35));
                fringe.push_back(at(std::sin(a) * 0.9, 0.72, std::cos(a) * 0.55));
                fringe.push_back(at(std::sin(a) * 0.95, 0.5 + 0.08 * std::cos(a * 2), std::cos(a) * 0.78));
            }
            part.pieces.push_back({Hull(fringe), hair_, "head", false});
        }
        for (double s : {-1.0, 1.0})
            if (Facing(h * Vec3{s, 0, 0.2}, 0.35)) part.pieces.push_back(ear(s));
        Face(part, at, h);
        // The added 4 brings the head forward in the sort, so it still paints over the torso when
        // their depths are close.
        part.depth = p_.Depth(c) + 4;
        return part;
    }

    template <typename At>
    void Face(Part& part, At at, const Mat3& h) const {
        double r = sk_.size.headRadius;
        const std::string& eyes = pose_.eyes;
        const std::string& mouth = pose_.mouth;
        // The eyes are tested one by one, so a head turned far enough loses just the far one. A
        // word that matches none of the tests below gives open eyes looking straight ahead.
        for (double s : {-1.0, 1.0}) {
            Vec3 eye = at(s * 0.36, 0.08, 0.93);
            if (!Facing(h * Vec3{s * 0.36, 0.08, 0.93}, 0.25)) continue;
            Vec2 e = p_.Point(eye);
            Vec2 across = p_.Point(eye + h * Vec3{1, 0, 0}) - e;
            double browLift = eyes == "wide" ? 0.45 : eyes == "squeeze" ? 0.24 : 0.34;
            Vec3 b0 = at(s * 0.22, browLift, 0.93), b1 = at(s * 0.52, browLift - 0.04, 0.86);
            part.pieces.push_back({Cap(b0, b1, 0.55), hair_, "head", false});
            if (eyes == "closed" || eyes == "squeeze") {
                double w = eyes == "squeeze" ? 0.8 : 0.6;
                part.pieces.push_back({FeatureCap(at(s * 0.24, 0.06, 0.95), at(s * 0.48, 0.06, 0.88), w),
                                       colours::kFeature, "head", false, false, true});
                (void)across;
                continue;
            }
            // Added after projection, in canvas directions: "left" is the picture's left whichever
            // way the head turns, and "up" is -1 because y grows downwards.
            Vec2 gaze{0, 0};
            if (eyes == "left") gaze = {-1, 0};
            if (eyes == "right") gaze = {1, 0};
            if (eyes == "up") gaze = {0, -1};
            if (eyes == "down") gaze = {0, 1};
            double pupil = std::max(0.11 * r * scale_, minFeature_);
            if (eyes == "wide") {
                part.pieces.push_back({Circle{e, 0.19 * r * scale_}, colours::kWhite, "head", true});
                part.pieces.push_back({Circle{e, pupil}, colours::kFeature, "head", false, false, true});
            } else {
                part.pieces.push_back({Circle{e + gaze * (0.9 * scale_), pupil}, colours::kFeature, "head", false, false, true});
            }
        }
        if (Facing(h * Vec3{0, -0.1, 1}, -0.25))
            part.pieces.push_back({Ball(at(0, -0.14, 1.0), 0.13 * r), Shade(skin_, 0.92), "head", false});
        if (Facing(h * Vec3{0, -0.45, 0.9}, 0.15)) {
            if (mouth == "open") {
                part.pieces.push_back({Ball(at(0, -0.5, 0.86), 0.14 * r), colours::kFeature, "head", false, false, true});
            } else if (mouth == "smile") {
                part.pieces.push_back({FeatureCap(at(-0.22, -0.42, 0.87), at(0, -0.5, 0.88), 0.5), colours::kFeature, "head", false, false, true});
                part.pieces.push_back({FeatureCap(at(0, -0.5, 0.88), at(0.22, -0.42, 0.87), 0.5), colours::kFeature, "head", false, false, true});
            } else {
                // Any other word ends here as a straight mouth; "tight" shortens it from 0.34 to
                // 0.2 radii.
                double w = mouth == "tight" ? 0.1 : 0.17;
                part.pieces.push_back({FeatureCap(at(-w, -0.47, 0.88), at(w, -0.47, 0.88), 0.5), colours::kFeature, "head", false, false, true});
            }
        }
    }

    Part ArmPart(int i) const {
        const Arm& a = sk_.arms[i];
        std::string side = i == 0 ? ".l" : ".r";
        Part part;
        Vec3 along = a.hand * Vec3{0, -1, 0}, across = a.hand * Vec3{0, 0, 1};
        part.pieces.push_back({Cap(a.shoulder, a.elbow, 6.6), shirt_, "upperarm" + side});
        // The sleeve's axis stops 2.5 short of the wrist, but its round end of radius 5.7 still
        // reaches past it; the hand pieces come later and paint over that.
        Vec3 cuff = a.wrist - Norm(a.wrist - a.elbow) * 2.5;
        part.pieces.push_back({Cap(a.elbow, cuff, 5.7), shirt_, "forearm" + side});
        std::vector<Vec3> palm;
        for (double n : {-1.6, 1.6}) {
            Vec3 off = a.palmNormal * n;
            palm.push_back(a.wrist + across * 3.4 + off);
            palm.push_back(a.wrist - across * 3.4 + off);
            palm.push_back(a.wrist + along * sk_.size.palm + across * 4.2 + off);
            palm.push_back(a.wrist + along * sk_.size.palm - across * 4.4 + off);
        }
        part.pieces.push_back({Hull(palm), skin_, "hand" + side});
        for (const Finger& f : a.fingers) {
            part.pieces.push_back({Cap(f.points[0], f.points[1], 1.55), skin_, "fingers" + side});
            part.pieces.push_back({Cap(f.points[1], f.points[2], 1.45), skin_, "fingers" + side});
        }
        part.pieces.push_back({Cap(a.thumb.points[0], a.thumb.points[1], 1.9), skin_, "fingers" + side});
        part.pieces.push_back({Cap(a.thumb.points[1], a.thumb.points[2], 1.7), skin_, "fingers" + side});
        // The mean of three joints places the whole arm, so it is sorted as one and never split
        // around the torso.
        part.depth = (p_.Depth(a.shoulder) + p_.Depth(a.elbow) + p_.Depth(a.wrist)) / 3;
        return part;
    }

    Part LegPart(int i) const {
        const Leg& l = sk_.legs[i];
        std::string side = i == 0 ? ".l" : ".r";
        Part part;
        part.pieces.push_back({Cap(l.hip - Vec3{0, 0, 3}, l.knee, 9.6), trousers_, "thigh" + side});
        part.pieces.push_back({Cap(l.knee, l.ankle, 7.2), trousers_, "shin" + side});
        part.pieces.push_back({Cap(l.heel, l.toe, 4.6), shoes_, "foot" + side});
        part.depth = (p_.Depth(l.hip) + p_.Depth(l.knee) + p_.Depth(l.ankle)) / 3;
        return part;
    }

    // A box's visible faces, lit from above and in front.
    void Box(Part& part, Vec3 centre, Vec3 half, const Mat3& rot, Rgb colour, bool dark = false) const {
        std::array<Vec3, 8> corners;
        // The three bits of k choose the signs of x, y and z: k = 5 is (+, -, +). The face table
        // relies on this numbering; {1, 3, 7, 5} are the corners with bit 0 set, the +x face.
        for (int k = 0; k < 8; ++k)
            corners[k] = centre + rot * Vec3{(k & 1 ? 1 : -1) * half.x, (k & 2 ? 1 : -1) * half.y, (k & 4 ? 1 : -1) * half.z};
        std::vector<Vec3> all(corners.begin(), corners.end());
        // A silhouette in the outline colour lies under the faces, so the seams between them show
        // dark.
        part.pieces.push_back({Hull(all), outline_, "", true});
        const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        // Must stay in step with the rows of faces, as row f is culled and lit by normal f.
        const Vec3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
        Vec3 light = Norm({0.3, 0.9, 0.45});
        for (int f = 0; f < 6; ++f) {
            // The normal is taken into view space, so the light stays fixed to the viewer and does
            // not turn with the box.
            Vec3 n = p_.Direction(rot * normals[f]);
            // Faces seen from behind or nearly edge-on are dropped. Those left on a convex box
            // don't overlap on the canvas, so they need no sorting.
            if (n.z <= 0.02) continue;
            std::vector<Vec2> quad;
            for (int k : faces[f]) quad.push_back(p_.Point(corners[k]));
            double lit = 0.8 + 0.25 * std::max(0.0, n.x * light.x + n.y * light.y + n.z * light.z);
            part.pieces.push_back({Polygon{quad}, Shade(colour, lit), "", false, false, dark});
        }
    }

    // Coordinates share the body's space and units. Fills follow the order given here, so what
    // should lie on top comes last. An unknown name yields an empty part and draws nothing.
    Part Prop(const std::string& name) const {
        Part part;
        Mat3 none;
        if (name == "chair") {
            part.pieces.push_back({Cap({0, -14, -18}, {0, 20, -25}, 2.6), colours::kMetal, ""});
            Box(part, {0, 38, -24}, {21, 17, 3.5}, RotX(-8), colours::kChair);
            part.pieces.push_back({Cap({0, -18, 2}, {0, -52, 2}, 3.2), colours::kMetal, ""});
            for (int k = 0; k < 5; ++k) {
                double a = Radians(90 + 72 * k);
                Vec3 end{24 * std::cos(a), -58, 2 + 24 * std::sin(a)};
                part.pieces.push_back({Cap({0, -53, 2}, end, 2.4), colours::kMetal, ""});
                // The castors take the shoe colour, so a "shoes" paint recolours them too.
                part.pieces.push_back({Ball(end - Vec3{0, 3, 0}, 3.3), shoes_, ""});
            }
            Box(part, {0, -14, 4}, {25, 3.5, 23}, none, colours::kChair);
        } else if (name == "desk") {
            for (double x : {-56.0, 56.0})
                for (double z : {50.0, 96.0}) part.pieces.push_back({Cap({x, 16, z}, {x, -64, z}, 2.6), colours::kMetal, ""});
            // The top's surface is at 18 + 2.5 = 20.5, where the monitor's foot and the keyboard
            // rest; moving it means moving them.
            Box(part, {0, 18, 73}, {62, 2.5, 27}, none, desk_);
        } else if (name == "monitor") {
            const double lift = pose_.Get("monitor.lift");
            part.pieces.push_back({Cap({0, 22, 90}, {0, 38 + lift, 90}, 2.8), colours::kMonitor, ""});
            Box(part, {0, 21.5, 90}, {10, 1, 6}, none, colours::kMonitor);
            Box(part, {0, 54 + lift, 90}, {25, 17, 2.2}, none, colours::kMonitor, true);
            std::vector<Vec2> screen;
            for (Vec3 q : {Vec3{-22, 40, 87.7}, Vec3{22, 40, 87.7}, Vec3{22, 68, 87.7}, Vec3{-22, 68, 87.7}})
                screen.push_back(p_.Point(q + Vec3{0, lift, 0}));
            // The screen lies at z 87.7, just in front of the case's face at 90 - 2.2 = 87.8, and
            // looks towards -z, so it is left out when seen from behind.
            if (Facing({0, 0, -1}, 0.05)) part.pieces.push_back({Polygon{screen}, colours::kScreen, "", false, false, true});
        } else if (name == "keyboard") {
            Box(part, {0, 21.8, 53}, {19, 1.3, 7}, none, colours::kKeyboard);
        } else if (name == "shadow") {
            std::vector<Vec3> ring;
            for (int k = 0; k < 24; ++k) {
                double a = Radians(k * 15.0);
                ring.push_back({40 * std::cos(a), -64.5, 14 + 34 * std::sin(a)});
            }
            part.pieces.push_back({Hull(ring), colours::kShadow, "shadow", false});
        }
        part.depth = -1e6;
        return part;
    }

private:
    const Projector& p_;
    const Skeleton& sk_;
    const Pose& pose_;
    double scale_;
    // Smallest radius in pixels for eyes and mouth; 0 with soft edges, which leaves sizes alone.
    double minFeature_;
    Rgb skin_, hair_, shirt_, tie_, trousers_, shoes_, outline_, desk_;
};

void FillPiece(Image& image, const Geometry& g, Rgb colour, double opacity, double inflate) {
    // The visitor picks the overload for whichever shape is held, so a new Geometry type needs its
    // own Fill and Add.
    std::visit([&](const auto& s) { Fill(image, s, colour, opacity, inflate); }, g);
}

void AddPiece(Mask& mask, const Geometry& g, double inflate) {
    std::visit([&](const auto& s) { Add(mask, s, inflate); }, g);
}

// The body tags a highlight word stands for; a ".l" or ".r" suffix picks one side.
std::set<std::string> HighlightTags(const std::vector<std::string>& words) {
    // Expanded once, not repeatedly: "wrist.r" becomes forearm.r and hand.r, and that hand does
    // not go on to add the fingers.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> kAliases{
        {"arm", {"upperarm", "forearm"}}, {"wrist", {"forearm", "hand"}}, {"hand", {"hand", "fingers"}},
        {"fingers", {"fingers", "hand"}}, {"leg", {"thigh", "shin"}},     {"calf", {"shin"}},
        {"ankle", {"foot"}},              {"face", {"head"}},             {"eyes", {"head"}},
    };
    // Tags without a left or right: a suffix is dropped, since "head.l" would match no piece.
    static const std::set<std::string> kCentral{"head", "neck", "back", "hips", "shoulders"};
    std::set<std::string> tags;
    for (std::string w : words) {
        std::string side;
        if (w.ends_with(".l") || w.ends_with(".r")) {
            side = w.substr(w.size() - 2);
            w.resize(w.size() - 2);
        }
        // A word that is no alias stands for itself; if no piece has that tag, it lights nothing.
        std::vector<std::string> targets{w};
        for (const auto& [alias, list] : kAliases)
            if (alias == w) targets = list;
        for (const auto& t : targets) {
            if (kCentral.count(t)) {
                tags.insert(t);
            } else if (side.empty()) {
                tags.insert(t + ".l");
                tags.insert(t + ".r");
            } else {
                tags.insert(t + side);
            }
        }
    }
    return tags;
}

void DrawArrow(Image& image, const Arrow& arrow, Rgb colour, bool outline, double zoom) {
    Vec2 a = arrow.from, b = arrow.to, d = b - a;
    double len = Length(d);
    if (len <= 0) return;
    Vec2 normal{-d.y / len, d.x / len};
    // Control point of a quadratic curve, whose middle moves half as far as this point: bend 20
    // shifts it by 10, towards the bottom of the canvas for an arrow pointing right.
    Vec2 control = (a + b) * 0.5 + normal * arrow.bend;
    auto at = [&](double t) { return a * ((1 - t) * (1 - t)) + control * (2 * (1 - t) * t) + b * (t * t); };
    const int steps = 24;
    std::vector<Capsule> segments;
    double headLength = 8 * zoom;
    // The shaft stops 0.7 of a head length short of the tip, so its round end stays inside the
    // head. With len 56 and zoom 1 that is 5.6 / 56, so t1 = 0.9.
    double t0 = arrow.bothEnds ? headLength * 0.7 / len : 0, t1 = 1 - headLength * 0.7 / len;
    for (int i = 0; i < steps; ++i) {
        double u = t0 + (t1 - t0) * i / steps, v = t0 + (t1 - t0) * (i + 1) / steps;
        segments.push_back({at(u), at(v), 1.5 * zoom});
    }
    auto head = [&](Vec2 tip, Vec2 from) {
        Vec2 dir = tip - from;
        double l = Length(dir);
        dir = dir * (1 / l);
        Vec2 side{-dir.y, dir.x};
        Vec2 base = tip - dir * headLength;
        return Polygon{{tip, base + side * (5 * zoom), base - side * (5 * zoom)}};
    };
    // Aimed from a point near the end of the curve, so the head follows the bend rather than the
    // chord.
    std::vector<Polygon> heads{head(b, at(0.9))};
    if (arrow.bothEnds) heads.push_back(head(a, at(0.1)));
    // The white rim of the whole arrow comes before the colour; done piece by piece, one segment's
    // rim would cut into its neighbour.
    if (outline) {
        for (const auto& s : segments) Fill(image, s, colours::kWhite, 1, 1.3 * zoom);
        for (const auto& h : heads) Fill(image, h, colours::kWhite, 1, 1.3 * zoom);
    }
    for (const auto& s : segments) Fill(image, s, colour);
    for (const auto& h : heads) Fill(image, h, colour);
}

void DrawShape(Image& image, const Shape& s) {
    switch (s.kind) {
        case Shape::Kind::Rect: {
            Vec2 p = s.points[0], q = s.points[1];
            Fill(image, Polygon{{p, {q.x, p.y}, q, {p.x, q.y}}}, s.colour);
            break;
        }
        case Shape::Kind::Circle: Fill(image, Circle{s.points[0], s.size}, s.colour); break;
        // For a line, size is the full width; for a circle it is the radius.
        case Shape::Kind::Line: Fill(image, Capsule{s.points[0], s.points[1], s.size / 2}, s.colour); break;
        case Shape::Kind::Poly: Fill(image, Polygon{s.points}, s.colour); break;
    }
}

}  // namespace

Dimensions SceneDimensions(const Scene& scene) {
    Dimensions size;
    size.headRadius *= scene.headSize;
    return size;
}

Projector MakeProjector(const Frame& frame, const Dimensions& size) {
    Projector p;
    // Yaw acts first, then pitch, so the camera tilts over a figure already turned.
    p.view = RotX(frame.camera.pitch) * RotY(frame.camera.yaw);
    p.scale = frame.camera.scale;
    p.origin = frame.camera.origin;
    if (!frame.camera.anchor.empty()) {
        auto points = Solve(frame.pose, size).Points();
        auto it = points.find(frame.camera.anchor);
        if (it != points.end()) {
            // With the origin at zero, Point gives the anchor's bare offset, and the origin then
            // makes up the difference: offset (30, -80) and anchorAt (100, 200) give origin (70,
            // 280). An unknown point name leaves the camera's own origin in force.
            p.origin = {0, 0};
            Vec2 at = p.Point(it->second);
            p.origin = frame.camera.anchorAt - at;
        }
    }
    return p;
}

void ReduceToOutput(Image& image, const std::string& output) {
    if (output != "vga16" && output != "mono") return;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            Rgb c = image.At(x, y);
            double alpha = image.AlphaAt(x, y) >= 0.5 ? 1 : 0;
            if (output == "vga16") {
                c = NearestStandardColour(c);
            } else {
                double v = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b >= 128 ? 255 : 0;
                c = {v, v, v};
            }
            image.Set(x, y, c, alpha);
        }
    }
}

Rgb NearestStandardColour(Rgb c) {
    static const std::array<Rgb, 16> kStandard{{{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                                {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                                {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                                {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}}};
    Rgb best = kStandard[0];
    double bestDistance = 1e18;
    for (Rgb s : kStandard) {
        double r = std::round(c.r) - s.r, g = std::round(c.g) - s.g, b = std::round(c.b) - s.b;
        double d = r * r + g * g + b * b;
        // The strict comparison keeps the earlier entry on a tie: grey 160 is 32 per channel from
        // both 192 and 128 and becomes 192, which stands first.
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

namespace {

// Every length of a frame times zoom: the same picture on a finer grid.
Frame Zoomed(const Frame& frame, double zoom) {
    Frame f = frame;
    // Rounded to whole pixels: 101 at zoom 1.5 becomes 152.
    f.width = static_cast<int>(std::lround(frame.width * zoom));
    f.height = static_cast<int>(std::lround(frame.height * zoom));
    f.camera.scale *= zoom;
    f.camera.origin = f.camera.origin * zoom;
    f.camera.anchorAt = f.camera.anchorAt * zoom;
    for (Arrow& a : f.arrows) {
        a.from = a.from * zoom;
        a.to = a.to * zoom;
        a.bend *= zoom;
    }
    for (Label& l : f.labels) {
        l.at = l.at * zoom;
        l.size *= zoom;
    }
    for (Shape& s : f.shapes) {
        for (Vec2& p : s.points) p = p * zoom;
        s.size *= zoom;
    }
    return f;
}

}  // namespace

Image RenderFrame(const Scene& scene, const Frame& original, Font& font, double zoom) {
    const Frame frame = Zoomed(original, zoom);
    bool line = scene.style == "line";
    // Line drawings ignore the scene's background and start from white, the fill of most of their
    // pieces.
    Image image(frame.width, frame.height, line ? colours::kWhite : scene.background);
    if (scene.transparent) image.SetTransparentBackground();
    image.SetHardEdges(scene.hardEdges);
    for (const auto& s : frame.shapes)
        if (s.behind) DrawShape(image, s);

    Dimensions size = SceneDimensions(scene);
    // Projector and skeleton need the same pose and size: MakeProjector finds the anchor on a
    // skeleton it solves itself, and with another size the drawn point could miss its place.
    Projector projector = MakeProjector(frame, size);
    Skeleton sk = Solve(frame.pose, size);
    double scale = frame.camera.scale;
    Builder build(projector, sk, frame.pose, scale, scene.paints, scene.hardEdges, zoom);
    auto outlinePaint = scene.paints.find("outline");
    Rgb outlineColour = outlinePaint == scene.paints.end() ? colours::kOutline : outlinePaint->second;
    // camera.scale already includes zoom here, so it is not multiplied again. At an original scale
    // of 0.5 and zoom 2 the automatic width is max(1.4, 1.15) = 1.4 pixels.
    double outline = scene.outline > 0 ? scene.outline * zoom : std::max(0.7 * zoom, 1.15 * scale);

    // Two passes per part: grown outlines first, then fills, so joints within a part merge without
    // a line between them. The next part's outlines then paint over this one, which draws the edge
    // where an arm crosses the body.
    auto paint = [&](const std::vector<Part>& parts) {
        for (const Part& part : parts) {
            for (const Piece& piece : part.pieces) {
                if (piece.haloOnly) continue;
                if (piece.tag == "shadow") {
                    if (!line) FillPiece(image, piece.shape, piece.fill, 0.14, 0);
                    continue;
                }
                if (piece.outlined) FillPiece(image, piece.shape, line ? colours::kBlack : outlineColour, 1, outline);
            }
            for (const Piece& piece : part.pieces) {
                if (piece.haloOnly || piece.tag == "shadow") continue;
                Rgb fill = line ? (piece.dark ? colours::kBlack : colours::kWhite) : piece.fill;
                // This is the silhouette from Box, known by its outline colour and empty tag. Left
                // unfilled, it stays black wherever the white faces don't cover it.
                if (line && piece.fill.r == outlineColour.r && piece.outlined && piece.tag.empty()) continue;
                FillPiece(image, piece.shape, fill, 1, 0);
            }
        }
    };

    std::vector<Part> back, front;
    for (const auto& name : frame.props) back.push_back(build.Prop(name));
    for (const auto& name : frame.frontProps) front.push_back(build.Prop(name));
    paint(back);

    if (frame.figure) {
        std::vector<Part> body{build.Torso(), build.Head(), build.ArmPart(0), build.ArmPart(1), build.LegPart(0),
                               build.LegPart(1)};
        // Far to near. The sort is stable, so parts of equal depth keep the order listed above.
        std::stable_sort(body.begin(), body.end(), [](const Part& a, const Part& b) { return a.depth < b.depth; });
        auto tags = HighlightTags(frame.highlights);
        if (!tags.empty()) {
            // The halo is painted before the body, so just the rim beyond the figure remains. At
            // scale 2 and zoom 1 it grows by 11 pixels against 2.3 for the automatic outline; an
            // outline as wide as the halo would hide it.
            Mask mask(frame.width, frame.height);
            for (const Part& part : body)
                for (const Piece& piece : part.pieces)
                    if (tags.count(piece.tag)) AddPiece(mask, piece.shape, std::max(2.0 * zoom, 5.5 * scale));
            mask.BlendInto(image, colours::kHalo, 0.7);
        }
        paint(body);
    }
    paint(front);

    // Arrows and labels follow the front props, so of the scene's own content just later labels,
    // arrows and front shapes can cover them.
    for (const auto& arrow : frame.arrows) DrawArrow(image, arrow, line ? colours::kBlack : colours::kArrow, !line, zoom);
    for (const auto& label : frame.labels)
        font.Draw(image, label.at.x, label.at.y, label.size, label.text, colours::kBlack, label.alignRight);
    for (const auto& s : frame.shapes)
        if (!s.behind) DrawShape(image, s);
    return image;
}

}  // namespace posedraw
