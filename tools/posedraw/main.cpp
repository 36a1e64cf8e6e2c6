// posedraw SCENE OUTDIR: draws every frame of a scene file into
// OUTDIR/<scene name>-<frame name>.png, and the same at twice the size into
// OUTDIR/<scene name>-<frame name>@2x.png for screens of two or more device
// pixels per pixel.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "png_file.h"
#include "render.h"
#include "scene.h"
#include "text.h"

using namespace posedraw;

namespace {

// Reduces the picture to what its resource will hold, so the file shows
// exactly what the program will show.
void Reduce(Image& image, const std::string& output) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: posedraw SCENE OUTDIR\n");
        return 2;
    }
    std::filesystem::path scenePath = argv[1], outDir = argv[2];
    std::ifstream in(scenePath);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    ParseError error;
    auto scene = ParseScene(text.str(), error);
    if (!scene) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], error.line, error.message.c_str());
        return 1;
    }
    std::filesystem::create_directories(outDir);
    Font font;
    bool needsFont = false;
    for (const auto& frame : scene->frames) needsFont = needsFont || !frame.labels.empty();
    if (needsFont && !font.Loaded()) {
        std::fprintf(stderr, "%s: no sans-serif font found for the labels\n", argv[1]);
        return 1;
    }
    bool alpha = scene->transparent || scene->output == "rgba";
    for (const auto& frame : scene->frames) {
        for (int zoom : {1, 2}) {
            Image image = RenderFrame(*scene, frame, font, zoom);
            Reduce(image, scene->output);
            std::string suffix = zoom == 1 ? ".png" : "@2x.png";
            auto path = outDir / (scenePath.stem().string() + "-" + frame.name + suffix);
            if (!WritePng(path.string(), image, alpha)) {
                std::fprintf(stderr, "%s: cannot write\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
