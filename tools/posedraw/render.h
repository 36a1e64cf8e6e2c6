// Draws one frame of a scene: background shapes, props, highlights, the
// figure (its parts painted back to front), arrows, labels, front shapes;
// then reduces the colours as the scene's output asks.
#pragma once

#include "raster.h"
#include "scene.h"
#include "skeleton.h"
#include "text.h"

namespace posedraw {

// Turns body-space points into canvas points for a frame's camera.
struct Projector {
    Mat3 view;
    double scale = 1;
    Vec2 origin;

    Vec2 Point(Vec3 p) const {
        Vec3 v = view * p;
        return {origin.x + v.x * scale, origin.y - v.y * scale};
    }
    double Depth(Vec3 p) const { return (view * p).z; }
    Vec3 Direction(Vec3 d) const { return view * d; }
};

// The figure's measurements for a scene (its head size applied).
Dimensions SceneDimensions(const Scene& scene);

Projector MakeProjector(const Frame& frame, const Dimensions& size = {});

// zoom draws the same picture with zoom times the pixels each way, for
// screens of that many device pixels per pixel.
Image RenderFrame(const Scene& scene, const Frame& frame, Font& font, double zoom = 1);

// Reduces the picture to what the scene's output ("vga16", "mono") keeps,
// so a file shows exactly what the program will show; others stay as drawn.
void ReduceToOutput(Image& image, const std::string& output);

// The colour reduction of the "vga16" output: nearest of the 16 standard
// colours, first on a tie.
Rgb NearestStandardColour(Rgb colour);

}  // namespace posedraw
