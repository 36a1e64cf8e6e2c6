// LoadBitmap: a picture resource turned into a GDI bitmap. Kept apart from
// the other loaders since it is the one that needs the renderer. On a screen
// of more than one device pixel per pixel the bitmap holds the picture at
// that scale: the large picture stored beside it, or the picture enlarged,
// smoothly unless it has 16 colours or fewer (those keep their hard edges).
// Inflating and enlarging cost far more than a paint, and the program loads
// its pictures at every paint, so the last few made are kept.
#include <list>
#include <string>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/resample.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/layer_state.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resources.h"

namespace kv {
namespace {

struct ScaledPicture {
    uintptr_t inst = 0;
    std::string key;
    int scale = 1;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<uint32_t> pixels;
};

// Seven button faces, a frame picture and a dialog's picture, with room.
constexpr size_t kKept = 12;

std::list<ScaledPicture>& Kept() {
    static std::list<ScaledPicture> kept;
    return kept;
}
const StateReset reset([] { Kept().clear(); });

std::vector<uint32_t> PixelsOf(const res::Image& image) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    HBITMAP b = gdi::CreateBitmapFromBits(image.width, image.height, image.bitsPerPixel, image.palette, image.bits);
    gdi::BitmapPixels(b, pixels, w, h);
    DeleteObject(b);
    return pixels;
}

bool Make(HINSTANCE inst, LPCSTR name, int scale, ScaledPicture& out) {
    res::Image base, large;
    if (!res::FindImage(inst, res::Type::Bitmap, name, base)) return false;
    bool few = base.bitsPerPixel <= 4;
    int w = base.width * scale, h = base.height * scale;
    out.width = base.width;
    out.height = base.height;
    out.bitsPerPixel = base.bitsPerPixel;
    if ((scale == 2 || !few) && res::FindLargeImage(inst, res::Type::Bitmap, name, base, large)) {
        out.pixels = PixelsOf(large);
        if (scale != 2) out.pixels = gdi::Resample(out.pixels, large.width, large.height, w, h, true);
    } else {
        out.pixels = gdi::Resample(PixelsOf(base), base.width, base.height, w, h, !few);
    }
    return !out.pixels.empty();
}

const ScaledPicture* Find(HINSTANCE inst, LPCSTR name, int scale) {
    if (!inst) inst = res::ProgramInstance();
    if (!name) return nullptr;
    uintptr_t v = HandleValue(inst);
    std::string key = res::ResourceKey(name);
    auto& kept = Kept();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->inst != v || it->scale != scale || it->key != key) continue;
        kept.splice(kept.begin(), kept, it);
        return &kept.front();
    }
    ScaledPicture made;
    made.inst = v;
    made.key = key;
    made.scale = scale;
    if (!Make(inst, name, scale, made)) return nullptr;
    kept.push_front(std::move(made));
    if (kept.size() > kKept) kept.pop_back();
    return &kept.front();
}

}  // namespace

void ForgetScaledPictures(HINSTANCE inst) {
    Kept().remove_if([v = HandleValue(inst)](const ScaledPicture& p) { return p.inst == v; });
}

void DropScaledPictures() { Kept().clear(); }

}  // namespace kv

HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name) {
    int scale = backend::Scale();
    if (scale > 1) {
        const kv::ScaledPicture* p = kv::Find(inst, name, scale);
        return p ? gdi::CreateScaledBitmap(p->width, p->height, scale, p->bitsPerPixel, p->pixels) : nullptr;
    }
    res::Image image;
    if (!res::FindImage(inst, res::Type::Bitmap, name, image)) return nullptr;
    return gdi::CreateBitmapFromBits(image.width, image.height, image.bitsPerPixel, image.palette, image.bits);
}
