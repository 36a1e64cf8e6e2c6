// Parsing module.txt: the frames, their pictures, instructions and times, with
// the line of each fault.
#include "module_source.h"

#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "cp1252.h"
#include "tools/rc/source.h"

namespace modtool {
namespace {

const char* const kKeys = "frame, picture, text, hold, relax, show, loop and end";

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool WholeNumber(const std::string& word, int lo, int hi, int& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && value >= lo && value <= hi;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

class Parser {
public:
    explicit Parser(std::string fileName) : fileName_(std::move(fileName)) {}

    Source Run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        for (line_ = 1; std::getline(in, raw); ++line_) {
            if (line_ == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            const std::string line = Trimmed(raw);
            if (line.empty() || line[0] == '#') continue;
            const size_t gap = line.find_first_of(" \t");
            Statement(line.substr(0, gap), gap == std::string::npos ? "" : Trimmed(line.substr(gap)));
        }
        EndFrame();
        if (inLoop_) Fail(loopLine_, "the loop of this line has no end; close it with a line that says end");
        if (out_.frames.empty()) Fail(1, "no frames; a module lists its frames, each starting with a line that says frame");
        return std::move(out_);
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) { rc::Fail(fileName_, line, what); }
    [[noreturn]] void Fail(const std::string& what) { Fail(line_, what); }

    void Statement(const std::string& key, const std::string& value) {
        if (key == "frame") return StartFrame(value);
        if (key == "loop") return StartLoop(value);
        if (key == "end") return EndLoop(value);
        if (key != "picture" && key != "text" && key != "hold" && key != "relax" && key != "show")
            Fail("unknown key \"" + key + "\"; the keys are " + kKeys);
        if (!inFrame_) Fail(key + " before the first frame; each frame starts with a line that says frame");
        if (value.empty()) Fail(key + " needs a value after it");
        if (key != "text" && !seen_.insert(key).second) Fail("a second " + key + " for frame " + FrameNumber());
        if (key == "picture") PictureStatement(value);
        if (key == "text") TextStatement(value);
        if (key == "hold" || key == "relax") SecondsStatement(key, value);
        if (key == "show") ShowStatement(value);
    }

    std::string FrameNumber() const { return std::to_string(out_.frames.size()); }
    Frame& Current() { return out_.frames.back(); }

    void StartFrame(const std::string& value) {
        if (!value.empty()) Fail("frame takes nothing after it; the frame's picture, text and times follow on lines of their own");
        EndFrame();
        if (static_cast<int>(out_.frames.size()) == kMaxFrames)
            Fail("frame " + std::to_string(kMaxFrames + 1) + " is one too many; a module has at most " +
                 std::to_string(kMaxFrames) + " frames");
        out_.frames.push_back(Frame{});
        Current().line = line_;
        inFrame_ = true;
        seen_.clear();
        textLine_ = 0;
    }

    // A frame is complete when the next frame, loop or end begins.
    void EndFrame() {
        if (!inFrame_) return;
        inFrame_ = false;
        const Frame& f = Current();
        if (f.picture.file.empty())
            Fail(f.line, "frame " + FrameNumber() + " has no picture; give it a line picture FILE.png or picture FILE.pose FRAME");
        if (f.text.empty()) Fail(f.line, "frame " + FrameNumber() + " has no text; give it a line text and the instruction");
        if (f.text.size() > static_cast<size_t>(kMaxTextBytes))
            Fail(textLine_, "the text of frame " + FrameNumber() + " has " + std::to_string(f.text.size()) +
                                " characters; a text has at most " + std::to_string(kMaxTextBytes));
        if (inLoop_) return;
        const int hold = seen_.count("hold") ? hold_ : seen_.count("relax") ? 0 : kDefaultHold;
        const int total = hold + (seen_.count("relax") ? relax_ : 0);
        if (total > kMaxSeconds)
            Fail(f.line, "frame " + FrameNumber() + " lasts " + std::to_string(total) +
                             " seconds with hold and relax; a frame lasts at most " + std::to_string(kMaxSeconds));
        Current().seconds = total;
    }

    void StartLoop(const std::string& value) {
        if (inLoop_) Fail("a loop inside the loop of line " + std::to_string(loopLine_) + "; end that one first");
        int passes = 0;
        if (!WholeNumber(value, 1, kMaxPasses, passes))
            Fail("loop \"" + value + "\" is not a number of passes from 1 to " + std::to_string(kMaxPasses));
        EndFrame();
        inLoop_ = true;
        loopLine_ = line_;
        out_.loops.push_back(Loop{static_cast<int>(out_.frames.size()), 0, passes});
    }

    void EndLoop(const std::string& value) {
        if (!value.empty()) Fail("end takes nothing after it");
        if (!inLoop_) Fail("end without a loop to close; a loop starts with a line loop PASSES");
        EndFrame();
        inLoop_ = false;
        Loop& loop = out_.loops.back();
        loop.count = static_cast<int>(out_.frames.size()) - loop.first;
        if (loop.count < 2)
            Fail(loopLine_, "the loop of this line holds " + std::to_string(loop.count) +
                                " frame; a loop shows two or more frames in turn");
    }

    void PictureStatement(const std::string& value) {
        std::istringstream words(value);
        std::string file, poseFrame, more;
        words >> file >> poseFrame >> more;
        if (file[0] == '/' || file == ".." || file.rfind("../", 0) == 0 || file.find("/../") != std::string::npos ||
            EndsWith(file, "/.."))
            Fail("picture " + file + " is outside the source folder; a picture is a file in the folder of " +
                 "module.txt or below it");
        const bool pose = EndsWith(file, ".pose");
        if (!pose && !EndsWith(file, ".png"))
            Fail("picture " + file + " is neither a PNG picture (.png) nor a pose file (.pose)");
        if (pose && (poseFrame.empty() || !more.empty()))
            Fail("picture " + file + " takes the name of one of its frames: picture " + file + " NAME");
        if (!pose && !poseFrame.empty()) Fail("picture takes one PNG file, or a pose file and one of its frames");
        Current().picture = Picture{file, poseFrame, line_};
    }

    void TextStatement(const std::string& value) {
        std::string text, bad;
        if (!ToCp1252(value, text, bad))
            Fail("the text has the character " + bad + ", which the program cannot show; it shows the letters " +
                 "of English and other Western European languages (Windows-1252)");
        std::string& into = Current().text;
        if (!into.empty()) into += ' ';
        into += text;
        textLine_ = line_;
    }

    void SecondsStatement(const std::string& key, const std::string& value) {
        if (inLoop_)
            Fail(key + " belongs to a frame outside a loop; a loop's frames say how long they show with show SECONDS");
        int seconds = 0;
        if (!WholeNumber(value, 0, kMaxSeconds, seconds))
            Fail(key + " \"" + value + "\" is not a whole number of seconds from 0 to " + std::to_string(kMaxSeconds));
        (key == "hold" ? hold_ : relax_) = seconds;
    }

    void ShowStatement(const std::string& value) {
        if (!inLoop_) Fail("show belongs to a frame inside a loop; a frame outside a loop is held with hold SECONDS");
        double seconds = 0;
        const char* end = value.data() + value.size();
        auto [ptr, ec] = std::from_chars(value.data(), end, seconds);
        const long ms = ec == std::errc() && ptr == end ? std::lround(seconds * 1000) : 0;
        if (ms < 1 || ms > kMaxShowMs)
            Fail("show \"" + value + "\" is not a time in seconds above 0 and up to 32.7, such as 1.5");
        Current().showMs = static_cast<int>(ms);
    }

    std::string fileName_;
    int line_ = 0;
    Source out_;
    bool inFrame_ = false;
    std::set<std::string> seen_;  // the current frame's keys
    int textLine_ = 0;
    int hold_ = 0, relax_ = 0;
    bool inLoop_ = false;
    int loopLine_ = 0;
};

}  // namespace

Source ParseSource(const std::string& text, const std::string& fileName) { return Parser(fileName).Run(text); }

}  // namespace modtool
