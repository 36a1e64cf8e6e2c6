// Parsing a scene file: its settings and frames, each pose built from the one
// before or from another frame.
#include "scene.h"

#include <charconv>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace posedraw {

namespace {

enum class Base { Previous, From, Between };

// A frame whose pose is not known yet: a and b name its base frames, t is the position between
// them, and the overrides below wait for that base.
struct Pending {
    Frame frame;
    Base base = Base::Previous;
    std::string a, b;
    double t = 0;
    int previousKey = -1;  // the last frame before it that is not "between"
    std::vector<std::pair<std::string, double>> sets;
    // Unset means the base pose's word is kept.
    std::optional<std::string> eyes, mouth;
};

// The words the drawing knows: props, the parts a highlight names, faces.
const std::set<std::string> kProps{"chair", "desk", "keyboard", "monitor", "shadow"};
const std::set<std::string> kParts{"ankle", "arm",     "back",  "calf", "eyes",  "face",     "fingers",
                                   "foot",  "forearm", "hand",  "head", "hips",  "leg",      "neck",
                                   "shin",  "shoulders", "thigh", "upperarm", "wrist"};
const std::set<std::string> kEyes{"closed", "down", "left", "open", "right", "squeeze", "up", "wide"};
const std::set<std::string> kMouths{"open", "rest", "smile", "tight"};

std::string Listed(const std::set<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

// The words are never empty, which lets Run look at words[0][0].
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool Number(const std::string& word, double& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The number must fill the whole word, so "12px" is refused.
    return ec == std::errc() && ptr == end;
}

bool Colour(const std::string& word, Rgb& colour) {
    if (word.size() != 7 || word[0] != '#') return false;
    unsigned v = 0;
    auto [ptr, ec] = std::from_chars(word.data() + 1, word.data() + 7, v, 16);
    // Stopping short of the sixth digit fails too. "#ff8000" gives 255, 128, 0.
    if (ec != std::errc() || ptr != word.data() + 7) return false;
    colour = {double(v >> 16 & 255), double(v >> 8 & 255), double(v & 255)};
    return true;
}

// The text after the first `skip` words of the line.
std::string RestOfLine(const std::string& line, size_t skip) {
    // Cuts the original line instead of joining words, so the spacing inside a label survives.
    // Skipping 4 words of "label 10 20 12 Hip angle" leaves "Hip angle"; a line that ends too soon
    // gives an empty string.
    size_t pos = 0;
    for (size_t i = 0; i < skip; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? "" : line.substr(pos);
}

class Parser {
public:
    explicit Parser(ParseError& error) : error_(error) {}

    std::optional<Scene> Run(const std::string& text) {
        defaults_ = NeutralPose();
        std::istringstream in(text);
        std::string line;
        // The counter is a member so that Fail can name the line in hand.
        for (line_ = 1; std::getline(in, line); ++line_) {
            auto words = Split(line);
            // A # opens a comment just at the start of a line, as colours begin with it too.
            if (words.empty() || words[0][0] == '#') continue;
            if (!Statement(words, line)) return std::nullopt;
        }
        return Resolve();
    }

private:
    // Returns false so that callers can write "test || Fail(...)".
    bool Fail(const std::string& message) {
        error_ = {line_, message};
        return false;
    }

    bool UnknownJoint(const std::string& key) {
        return Fail("unknown joint: " + key + "; pose-format.md lists the joints");
    }

    bool Numbers(const std::vector<std::string>& w, size_t from, size_t count, std::vector<double>& out) {
        // Checks for a minimum; further words are left to the caller, as labels have their text
        // there.
        if (w.size() < from + count) return Fail("'" + w[0] + "' needs " + std::to_string(count) + " numbers");
        out.resize(count);
        for (size_t i = 0; i < count; ++i)
            if (!Number(w[from + i], out[i])) return Fail("not a number: " + w[from + i]);
        return true;
    }

    // The reference may dangle once pending_ grows, so it must not be held across a new frame.
    Frame& Current() { return pending_.empty() ? header_ : pending_.back().frame; }

    bool Statement(const std::vector<std::string>& w, const std::string& line) {
        const std::string& key = w[0];
        std::vector<double> n;
        if (key == "frame") return StartFrame(w);
        if (key == "from") {
            if (pending_.empty() || w.size() != 2) return Fail("'from FRAME' belongs inside a frame");
            pending_.back().base = Base::From;
            pending_.back().a = w[1];
            return true;
        }
        if (key == "paint") {
            static const std::set<std::string> kNames{"skin", "hair", "shirt", "tie", "trousers", "shoes", "outline", "desk"};
            if (!pending_.empty()) return Fail("'paint' belongs before the first frame");
            if (w.size() != 3 || !kNames.count(w[1])) return Fail("paint skin|hair|shirt|tie|trousers|shoes|outline|desk #rrggbb");
            return Colour(w[2], scene_.paints[w[1]]) || Fail("bad colour " + w[2]);
        }
        if (key == "background" || key == "style" || key == "output" || key == "transparent" || key == "outline" ||
            key == "edges" || key == "headsize") {
            if (!pending_.empty()) return Fail("'" + key + "' belongs before the first frame");
            if (w.size() != 2) return Fail("'" + key + "' takes one value");
            if (key == "background") return Colour(w[1], scene_.background) || Fail("bad colour " + w[1]);
            if (key == "headsize") return (Number(w[1], scene_.headSize) && scene_.headSize > 0.2 && scene_.headSize < 5) || Fail("bad head size");
            if (key == "edges") {
                if (w[1] != "hard" && w[1] != "soft") return Fail("edges are hard or soft");
                scene_.hardEdges = w[1] == "hard";
                return true;
            }
            if (key == "outline") return (Number(w[1], scene_.outline) && scene_.outline >= 0) || Fail("bad outline width");
            if (key == "transparent") {
                scene_.transparent = w[1] == "on";
                return true;
            }
            if (key == "style" && w[1] != "colour" && w[1] != "line") return Fail("style is colour or line");
            if (key == "output" && w[1] != "rgb" && w[1] != "rgba" && w[1] != "vga16" && w[1] != "mono")
                return Fail("output is rgb, rgba, vga16 or mono");
            (key == "style" ? scene_.style : scene_.output) = w[1];
            return true;
        }
        Frame& f = Current();
        if (key == "canvas") {
            if (!Numbers(w, 1, 2, n)) return false;
            f.width = int(n[0]);
            f.height = int(n[1]);
            return (f.width > 0 && f.height > 0 && f.width <= 4096 && f.height <= 4096) || Fail("bad canvas size");
        }
        if (key == "camera") {
            if (!Numbers(w, 1, 5, n)) return false;
            f.camera = {n[0], n[1], n[2], {n[3], n[4]}, "", {}};
            return true;
        }
        if (key == "anchor") {
            if (w.size() < 2 || !Numbers(w, 2, 2, n)) return Fail("anchor POINT x y");
            f.camera.anchor = w[1];
            f.camera.anchorAt = {n[0], n[1]};
            return true;
        }
        if (key == "figure") {
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return Fail("figure on or off");
            f.figure = w[1] == "on";
            return true;
        }
        if (key == "props" || key == "front") {
            auto& list = key == "props" ? f.props : f.frontProps;
            list.assign(w.begin() + 1, w.end());
            if (list.size() == 1 && list[0] == "none") list.clear();
            for (const std::string& prop : list)
                if (!kProps.count(prop)) return Fail("unknown prop " + prop + "; the props are " + Listed(kProps) + ", or none");
            return true;
        }
        if (key == "highlight") {
            f.highlights.assign(w.begin() + 1, w.end());
            for (const std::string& part : f.highlights)
                if (!kParts.count(part.ends_with(".l") || part.ends_with(".r") ? part.substr(0, part.size() - 2) : part))
                    return Fail("unknown part " + part + "; the parts are " + Listed(kParts) + ", each with .l or .r for one side");
            return true;
        }
        if (key == "arrow" || key == "arrow2") {
            if (w.size() != 5 && w.size() != 6) return Fail("arrow x1 y1 x2 y2 [bend]");
            if (!Numbers(w, 1, w.size() - 1, n)) return false;
            f.arrows.push_back({{n[0], n[1]}, {n[2], n[3]}, n.size() > 4 ? n[4] : 0, key == "arrow2"});
            return true;
        }
        if (key == "label" || key == "labelr") {
            if (!Numbers(w, 1, 3, n)) return false;
            f.labels.push_back({{n[0], n[1]}, n[2], RestOfLine(line, 4), key == "labelr"});
            return true;
        }
        if (key == "back") return ShapeStatement({w.begin() + 1, w.end()}, true);
        if (key == "rect" || key == "circle" || key == "line" || key == "poly") return ShapeStatement(w, false);
        if (key == "eyes" || key == "mouth") {
            const std::set<std::string>& words = key == "eyes" ? kEyes : kMouths;
            if (w.size() != 2 || !words.count(w[1])) return Fail("'" + key + "' takes one of " + Listed(words));
            if (pending_.empty())
                (key == "eyes" ? defaults_.eyes : defaults_.mouth) = w[1];
            else
                (key == "eyes" ? pending_.back().eyes : pending_.back().mouth) = w[1];
            return true;
        }
        double value = 0;
        if (w.size() != 2 || !Number(w[1], value))
            return Fail("unknown statement: " + key + "; pose-format.md lists the statements and joints");
        if (pending_.empty()) return SetParameter(defaults_, key, value) || UnknownJoint(key);
        Pose probe;
        if (!SetParameter(probe, key, value)) return UnknownJoint(key);
        pending_.back().sets.emplace_back(key, value);
        return true;
    }

    // Expects the shape's word first, so a leading "back" is already removed. A poly gives its
    // colour before the numbers, the other shapes after them.
    bool ShapeStatement(const std::vector<std::string>& w, bool behind) {
        if (w.empty()) return Fail("'back' needs a shape");
        Shape s{};
        s.behind = behind;
        std::vector<double> n;
        const std::string& kind = w[0];
        if (kind == "poly") {
            // Word, colour and at least three points make 2 + 6 = 8 words, and coordinate pairs
            // keep the total even.
            if (w.size() < 8 || w.size() % 2 != 0) return Fail("poly COLOUR x y x y x y ...");
            if (!Colour(w[1], s.colour)) return Fail("bad colour " + w[1]);
            if (!Numbers(w, 2, w.size() - 2, n)) return false;
            s.kind = Shape::Kind::Poly;
            for (size_t i = 0; i + 1 < n.size(); i += 2) s.points.push_back({n[i], n[i + 1]});
        } else {
            // 0 marks an unknown word, as no shape takes zero numbers.
            size_t count = kind == "rect" ? 4 : kind == "circle" ? 3 : kind == "line" ? 5 : 0;
            if (count == 0) return Fail("unknown shape " + kind);
            if (w.size() != count + 2) return Fail("'" + kind + "' takes " + std::to_string(count) + " numbers and a colour");
            if (!Numbers(w, 1, count, n) || !Colour(w[count + 1], s.colour)) return Fail("bad " + kind);
            if (kind == "rect") s = {Shape::Kind::Rect, {{n[0], n[1]}, {n[2], n[3]}}, 0, s.colour, behind};
            if (kind == "circle") s = {Shape::Kind::Circle, {{n[0], n[1]}}, n[2], s.colour, behind};
            if (kind == "line") s = {Shape::Kind::Line, {{n[0], n[1]}, {n[2], n[3]}}, n[4], s.colour, behind};
        }
        Current().shapes.push_back(s);
        return true;
    }

    bool StartFrame(const std::vector<std::string>& w) {
        if (w.size() < 2) return Fail("frame NAME [from F | between A B T]");
        if (names_.count(w[1])) return Fail("frame " + w[1] + " given twice");
        Pending p;
        // Camera, size, figure and props carry over from the preceding frame, or from the header
        // for the first; highlights, arrows, labels and shapes do not. The copying is finished
        // before push_back, which may move the frame this refers to.
        const Frame& before = Current();
        p.frame.camera = before.camera;
        p.frame.width = before.width;
        p.frame.height = before.height;
        p.frame.figure = before.figure;
        p.frame.props = before.props;
        p.frame.frontProps = before.frontProps;
        p.frame.name = w[1];
        p.frame.line = line_;
        // In-between frames are passed over: after A, B and a "between A B", the next frame
        // continues from B.
        for (int i = int(pending_.size()) - 1; i >= 0; --i)
            if (pending_[i].base != Base::Between) {
                p.previousKey = i;
                break;
            }
        if (w.size() == 4 && w[2] == "from") {
            p.base = Base::From;
            p.a = w[3];
        } else if (w.size() == 6 && w[2] == "between") {
            p.base = Base::Between;
            p.a = w[3];
            p.b = w[4];
            if (!Number(w[5], p.t)) return Fail("not a number: " + w[5]);
        } else if (w.size() != 2) {
            return Fail("frame NAME [from F | between A B T]");
        }
        // The index the frame is about to get; unlike a pointer, it stays valid when the vector
        // grows.
        names_[w[1]] = int(pending_.size());
        pending_.push_back(std::move(p));
        return true;
    }

    std::optional<Scene> Resolve() {
        // Depth first with three states, so a frame is worked out once however many others use it.
        // Meeting state 1 again means a loop: with "a from b" and "b from a", resolving a asks for
        // b, which asks for a.
        std::vector<int> state(pending_.size(), 0);  // 0 new, 1 in progress, 2 done
        std::function<bool(int)> resolve = [&](int i) -> bool {
            Pending& p = pending_[i];
            if (state[i] == 2) return true;
            line_ = p.frame.line;
            if (state[i] == 1) return Fail("frame " + p.frame.name + " depends on itself");
            state[i] = 1;
            auto ref = [&](const std::string& name, int& out) {
                auto it = names_.find(name);
                if (it == names_.end()) return Fail("no frame " + name);
                out = it->second;
                return resolve(out);
            };
            int a = -1, b = -1;
            Pose pose = defaults_;
            // Without an earlier key frame the defaults remain, which is how joint values from the
            // header reach the first frame.
            if (p.base == Base::Previous && p.previousKey >= 0) {
                if (!resolve(p.previousKey)) return false;
                pose = pending_[p.previousKey].frame.pose;
            } else if (p.base == Base::From) {
                if (!ref(p.a, a)) return false;
                pose = pending_[a].frame.pose;
            } else if (p.base == Base::Between) {
                if (!ref(p.a, a) || !ref(p.b, b)) return false;
                // Both ends are complete here, with their own overrides applied.
                pose = Interpolate(pending_[a].frame.pose, pending_[b].frame.pose, p.t);
            }
            // The frame's own values go over the base in the order written, so the last one for a
            // joint wins.
            for (const auto& [name, value] : p.sets) SetParameter(pose, name, value);
            if (p.eyes) pose.eyes = *p.eyes;
            if (p.mouth) pose.mouth = *p.mouth;
            p.frame.pose = pose;
            state[i] = 2;
            return true;
        };
        for (size_t i = 0; i < pending_.size(); ++i)
            if (!resolve(int(i))) return std::nullopt;
        if (pending_.empty()) {
            line_ = 1;
            Fail("no frames");
            return std::nullopt;
        }
        // Frames leave in the order of the text, not the order resolved. They are moved out of
        // pending_, so a Parser is good for one run.
        for (auto& p : pending_) scene_.frames.push_back(std::move(p.frame));
        return scene_;
    }

    ParseError& error_;
    int line_ = 0;
    Scene scene_;
    // Collects frame statements given ahead of the first frame, which inherits from it.
    Frame header_;
    Pose defaults_;
    std::vector<Pending> pending_;
    std::map<std::string, int> names_;
};

}  // namespace

// The error is written on failure and left untouched on success.
std::optional<Scene> ParseScene(const std::string& text, ParseError& error) {
    return Parser(error).Run(text);
}

}  // namespace posedraw
