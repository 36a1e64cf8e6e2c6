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
            ReduceToOutput(image, scene->output);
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
