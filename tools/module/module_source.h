// The source of an exercise module: module.txt in a folder of its own, a
// list of frames, each with a picture, an instruction and how long it stays.
// docs/writing-a-module.md describes it for the people who write one.
#pragma once

#include <string>
#include <vector>

namespace modtool {

// What a module holds at most, as the program plays it.
constexpr int kMaxFrames = 29;
constexpr int kMaxTextBytes = 254;
constexpr int kMaxSeconds = 999;
constexpr int kMaxPasses = 60;
constexpr int kMaxShowMs = 32767;
constexpr int kDefaultHold = 15;
constexpr int kDefaultShowMs = 1000;

struct Picture {
    std::string file;       // a file of the source folder: a PNG or a pose file
    std::string poseFrame;  // the frame of the pose file; empty for a PNG
    int line = 0;
};

struct Frame {
    int line = 0;          // of its "frame" line
    Picture picture;
    std::string text;      // cp1252
    int seconds = kDefaultHold;  // hold and relax, outside a loop
    int showMs = kDefaultShowMs;  // inside a loop
};

struct Loop {
    int first = 0;   // index into frames
    int count = 0;   // frames in the loop, two or more
    int passes = 0;
};

struct Source {
    std::vector<Frame> frames;
    std::vector<Loop> loops;
};

// Reads the text of a source file; throws rc::Error naming fileName and the
// line, what is wrong and what is allowed.
Source ParseSource(const std::string& text, const std::string& fileName);

}  // namespace modtool
