// LoadIcon and LoadCursor: pictures from a module's resources, one handle for
// each one loaded.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <tuple>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/layer_state.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resources.h"

namespace kv {
namespace {

// Loading the same icon twice gives the same handle, as the program expects
// when it loads its animation frames again and again.
struct ImageTable {
    // Where a picture came from: its picture at twice the size, where stored,
    // is read only when first asked for (a scaled screen), not at each load.
    struct Source {
        HINSTANCE inst;
        res::Type type;
        std::string name;
    };
    HandleTable<res::Image> images;
    std::map<uint32_t, Source> sources;
    std::map<uint32_t, std::optional<res::Image>> large;  // handle -> the large picture, once looked for
    std::map<std::tuple<uintptr_t, std::string>, uint32_t> loaded;  // (instance, name) -> handle

    // The base is added to each handle: with 0x100 the first image gets 0x101.
    explicit ImageTable(uint32_t base) : images(base) {}

    uint32_t Load(HINSTANCE inst, res::Type type, LPCSTR name) {
        if (!inst) inst = res::ProgramInstance();
        if (!name) return 0;
        auto k = std::make_tuple(HandleValue(inst), res::ResourceKey(name));
        auto it = loaded.find(k);
        if (it != loaded.end() && images.Get(it->second)) return it->second;
        auto image = std::make_unique<res::Image>();
        if (!res::FindImage(inst, type, name, *image)) return 0;
        uint32_t h = images.Add(std::move(image));
        if (h) {
            loaded[k] = h;
            sources[h] = Source{inst, type, std::get<1>(k)};
        }
        return h;
    }
    const res::Image* Large(uint32_t h) {
        auto it = large.find(h);
        if (it == large.end()) {
            const res::Image* base = images.Get(h);
            auto from = sources.find(h);
            if (!base || from == sources.end()) return nullptr;
            res::Image big;
            std::optional<res::Image> found;
            if (res::FindLargeImage(from->second.inst, from->second.type, from->second.name.c_str(), *base, big))
                found = std::move(big);
            it = large.emplace(h, std::move(found)).first;
        }
        return it->second ? &*it->second : nullptr;
    }
    bool Destroy(uint32_t h) {
        if (!images.Remove(h)) return false;
        large.erase(h);
        sources.erase(h);
        std::erase_if(loaded, [h](const auto& e) { return e.second == h; });
        return true;
    }
    void Forget(HINSTANCE inst) {
        std::erase_if(loaded, [v = HandleValue(inst)](const auto& e) { return std::get<0>(e.first) == v; });
        std::erase_if(sources, [inst](const auto& e) { return e.second.inst == inst; });
    }
};

// Icons and cursors live in separate handle ranges so one is never taken for the other.
ImageTable& Icons() {
    static ImageTable t(0x100);
    return t;
}
ImageTable& Cursors() {
    static ImageTable t(0x8100);
    return t;
}
const StateReset reset([] {
    Icons() = ImageTable(0x100);
    Cursors() = ImageTable(0x8100);
});

}  // namespace

void ForgetInstanceImages(HINSTANCE inst) {
    Icons().Forget(inst);
    Cursors().Forget(inst);
}

}  // namespace kv

HICON LoadIcon(HINSTANCE inst, LPCSTR name) {
    return HandleFromValue<HICON>(kv::Icons().Load(inst, res::Type::Icon, name));
}
HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name) {
    return HandleFromValue<HCURSOR>(kv::Cursors().Load(inst, res::Type::Cursor, name));
}
BOOL DestroyIcon(HICON icon) { return kv::Icons().Destroy(static_cast<uint32_t>(HandleValue(icon))) ? TRUE : FALSE; }
BOOL DestroyCursor(HCURSOR cursor) {
    return kv::Cursors().Destroy(static_cast<uint32_t>(HandleValue(cursor))) ? TRUE : FALSE;
}

namespace res {
const Image* IconImage(HICON icon) { return kv::Icons().images.Get(icon); }
const Image* CursorImage(HCURSOR cursor) { return kv::Cursors().images.Get(cursor); }
const Image* LargeIconImage(HICON icon) {
    // The handle is checked in the main table first; null means a bad handle or no large picture
    // stored.
    return kv::Icons().images.Get(icon) ? kv::Icons().Large(static_cast<uint32_t>(HandleValue(icon))) : nullptr;
}
const Image* LargeCursorImage(HCURSOR cursor) {
    return kv::Cursors().images.Get(cursor) ? kv::Cursors().Large(static_cast<uint32_t>(HandleValue(cursor))) : nullptr;
}
}  // namespace res
