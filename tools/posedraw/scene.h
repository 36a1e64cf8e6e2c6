// A scene file: settings, then frames. Each frame is a pose of the figure
// with its props, highlights, arrows, labels and plain shapes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "geometry.h"
#include "pose.h"
#include "raster.h"

namespace posedraw {

struct Camera {
    double yaw = 25;    // 0 faces the viewer, 90 shows the figure facing right
    double pitch = 6;   // looking down onto the figure
    double scale = 1;
    Vec2 origin{120, 168};       // where the pelvis lands on the canvas
    std::string anchor;          // or: put this skeleton point at anchorAt
    Vec2 anchorAt;
};

struct Arrow {
    Vec2 from, to;
    double bend = 0;      // sideways offset of the curve's middle, in pixels
    bool bothEnds = false;
};

struct Label {
    Vec2 at;
    double size = 11;
    std::string text;
    bool alignRight = false;
};

struct Shape {
    enum class Kind { Rect, Circle, Line, Poly } kind;
    std::vector<Vec2> points;  // rect: two corners; circle: centre; line: ends
    double size = 0;           // circle radius or line width
    Rgb colour;
    bool behind = false;       // drawn before the figure
};

struct Frame {
    std::string name;
    int line = 0;
    Pose pose;
    Camera camera;
    int width = 240, height = 268;
    bool figure = true;
    std::vector<std::string> props, frontProps, highlights;
    std::vector<Arrow> arrows;
    std::vector<Label> labels;
    std::vector<Shape> shapes;
};

struct Scene {
    Rgb background{240, 243, 246};
    std::string style = "colour";  // colour or line
    std::string output = "rgb";    // rgb, rgba, vga16 or mono
    bool transparent = false;
    double outline = 0;            // outline width in pixels; 0 scales it with the camera
    bool hardEdges = false;        // every pixel wholly in or out of a shape (no blending)
    double headSize = 1;           // the head's size against the body's
    std::map<std::string, Rgb> paints;  // figure and prop colours replaced by name
    std::vector<Frame> frames;
};

struct ParseError {
    int line;
    std::string message;
};

// Parses a scene; on failure returns nothing and fills error.
std::optional<Scene> ParseScene(const std::string& text, ParseError& error);

}  // namespace posedraw
