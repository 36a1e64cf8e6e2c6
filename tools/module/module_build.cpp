// Building a module from its source folder: the pictures drawn or read, the
// script written, the container compiled.
#include "module_build.h"

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "module_source.h"
#include "png_file.h"
#include "render.h"
#include "scene.h"
#include "text.h"
#include "tools/rc/container_writer.h"
#include "tools/rc/picture.h"
#include "tools/rc/source.h"

namespace fs = std::filesystem;

namespace modtool {
namespace {

// Frame pictures are stored as the shipped modules' are: 24-bit colour.
constexpr int kDepth = 24;

std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Size(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

struct Pictures {
    res::Image image;
    std::optional<res::Image> large;
};

class Builder {
public:
    Builder(fs::path folder, std::string sourceName) : folder_(std::move(folder)), sourceName_(std::move(sourceName)) {}

    std::vector<uint8_t> Run(const Source& source) {
        std::vector<rc::Resource> out;
        const auto text = [&](uint32_t id, const std::string& s) {
            out.push_back({res::Type::String, "", id, std::vector<uint8_t>(s.begin(), s.end())});
        };
        const int n = static_cast<int>(source.frames.size());
        text(0, std::to_string(n));
        for (int i = 0; i < n; ++i) {
            const Frame& f = source.frames[i];
            const uint32_t k = static_cast<uint32_t>(i + 1);
            Pictures p = MakePictures(f.picture);
            out.push_back({res::Type::Bitmap, "", k, rc::SerializeImage(p.image)});
            if (p.large) out.push_back({res::LargeOf(res::Type::Bitmap), "", k, rc::SerializeLargeImage(*p.large)});
            text(2 * k - 1, f.text);
            text(2 * k, Timing(source, i));
        }
        return rc::WriteContainer(out);
    }

private:
    [[noreturn]] void Fail(const Picture& at, const std::string& what) { rc::Fail(sourceName_, at.line, what); }

    // Loop mark, time and passes, as the player reads them.
    static std::string Timing(const Source& source, int i) {
        const Frame& f = source.frames[i];
        for (const Loop& loop : source.loops) {
            if (i < loop.first || i >= loop.first + loop.count) continue;
            const int a = loop.count - 1;
            const int mark = i == loop.first ? a : i == loop.first + a ? -a : 0;
            return std::to_string(mark) + "," + std::to_string(f.showMs) + "," +
                   std::to_string(i == loop.first ? loop.passes : 0);
        }
        return "0," + std::to_string(f.seconds) + ",0";
    }

    Pictures MakePictures(const Picture& at) {
        const fs::path path = folder_ / at.file;
        if (!fs::is_regular_file(path)) Fail(at, "picture " + at.file + " is not in " + folder_.string());
        Pictures p;
        if (at.poseFrame.empty()) {
            p.image = FromPng(at, path, 1);
            const fs::path large = rc::LargePicturePath(path);
            if (fs::exists(large)) p.large = FromPng(at, large, 2);
        } else {
            const posedraw::Scene& scene = LoadScene(at, path);
            const posedraw::Frame& frame = SceneFrame(at, scene);
            p.image = FromPose(at, scene, frame, 1);
            p.large = FromPose(at, scene, frame, 2);
        }
        return p;
    }

    // A frame picture is opaque and exactly its size (zoom 2: twice it).
    res::Image Convert(const Picture& at, const std::string& name, const rc::Rgba& rgba, int zoom) {
        const int w = kPictureWidth * zoom, h = kPictureHeight * zoom;
        if (rgba.width != w || rgba.height != h)
            Fail(at, name + " is " + Size(rgba.width, rgba.height) + " pixels; a frame's picture is " + Size(w, h) +
                         (zoom == 1 ? "" : ", twice the size of the picture beside it"));
        for (size_t i = 3; i < rgba.pixels.size(); i += 4)
            if (rgba.pixels[i] != 255)
                Fail(at, name + " has transparent pixels (32-bit colour with alpha); a frame's picture is " +
                             "opaque 24-bit colour: put it on a background");
        res::Image image;
        std::string error;
        if (!rc::ConvertPicture(rgba, kDepth, false, image, error)) Fail(at, name + ": " + error);
        return image;
    }

    res::Image FromPng(const Picture& at, const fs::path& path, int zoom) {
        rc::Rgba rgba;
        std::string error;
        if (!rc::ReadPngFile(path, rgba, error)) Fail(at, error);
        return Convert(at, path.filename().string(), rgba, zoom);
    }

    const posedraw::Scene& LoadScene(const Picture& at, const fs::path& path) {
        auto it = scenes_.find(path);
        if (it != scenes_.end()) return it->second;
        const std::string name = (folder_ / at.file).string();
        const std::optional<std::string> text = ReadText(path);
        if (!text) rc::Fail(name, 1, "cannot be read");
        posedraw::ParseError error;
        std::optional<posedraw::Scene> scene = posedraw::ParseScene(*text, error);
        if (!scene) rc::Fail(name, error.line, error.message);
        return scenes_.emplace(path, std::move(*scene)).first->second;
    }

    const posedraw::Frame& SceneFrame(const Picture& at, const posedraw::Scene& scene) {
        std::string names;
        for (const posedraw::Frame& f : scene.frames) {
            if (f.name == at.poseFrame) return f;
            names += (names.empty() ? "" : ", ") + f.name;
        }
        Fail(at, at.file + " has no frame " + at.poseFrame + "; its frames are " + names);
    }

    res::Image FromPose(const Picture& at, const posedraw::Scene& scene, const posedraw::Frame& frame, int zoom) {
        const std::string name = at.file + " frame " + frame.name;
        if (scene.transparent || scene.output == "rgba")
            Fail(at, name + " is drawn with transparent pixels (32-bit colour with alpha); a frame's picture is " +
                         "opaque 24-bit colour: leave out transparent on and output rgba");
        if (!frame.labels.empty() && !Font().Loaded()) Fail(at, name + " has labels, and no sans-serif font is installed");
        posedraw::Image image = posedraw::RenderFrame(scene, frame, Font(), zoom);
        posedraw::ReduceToOutput(image, scene.output);
        const rc::Rgba rgba{image.Width(), image.Height(), posedraw::RgbaBytes(image)};
        return Convert(at, name + (zoom == 1 ? "" : " at twice the size"), rgba, zoom);
    }

    posedraw::Font& Font() {
        if (!font_) font_ = std::make_unique<posedraw::Font>();
        return *font_;
    }

    fs::path folder_;
    std::string sourceName_;
    std::map<fs::path, posedraw::Scene> scenes_;
    std::unique_ptr<posedraw::Font> font_;
};

}  // namespace

std::vector<uint8_t> BuildModule(const fs::path& source) {
    const bool file = fs::is_regular_file(source);
    const fs::path folder = file ? source.parent_path() : source;
    const fs::path script = file ? source : source / "module.txt";
    const std::optional<std::string> text = ReadText(script);
    if (!text || fs::is_directory(script))
        throw rc::Error{script.string() + ": cannot be read; a module's source is a folder with a file module.txt"};
    const Source parsed = ParseSource(*text, script.string());
    return Builder(folder.empty() ? fs::path(".") : folder, script.string()).Run(parsed);
}

}  // namespace modtool
